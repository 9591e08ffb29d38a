#include "characters/input_controller.h"

#include "platform/input/input.h"
#include "platform/log/log.h"
#include "toolkit/ui/ui_utils.h"

namespace tilerush {

void InputController::Awake() {
  SetProcess(engine::Process::Update, true);
  if (core && dynamic_cast<const IInputsListenerSource*>(core.Get()) == nullptr)
    engine::Log::Error("InputController: its core does not supply input listeners", this);
}

toolkit::IInputsListener* InputController::Listener() const {
  const engine::Component* c = core.Get();
  if (c == nullptr) return nullptr;
  if (c->Id() != sourceOf_) {
    sourceOf_ = c->Id();
    source_ = dynamic_cast<const IInputsListenerSource*>(c);
  }
  return source_ != nullptr ? source_->GetCurrentInputsListener() : nullptr;
}

void InputController::Update() {
  const engine::Input* input = Scene().GetSystem<engine::Input>();
  if (input == nullptr) return;
  const bool hasTouch = input->TouchCount() > 0;
  const engine::Touch* touch = hasTouch ? &input->GetTouch(0) : nullptr;
  const engine::Vector2 p = touch != nullptr ? touch->position : engine::Vector2::Zero();
  const engine::TouchPhase phase = touch != nullptr ? touch->phase : engine::TouchPhase::Canceled;

  // The phase is tested first so that the UI is only hit-tested when a touch begins.
  if (touch != nullptr && phase == engine::TouchPhase::Began) {
    // A touch that begins on the interface is ignored for its whole life, whatever
    // the touch before it left behind. The joystick's centre is where the finger came
    // down; a move within the same frame follows at once.
    const engine::Vector2 down = touch->startPosition;
    downValid_ = !toolkit::UIUtils::IsInputBlocked(Scene(), down);
    if (!downValid_) return;
    if (toolkit::IInputsListener* listener = Listener()) {
      listener->InputDown(down);
      if ((p - down).SqrMagnitude() > 0.0f) listener->InputMove(p);
    }
    return;
  }
  if (!downValid_ || touch == nullptr) return;
  if (phase == engine::TouchPhase::Moved || phase == engine::TouchPhase::Stationary) {
    if (toolkit::IInputsListener* listener = Listener()) listener->InputMove(p);
  } else if (phase == engine::TouchPhase::Ended) {
    downValid_ = false;
    if (toolkit::IInputsListener* listener = Listener()) listener->InputUp();
  } else if (phase == engine::TouchPhase::Canceled) {
    // The system took the touch away (a call, a gesture): the touch is over, but
    // nobody lifted a finger, so nothing is launched.
    downValid_ = false;
    if (toolkit::IInputsListener* listener = Listener()) listener->InputCancel();
  }
}

}  // namespace tilerush
