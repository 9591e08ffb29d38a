/*
 * Polls touch 0 once a frame and reduces it to a pressed flag; the animator and the image are
 * written only when that flag flips, while the position is written on each frame the touch is
 * held.
 */
#include "ui/ui_display_on_touch.h"

#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace tilerush {

void UIDisplayOnTouch::Start() {
  isShown = true;  // so that SetShown writes the hidden state
  SetShown(false);
  SetProcess(engine::Process::Update, true);
}

void UIDisplayOnTouch::Update() {
  bool pressed = false;
  if (CoreDef != nullptr && CoreDef->showHumanHand) {
    const engine::Input* input = Scene().GetSystem<engine::Input>();
    if (input != nullptr && input->TouchCount() > 0) {
      const engine::Touch& touch = input->GetTouch(0);
      // A finger just lifted can still be counted for a frame, so the phase decides as well as the
      // count.
      pressed = touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled;
      if (pressed) GetTransform().SetPosition({touch.position.x, touch.position.y, 0.0f});
    }
  }
  if (pressed != isShown) SetShown(pressed);
}

void UIDisplayOnTouch::SetShown(bool shown) {
  isShown = shown;
  if (engine::Animator* a = humanHandAnim.Get()) a->SetBool("IsVisible", shown);
  if (engine::Image* image = handImage.Get()) image->SetEnabled(shown);
}

}  // namespace tilerush
