#pragma once
// Component: the unit of behaviour on a GameObject.
//
//   GetGameObject(), GetTransform()     where it lives
//   Enabled(), SetEnabled()             its own switch (Behaviour)
//   IsActiveAndEnabled()                enabled on an object active in the hierarchy
//   SetProcess(kind, on)                ask for (or stop) Update / FixedUpdate / LateUpdate
//   GetComponent<T>() ...               lookups on its object (see GameObject)
//   StartRoutine(), StopRoutine(), StopAllRoutines()   timed routines it owns
//   Scene(), Time()                     the scene it belongs to and its clocks
//
// Lifecycle virtuals and their order: see lifecycle.h. Every concrete component
// class puts ENGINE_COMPONENT(ClassName) in its body: that makes it clonable.
//
// Cloning follows the type's field description (component_fields.h): each field is
// declared once, as designer-set (copied), a reference (copied, and pointing into the
// clone where its target lies inside the cloned template) or run-time state (a clone
// starts it afresh). A type with no description of its own is cloned by its copy
// constructor, so keep references to other objects in Ref<T> fields there too.
//
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/core/ref.h"
#include "platform/routine/routine_handle.h"
#include "platform/scene/component_cast.h"
#include "platform/scene/component_fields.h"
#include "platform/scene/lifecycle.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Time;
class Collider;
class Routine;  // platform/routine/routine.h, for the files that write routines
struct RoutineEntry;

#define ENGINE_COMPONENT(Type)                                           \
 public:                                                                 \
  std::unique_ptr<::engine::Component> CloneComponent() const override { \
    return ::engine::CloneOf<Type>(*this);                               \
  }                                                                      \
  ::engine::FieldTable DescribedFields() const override {                \
    return ::engine::FieldTableOf<Type>();                               \
  }                                                                      \
  std::string_view TypeName() const override {                           \
    return #Type;                                                        \
  }                                                                      \
  uint32_t ComponentTypeId() const override {                            \
    return ::engine::ComponentTypeIdOf<Type>();                          \
  }                                                                      \
  bool HearsTriggers() const override {                                  \
    using Handler = void (::engine::Component::*)(::engine::Collider&);  \
    return !std::is_same_v<decltype(&Type::OnTriggerEnter), Handler> ||  \
           !std::is_same_v<decltype(&Type::OnTriggerExit), Handler>;     \
  }                                                                      \
                                                                         \
 private:

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& GetGameObject() const { return *gameObject_; }
  Transform& GetTransform() const;
  engine::Scene& Scene() const;
  const engine::Time& Time() const;
  std::string_view DebugName() const override;
  virtual std::string_view TypeName() const = 0;
  virtual std::unique_ptr<Component> CloneComponent() const = 0;
  /// The fields its type describes (component_fields.h); ENGINE_COMPONENT answers.
  virtual FieldTable DescribedFields() const = 0;
  /// The dense id of its class (see component_cast.h).
  virtual uint32_t ComponentTypeId() const = 0;
  /// ComponentTypeId(), read once when attached (kMaxComponentTypes before).
  uint32_t TypeId() const { return typeId_; }
  /// Whether its class (or a base below Component) overrides OnTriggerEnter or
  /// OnTriggerExit: the physics step calls only those. ENGINE_COMPONENT answers.
  virtual bool HearsTriggers() const { return true; }
  /// HearsTriggers(), read once when attached.
  bool HearsTriggerCalls() const { return hearsTriggers_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  /// Components that cannot be switched off (Transform) say so.
  virtual bool IsBehaviour() const { return true; }

  /// Asks for (or stops) calls of one kind. O(1). Takes effect while the component
  /// is active and enabled; the wish survives disabling.
  void SetProcess(Process kind, bool on);
  bool WantsProcess(Process kind) const { return (wants_ >> static_cast<int>(kind)) & 1u; }
  bool InProcessList(Process kind) const { return listSlot_[static_cast<int>(kind)] >= 0; }
  /// Lower values are called first within a process list. Read when joining.
  virtual int ExecutionOrder() const { return 0; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  /// Runs the routine at once until its first wait; it then belongs to this component
  /// and stops when the component is destroyed or its object deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Lifecycle (see lifecycle.h).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnApplicationFocus(bool focused) {}
  virtual void OnApplicationQuit() {}
  /// The object's layer changed (physics re-filters its colliders).
  virtual void OnLayerChanged() {}
  /// This object's world pose changed by game code, for components that asked
  /// through GameObject::WatchTransform (physics syncs at its next step).
  virtual void OnTransformChanged() {}

 protected:
  /// Copies the user-visible state only (enabled flag); the clone gets its own
  /// object, lists and routines.
  Component(const Component& other) : Object(other), enabled_(other.enabled_), wants_(other.wants_) {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class ProcessList;
  template <class T>
  friend std::unique_ptr<Component> CloneOf(const T& original);
  friend class RoutineScheduler;
  GameObject* gameObject_ = nullptr;
  RoutineEntry* routines_ = nullptr;  ///< its running routines (RoutineScheduler's list)
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledCalled_ = false;  ///< OnEnable ran and OnDisable has not yet
  bool destroying_ = false;
  bool behaviour_ = true;  ///< IsBehaviour(), read once when attached
  uint8_t wants_ = 0;
  uint32_t typeId_ = kMaxComponentTypes;
  bool hearsTriggers_ = true;
  std::array<int32_t, kProcessKinds> listSlot_{-1, -1, -1};
  std::array<int32_t, kProcessKinds> listBucket_{-1, -1, -1};
};

/// A copy of `original` for a clone: a described type gets a new component with its
/// designer-set fields and references copied (references are redirected by the open
/// CloneScope) and its run-time state fresh; any other type is copy-constructed.
template <class T>
std::unique_ptr<Component> CloneOf(const T& original) {
  if constexpr (DescribedComponent<T>) {
    CloneScope::NextTakesSlotOf(original);
    // Default-initialised like a copy constructor's unlisted members, rather than
    // zeroed first: fresh state is what the type's initialisers say.
    std::unique_ptr<T> copy(new T);
    copy->enabled_ = original.enabled_;
    copy->wants_ = original.wants_;
    T::Fields().ForEach([&](const auto& field) {
      using F = std::remove_cvref_t<decltype(field)>;
      if constexpr (F::kKind != FieldKind::RunTime) (*copy).*F::kMember = original.*F::kMember;
    });
    return copy;
  } else {
    static_assert(
        !requires { T::Fields(); },
        "the type's base describes its fields: describe the type's own (a Fields() of its own)");
    return std::make_unique<T>(original);
  }
}

}  // namespace engine

#include "platform/scene/game_object.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}
}  // namespace engine
