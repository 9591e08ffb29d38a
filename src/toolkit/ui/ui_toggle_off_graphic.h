#pragma once
// UIToggleOffGraphic: shows a graphic while the toggle on its object is off (a
// crossed-out speaker over the sound toggle).
//
//   offGraphic   the graphic whose object is active exactly while the toggle is off
//   toggle       the Toggle on the same object, found at creation when not set; a
//                missing toggle is logged as an error and the component does nothing

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/toggle.h"

namespace toolkit {

/// The toggle it follows and its listener there: a clone finds its own.
class UIToggleOffGraphicState : public engine::Component {
 public:
  engine::Ref<engine::Toggle> toggle;

 protected:
  UIToggleOffGraphicState() = default;
  /// Copies the base only: a copy starts with the initial state.
  UIToggleOffGraphicState(const UIToggleOffGraphicState& other) : engine::Component(other) {}

  engine::ListenerHandle listener_{};
  bool listening_ = false;
};

class UIToggleOffGraphic : public UIToggleOffGraphicState {
  ENGINE_COMPONENT(UIToggleOffGraphic)

 public:
  engine::Ref<engine::Graphic> offGraphic;

  UIToggleOffGraphic() = default;
  UIToggleOffGraphic(const UIToggleOffGraphic& other) = default;

  void Awake() override;
  void OnDestroy() override;

 private:
  void Show(bool isOn) const;
};

}  // namespace toolkit
