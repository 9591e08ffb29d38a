#pragma once
// GameStateType: a state of the game's machine that also names who receives the
// player's touch input while it is current.

#include <functional>

#include "toolkit/fsm/finite_state_machine.h"
#include "toolkit/fsm/inputs_listener.h"
#include "toolkit/fsm/state_base.h"

namespace toolkit {

class GameStateType : public StateBase<GameStateType> {
 public:
  /// Returns the listener of touch input in this state; empty (or returning
  /// nullptr) means that touches go nowhere.
  std::function<IInputsListener*()> getInputsListenerFunc;
};

extern template class FiniteStateMachine<GameStateType>;

}  // namespace toolkit
