#pragma once
// ButtonClickSound: put next to a button or a toggle to hear the controller's
// click sound on every click or change. The listeners are added before the first
// frame, only when a ButtonSoundsController exists then (nothing is retried
// later); the toggle's new value does not matter.

#include "platform/scene/component.h"

namespace toolkit {

class ButtonClickSound : public engine::Component {
  ENGINE_COMPONENT(ButtonClickSound)

 public:
  ButtonClickSound() = default;
  void Start() override;
};

}  // namespace toolkit
