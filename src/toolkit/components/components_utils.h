#pragma once
// ComponentsUtils: component lookups that fill a reference only when it is empty.
//
//   GetRequiredComponent<T>(parent)                     the T on parent's object, or nullptr
//   GetRequiredComponent<T>(parent, ref)                fill `ref` from parent's object
//   GetRequiredComponentInChildren<T>(parent, ref)      ... or from its active descendants
//   GetRequiredComponentInParent<T>(parent, ref)        ... or from its ancestors
//
// The filling forms return whether `ref` ends up holding a live component. A
// reference that is set but whose component has been destroyed counts as empty
// and is looked up again: reporting it as found would hand the caller a dead one.
// Nothing here logs.

#include <vector>

#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace toolkit {

namespace detail {
/// True when the object or one of its ancestors is queued for destruction: it
/// goes at the end of this frame, so it must not be handed out or filled.
inline bool IsDoomed(const engine::GameObject& object) {
  for (const engine::GameObject* o = &object; o != nullptr; o = o->ParentObject())
    if (o->IsBeingDestroyed()) return true;
  return false;
}

/// Components of type T on `object` itself (whether active or not), then on its
/// descendants that are active in the hierarchy, depth first, parent first.
template <class T>
void CollectInSelfAndActiveChildren(const engine::GameObject& object, std::vector<T*>& out) {
  object.GetComponents<T>(out);
  const engine::Transform& t = object.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i)
    t.GetChild(i)->GetGameObject().GetComponentsInChildren<T>(out, false);
}

/// The first T found the same way, or nullptr.
template <class T>
T* FindInSelfAndActiveChildren(const engine::GameObject& object) {
  if (T* own = object.GetComponent<T>()) return own;
  const engine::Transform& t = object.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i)
    if (T* found = t.GetChild(i)->GetGameObject().GetComponentInChildren<T>(false)) return found;
  return nullptr;
}
}  // namespace detail

struct ComponentsUtils {
  /// The T component on `parent`'s object, or nullptr.
  template <class T>
  static T* GetRequiredComponent(const engine::Component& parent) {
    return parent.GetComponent<T>();
  }

  /// Keeps a live `componentToFind`; otherwise takes the T on `parent`'s object.
  template <class T>
  static bool GetRequiredComponent(const engine::Component& parent, engine::Ref<T>& componentToFind) {
    if (componentToFind) return true;
    componentToFind = engine::Ref<T>(parent.GetComponent<T>());
    return static_cast<bool>(componentToFind);
  }

  /// Keeps a live `componentToFind`; otherwise takes the first T on `parent`'s
  /// object or on its active descendants, depth first.
  template <class T>
  static bool GetRequiredComponentInChildren(const engine::Component& parent,
                                             engine::Ref<T>& componentToFind) {
    if (componentToFind) return true;
    componentToFind = engine::Ref<T>(detail::FindInSelfAndActiveChildren<T>(parent.GetGameObject()));
    return static_cast<bool>(componentToFind);
  }

  /// Keeps a live `componentToFind`; otherwise takes the first T on `parent`'s
  /// object or on its ancestors, nearest first.
  template <class T>
  static bool GetRequiredComponentInParent(const engine::Component& parent, engine::Ref<T>& componentToFind) {
    if (componentToFind) return true;
    componentToFind = engine::Ref<T>(parent.GetGameObject().GetComponentInParent<T>(true));
    return static_cast<bool>(componentToFind);
  }
};

}  // namespace toolkit
