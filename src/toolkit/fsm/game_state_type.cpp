#include "toolkit/fsm/game_state_type.h"

namespace toolkit {

// The game's one machine is compiled once here rather than in every user.
template class FiniteStateMachine<GameStateType>;

}  // namespace toolkit
