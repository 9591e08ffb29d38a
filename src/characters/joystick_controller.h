#pragma once
// JoystickController: the player's invisible joystick. The finger's touch-down point
// is the centre; the finger's offset from it gives a direction and a ratio.
//
//   ResetMove(p)     the centre goes to p; the last move is cleared
//   GetMove(p)       (direction x ratio, ratio) for the finger at p; drags the centre
//                    behind a finger that went further than the outer radius
//
// The three editor-set ratios are fractions of the screen height, for both axes;
// the screen height comes from the scene's input system (1920 pixels without one).
// The ratio goes from 0 at the dead zone to 1 at `maxScreenRatio`.

#include "platform/math/vector.h"
#include "platform/scene/component.h"

namespace tilerush {

struct JoystickMove {
  engine::Vector2 move;  ///< unit direction times ratio
  float ratio = 0.0f;    ///< 0..1
};

class JoystickController : public engine::Component {
  ENGINE_COMPONENT(JoystickController)

 public:
  JoystickController() = default;
  JoystickController(const JoystickController& other) = default;

  // Editor-set, as fractions of the screen height.
  float maxScreenRatio = 0.12f;        ///< finger distance at which the ratio reaches 1
  float deadZoneRatio = 0.02f;         ///< finger distance below which the ratio is 0
  float outsideDeadZoneRatio = 0.15f;  ///< largest distance the centre keeps from the finger

  const engine::Vector2& lastMove() const { return lastMove_; }
  const engine::Vector2& refMouse() const { return refMouse_; }

  /// The centre goes to `screenPosition`; the last move becomes zero.
  void ResetMove(engine::Vector2 screenPosition);
  /// The move for the finger at `screenPosition` on this scene's screen.
  JoystickMove GetMove(engine::Vector2 screenPosition);
  /// The move for the finger at `screenPosition` on a screen `screenHeight` pixels high.
  JoystickMove GetMove(engine::Vector2 screenPosition, float screenHeight);

  /// The height the ratios apply to: the scene's input screen, 1920 pixels without one.
  float ScreenHeight() const;

 private:
  engine::Vector2 lastMove_;
  engine::Vector2 refMouse_;
};

}  // namespace tilerush
