#include "toolkit/ui/ui_hold_button.h"

#include "platform/time/time.h"

namespace toolkit {

void UIHoldButton::OnPointerDown(const engine::PointerEventData& event) {
  holdTime = Time().GameTime();
  SetProcess(engine::Process::Update, true);
}

void UIHoldButton::OnPointerUp(const engine::PointerEventData& event) {
  holdTime = -1.0;
  SetProcess(engine::Process::Update, false);
}

void UIHoldButton::Update() {
  if (holdTime < 0.0) {
    SetProcess(engine::Process::Update, false);
    return;
  }
  if (Time().GameTime() - holdTime > holdDuration) {
    holdTime = -1.0;
    SetProcess(engine::Process::Update, false);
    onHold.Invoke();
  }
}

void UIHoldButton::OnDisable() {
  // A press cannot end on a hidden button: forget it rather than fire on return.
  holdTime = -1.0;
}

}  // namespace toolkit
