#pragma once
// ButtonSoundsController: the one click sound of the user interface. Buttons
// and toggles that carry a ButtonClickSound play it through this controller.

#include "toolkit/audio/sfx.h"
#include "toolkit/components/unique_instance.h"

namespace toolkit {

class ButtonSoundsController : public UniqueInstance<ButtonSoundsController> {
  ENGINE_COMPONENT(ButtonSoundsController)

 public:
  SFX clickSound;

  ButtonSoundsController() = default;

  /// Plays the click sound under this controller's object.
  void OnButtonClick();
};

}  // namespace toolkit
