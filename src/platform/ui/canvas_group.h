#pragma once
// CanvasGroup: settings shared by a subtree of user-interface elements.
//
//   alpha               opacity multiplied into every graphic below (0..1); an
//                       invisible group still takes touches unless it stops blocking
//   interactable        when false, buttons, toggles and input fields below ignore input
//   blocksRaycasts      when false, graphics below are not hit by touches
//   ignoreParentGroups  groups above this one no longer count for its subtree
//
// Groups are read from the element up to the first group that ignores its parents;
// disabled groups do not count.

#include "platform/scene/component.h"

namespace engine {

class CanvasGroup : public Component {
  ENGINE_COMPONENT(CanvasGroup)

 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  CanvasGroup() = default;
  CanvasGroup(const CanvasGroup& other) = default;

  /// The product of the group alphas over `object` (each limited to 0..1).
  static float GroupAlpha(const GameObject& object);
  /// False when a group over `object` is not interactable.
  static bool GroupsAllowInteraction(const GameObject& object);
  /// False when a group over `object` lets touches through.
  static bool GroupsBlockRaycasts(const GameObject& object);
};

}  // namespace engine
