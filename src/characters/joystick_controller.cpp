#include "characters/joystick_controller.h"

#include "platform/input/input.h"

namespace tilerush {

namespace {
constexpr float kDefaultScreenHeight = 1920.0f;
}

void JoystickController::ResetMove(engine::Vector2 screenPosition) {
  refMouse_ = screenPosition;
  lastMove_ = engine::Vector2::Zero();
}

float JoystickController::ScreenHeight() const {
  if (const engine::Input* input = Scene().GetSystem<engine::Input>())
    return static_cast<float>(input->ScreenHeight());
  return kDefaultScreenHeight;
}

JoystickMove JoystickController::GetMove(engine::Vector2 screenPosition) {
  return GetMove(screenPosition, ScreenHeight());
}

JoystickMove JoystickController::GetMove(engine::Vector2 p, float screenHeight) {
  const engine::Vector2 d = p - refMouse_;
  const float m = d.Magnitude();
  const engine::Vector2 n = d.Normalized();
  const float outer = outsideDeadZoneRatio * screenHeight;
  // The centre follows a finger that ran away, so that turning back reverses at once.
  if (m > outer) refMouse_ = p - n * outer;

  const float dead = deadZoneRatio * screenHeight;
  const float span = maxScreenRatio * screenHeight - dead;
  // A joystick set up with no room between dead zone and full deflection is all or nothing.
  const float ratio = span > 0.0f ? engine::Mathf::Clamp01((m - dead) / span) : (m > dead ? 1.0f : 0.0f);
  lastMove_ = n * ratio;
  return {lastMove_, ratio};
}

}  // namespace tilerush
