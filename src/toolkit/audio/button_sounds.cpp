/*
 * Links buttons and toggles to one shared click sound: Start adds listeners that call the
 * controller, which plays the sound at its own transform.
 */
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "toolkit/audio/button_click_sound.h"
#include "toolkit/audio/button_sounds_controller.h"

namespace toolkit {

void ButtonSoundsController::OnButtonClick() {
  clickSound.Play(GetTransform());
}

void ButtonClickSound::Start() {
  ButtonSoundsController* controller = ButtonSoundsController::Instance();
  if (controller == nullptr) return;
  // Held as a Ref and tested at each click, since the listeners can outlive the controller.
  const engine::Ref<ButtonSoundsController> target(controller);
  if (auto* button = GetComponent<engine::Button>())
    button->onClick.Add([target] {
      if (target) target->OnButtonClick();
    });
  if (auto* toggle = GetComponent<engine::Toggle>())
    toggle->onValueChanged.Add([target](bool) {
      if (target) target->OnButtonClick();
    });
}

}  // namespace toolkit
