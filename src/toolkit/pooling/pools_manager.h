#pragma once
// PoolsManager: one pool of reusable clones per template, so that the objects of
// a level (its tiles above all) are not created and destroyed during play.
//
// The static face works for any object and is what the game calls:
//   InstantiatePrefab(prefab, parent ...)   a clone from the pool when the template's
//                                           root has a PooledObject and a manager exists;
//                                           a plain clone otherwise
//   ReleaseObject(object)                   back to its pool, or destroyed
//   ReleasePooledObject(pooledObject)       the same from the PooledObject
//   ReleaseAllPooledChildren(parent)        every used pooled object in a hierarchy
//   DelayReleaseObject(object, delay)       a routine releasing it after a delay
//   Prewarm(prefab, count)                  clones made now (free) up to `count` in all,
//                                           so that none is made during play
//
// A pool is keyed by the template's InstanceId(). A clone of pool p is either free
// (in freeObjects, inactive, under poolsContainer, not used) or handed out (in
// usedObjets, used). Free clones are reused oldest first, before any new clone
// is made; the pools never shrink while the manager lives. Misuse is logged as a
// warning and survived.
//
// A clone destroyed directly (instead of released) is logged by its PooledObject
// and dropped from its pool: it leaves the used set as it goes, dead entries of
// the free list are skipped when a free clone is taken, and any dead entry left
// is erased when the pools are cleared. A destroyed clone is never handed out
// again.

#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/object_id_hash.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/routine/routine.h"
#include "platform/scene/game_object.h"
#include "toolkit/components/unique_instance.h"
#include "toolkit/pooling/pooled_object.h"
#include "toolkit/pooling/ring_queue.h"

namespace toolkit {

/// Hashes a handle by the identity of its target.
struct RefHash {
  template <class T>
  size_t operator()(const engine::Ref<T>& ref) const {
    return std::hash<engine::ObjectId>{}(ref.Id());
  }
};

class PoolsManager;

class PoolsManager : public UniqueInstance<PoolsManager> {
  ENGINE_COMPONENT(PoolsManager)

 public:
  /// A template to clone before the first frame, and how many times.
  struct PreloadPrefab {
    engine::Ref<PooledObject> prefab;
    int32_t preloadCount = 0;
  };

  PoolsManager() = default;
  using ObjectSet = std::unordered_set<engine::Ref<PooledObject>, RefHash>;

  /// The clones of one template.
  struct Pool {
    int32_t id = -1;
    engine::Ref<PooledObject> prefab;
    RingQueue<engine::Ref<PooledObject>> freeObjects;  ///< taken from the front, returned at the back
    ObjectSet usedObjets;
    /// Nodes of the used set kept from releases (one per free clone), so that
    /// taking a free clone allocates nothing.
    std::vector<ObjectSet::node_type> spareUsedNodes;
    int32_t totalObjectsCount = 0;  ///< clones made since the start or the last clear; names the next one
  };

  engine::Ref<engine::Transform> poolsContainer;  ///< parent of free clones; empty: the top level
  std::vector<PreloadPrefab> preloadPrefabs;

  // --- static face ---------------------------------------------------------------

  /// A clone of `prefab` under `parent` at the given local position and rotation,
  /// active or not as asked. Taken from the registered manager's pool when the game
  /// runs and the template's root has a PooledObject; otherwise a plain clone (with
  /// a warning when only the manager is missing).
  static engine::GameObject& InstantiatePrefab(
      const engine::GameObject& prefab, engine::Transform* parent,
      const engine::Vector3& position = engine::Vector3::Zero(),
      const engine::Quaternion& rotation = engine::Quaternion::Zero(), bool startActive = false);
  /// The same for a component on the template's root; returns the clone's matching component.
  template <class T>
  requires std::is_base_of_v<engine::Component, T>
  static T* InstantiatePrefab(const T& prefab, engine::Transform* parent,
                              const engine::Vector3& position = engine::Vector3::Zero(),
                              const engine::Quaternion& rotation = engine::Quaternion::Zero(),
                              bool startActive = false);

  /// Makes sure the template's pool holds at least `count` clones (free or handed
  /// out), so that as many can be in use at once without any cloning during play.
  /// Nothing happens outside play, without a manager, or for a template without a
  /// PooledObject on its root.
  static void Prewarm(const engine::GameObject& prefab, int32_t count);

