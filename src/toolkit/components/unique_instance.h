#pragma once
// UniqueInstance<T>: base of the components the game expects exactly one of.
//
// The first instance created registers in a slot of its scene (one per scene: see
// SceneState) reached through `Instance()`, which answers for the current scene; a later one logs "There is
// more than one instance of type <T>", stays unregistered but keeps running. Either way `AwakeInstance()`
// then runs: derived classes do their creation-time set-up there, not in Awake. `Instance()` reads empty once
// the registered component is destroyed, and a new instance created after that takes the slot silently.

#include <string>
#include <string_view>

#include "platform/core/scene_state.h"
#include "platform/log/log.h"
#include "platform/scene/component.h"
#include "toolkit/components/type_name.h"

namespace toolkit {

template <class T>
class UniqueInstance : public engine::Component {
 public:
  /// The registered instance, or nullptr. Never creates one, never searches.
  static T* Instance() { return instance_.Get().Get(); }

  void Awake() final {
    engine::Ref<T>& slot = instance_.Get();
    if (slot) {
      engine::Log::Warning("There is more than one instance of type " + std::string(QualifiedTypeName<T>()));
    } else {
      slot = engine::Ref<T>(static_cast<T*>(this));
    }
    AwakeInstance();
  }

 protected:
  UniqueInstance() = default;
  UniqueInstance(const UniqueInstance& other) = default;
  virtual void AwakeInstance() {}

 private:
  // A new scene starts with an empty slot.
  static inline engine::PerScene<engine::Ref<T>, UniqueInstance<T>, false> instance_{engine::Ref<T>{}};
};

}  // namespace toolkit
