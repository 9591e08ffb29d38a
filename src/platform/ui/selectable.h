#pragma once
// Selectable: the base of the controls a player operates (button, toggle, input field).
//
//   interactable        its own switch
//   targetGraphic       the graphic that shows its state (optional)
//   IsInteractable()    its switch, enabled on an active object, and every canvas group
//                       above it interactable: only then does input reach it

#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace engine {

class Selectable : public Component {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;

  bool IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::GroupsAllowInteraction(GetGameObject());
  }

 protected:
  Selectable() = default;
  Selectable(const Selectable& other) = default;
};

}  // namespace engine
