#pragma once
// IInputsListener: the four touch operations through which the player's finger
// reaches whoever listens in the current game state (the player's character
// while a race runs, nobody otherwise).
//
// Screen positions are in pixels from the bottom-left corner of the screen.

#include "platform/math/vector.h"

namespace toolkit {

class IInputsListener {
 public:
  virtual ~IInputsListener() = default;

  /// A finger touched the screen at `screenPosition`.
  virtual void InputDown(engine::Vector2 screenPosition) = 0;
  /// The finger is held (moved or resting) at `screenPosition`.
  virtual void InputMove(engine::Vector2 screenPosition) = 0;
  /// The finger was lifted.
  virtual void InputUp() = 0;
  /// The touch was cancelled.
  virtual void InputCancel() = 0;

 protected:
  IInputsListener() = default;
  IInputsListener(const IInputsListener&) = default;
  IInputsListener& operator=(const IInputsListener&) = default;
};

}  // namespace toolkit