  /// Back to its pool when `obj` is a pooled clone and a manager exists; destroyed
  /// otherwise (at the end of the frame while the game runs).
  static void ReleaseObject(engine::GameObject& obj);
  /// Back to its pool through the registered manager, or its object destroyed.
  static void ReleasePooledObject(PooledObject& pooledObject);
  /// Releases every used PooledObject on `parent` and its descendants, inactive
  /// ones included, depth first with the parent first.
  static void ReleaseAllPooledChildren(engine::Transform& parent);
  /// A routine for the caller to start: waits `delay` seconds of game time,
  /// releases `go` (if it still lives), waits one frame and ends.
  static engine::Routine DelayReleaseObject(engine::Ref<engine::GameObject> go, float delay);

  // --- instance operations -------------------------------------------------------

  /// The template's pool key.
  int32_t GetPrefabPoolId(const PooledObject& prefab) const;
  /// Every pool, in creation order (for developer views).
  const std::deque<Pool>& Pools() const { return pools; }
  /// The template's pool, created empty on first use.
  Pool& GetPoolFromPrefab(PooledObject& prefab);
  /// The pool with that key, or nullptr.
  Pool* GetPoolId(int32_t poolId);
  const Pool* GetPoolId(int32_t poolId) const;
  /// The oldest free clone of the template (or a new one), under `parent`, placed,
  /// activated as asked and told it is in use.
  PooledObject& GetObjectFromPrefab(PooledObject& prefab, engine::Transform* parent,
                                    const engine::Vector3& position = engine::Vector3::Zero(),
                                    const engine::Quaternion& rotation = engine::Quaternion::Zero(),
                                    bool startActive = false);
  /// A new clone for `pool`, born active or not as asked (the template's own flag
  /// is switched around the cloning, so an inactive clone runs none of its
  /// creation code yet), named "<template>_<n>" and counted as handed out.
  PooledObject& InstantiateObjectForPool(Pool& pool, PooledObject& prefab, engine::Transform* parent,
                                         bool startActive = false);
  /// Adds `num` free clones to `pool`.
  void GrowPool(Pool& pool, PooledObject& prefab, int32_t num);
  /// Turns the sizes the pools reached into the preload list (an editor tool).
  void SaveCurrentToPreloading();

 protected:
  void AwakeInstance() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  friend class PooledObject;
  /// Drops a clone that is being destroyed directly from the used set of its pool.
  void ForgetDestroyed(PooledObject& pooledObject);
  void ReleaseObject(PooledObject& pooledObject);
  void Clear();
  PooledObject& TakeFromPool(Pool& pool, PooledObject& prefab, engine::Transform* parent,
                             const engine::Vector3& position, const engine::Quaternion& rotation,
                             bool startActive);
  void AddUsed(Pool& pool, PooledObject& object);
  /// The oldest free clone that still lives, or nullptr; dead ones are dropped.
  static PooledObject* TakeFree(Pool& pool);
  template <class T>
  static T* MatchingComponent(const engine::GameObject& source, const T& component,
                              engine::GameObject& clone);

 public:
  /// A clone has the editor-set fields; its pools start empty.
  static constexpr auto Fields() {
    return engine::FieldsOf<PoolsManager>(engine::Reference<&PoolsManager::poolsContainer>("poolsContainer"),
                                          engine::Designer<&PoolsManager::preloadPrefabs>("preloadPrefabs"),
                                          engine::RunTime<&PoolsManager::pools>("pools"),
                                          engine::RunTime<&PoolsManager::poolIndexByKey>("poolIndexByKey"));
  }

 protected:
  std::deque<Pool> pools;  ///< in creation order; a deque keeps references to pools stable
  std::unordered_map<int32_t, size_t> poolIndexByKey;
};

template <class T>
requires std::is_base_of_v<engine::Component, T> T* PoolsManager::InstantiatePrefab(
    const T& prefab, engine::Transform* parent, const engine::Vector3& position,
    const engine::Quaternion& rotation, bool startActive) {
  const engine::GameObject& source = prefab.GetGameObject();
  engine::GameObject& clone = InstantiatePrefab(source, parent, position, rotation, startActive);
  return MatchingComponent(source, prefab, clone);
}

template <class T>
T* PoolsManager::MatchingComponent(const engine::GameObject& source, const T& component,
                                   engine::GameObject& clone) {
  // Clones keep their original's component order; fall back to a type lookup when
  // a reused clone's components have changed since.
  for (size_t i = 0; i < source.ComponentCount() && i < clone.ComponentCount(); ++i)
    if (&source.ComponentAt(i) == static_cast<const engine::Component*>(&component))
      if (T* match = engine::ComponentCast<T>(&clone.ComponentAt(i))) return match;
  return clone.GetComponent<T>();
}

}  // namespace toolkit
