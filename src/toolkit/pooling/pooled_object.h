#pragma once
// PooledObject: marks a template's root as poolable and carries each clone's
// bookkeeping (which pool owns it, whether it is handed out).
//
// Only the PoolsManager changes the bookkeeping. A clone with a pool id is
// either free (inactive, under the pools container, not used) or handed out
// (used); destroying it directly instead of releasing it is logged, unless the
// whole scene is being torn down.

#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "toolkit/pooling/pooled_object_listener.h"

namespace toolkit {

class PooledObject : public engine::Component {
  ENGINE_COMPONENT(PooledObject)

 public:
  PooledObject() = default;
  PooledObject& operator=(const PooledObject&) = delete;

  /// The id of the owning pool; -1 when the object belongs to none.
  int32_t PoolId() const { return poolId; }
  /// True while the object is out of its pool.
  bool Used() const { return used; }

  /// Marks it handed out, then OnReset on the listeners of the object and of its
  /// descendants active in the hierarchy.
  void Use();
  /// Marks it free, then OnRelease on the same set of listeners.
  void Release();
  void AddToPool(int32_t id) { poolId = id; }
  void RemoveFromPool() { poolId = -1; }

  void OnDestroy() override;

 private:
  void NotifyListeners(bool reset);

 public:
  static constexpr auto Fields() {
    return engine::FieldsOf<PooledObject>(engine::RunTime<&PooledObject::poolId>("poolId"),
                                          engine::RunTime<&PooledObject::used>("used"),
                                          engine::RunTime<&PooledObject::listenerCache>("listenerCache"),
                                          engine::RunTime<&PooledObject::dueScratch>("dueScratch"));
  }

 protected:
  struct Listener {
    engine::Ref<engine::Component> component;  ///< tells whether `listener` still lives
    PooledObjectListener* listener;
    const engine::GameObject* object;  ///< where it sits, for the activity test
  };
  /// Every listener of the subtree, inactive parts included, as it stood at
  /// `stamp` (the object's shape stamp; 0 before the first search).
  struct ListenerCache {
    uint64_t stamp = 0;
    std::vector<Listener> listeners;
    std::vector<engine::Component*> found;  ///< scratch of the search
    void Refresh(const engine::GameObject& root);
  };
  int32_t poolId = -1;
  bool used = true;
  ListenerCache listenerCache;
  std::vector<Listener> dueScratch;
};

}  // namespace toolkit
