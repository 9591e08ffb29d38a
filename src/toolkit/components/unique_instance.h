#pragma once
// UniqueInstance<T>: base of the components the game expects exactly one of.
//
// The first instance created registers in a static slot reached through
// `Instance()`; a later one logs "There is more than one instance of type <T>",
// stays unregistered but keeps running. Either way `AwakeInstance()` then runs:
// derived classes do their creation-time set-up there, not in Awake.
// `Instance()` reads empty once the registered component is destroyed, and a new
// instance created after that takes the slot silently.

#include <string>
#include <string_view>

#include "platform/log/log.h"
#include "platform/scene/component.h"
#include "toolkit/components/type_name.h"

namespace toolkit {

template <class T>
class UniqueInstance : public engine::Component {
 public:
  /// The registered instance, or nullptr. Never creates one, never searches.
  static T* Instance() { return instance_.Get(); }

  void Awake() final {
    if (instance_) {
      engine::Log::Warning("There is more than one instance of type " + std::string(QualifiedTypeName<T>()));
    } else {
      instance_ = engine::Ref<T>(static_cast<T*>(this));
    }
    AwakeInstance();
  }

 protected:
  UniqueInstance() = default;
  UniqueInstance(const UniqueInstance& other) = default;
  virtual void AwakeInstance() {}

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace toolkit
