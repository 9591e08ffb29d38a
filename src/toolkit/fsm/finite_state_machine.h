#pragma once
// FiniteStateMachine<StateType>: holds the current state and the moment it was
// entered, runs the states' actions and reports how long the current state lasted.
//
//   SetState(state)            leave the current state, restart the clock, enter `state`
//   Update()                   once per frame: the current state's update action, then
//                              at most one automatic transition
//   GetCurrentStateDuration()  seconds of the frame clock since the current state began
//
// The frame clock is the scene's game time (engine::Time::GameTime): sampled once
// per frame, still while the time scale is 0. Every read within one frame gives
// the same value, so a state entered in a frame has lasted 0 seconds until the next.
//
// There is deliberately no guard against nesting: an enter action may itself call
// SetState. The state being entered is then left before its enter action returns,
// the other state is entered, and the last SetState wins. The game's section
// transition relies on that to jump straight to the won state.
//
// The machine refers to its states and to the clock without owning them; both
// must outlive it. Update allocates nothing.

#include <type_traits>
#include <typeinfo>

#include "platform/time/time.h"
#include "toolkit/fsm/state_base.h"

namespace toolkit {

template <class StateType>
class FiniteStateMachine {
 public:
  /// `clock` is the scene's time; without one the frame clock stands at 0.
  explicit FiniteStateMachine(const engine::Time* clock = nullptr) : clock_(clock) {}

  /// The state entered last; nullptr until the first SetState.
  StateType* CurrentState() const { return currentState_; }

  /// Leaves the current state (if any), restarts the duration, enters `state`.
  /// nullptr is ignored: nothing is left or entered and the duration goes on.
  /// Setting the current state again leaves and re-enters it.
  void SetState(StateType* state) {
    if (state == nullptr) return;
    if (currentState_ != nullptr) currentState_->Leave();
    currentStateStartTime_ = Now();
    currentState_ = state;
    state->Enter();
  }

  /// Runs the current state's update action, then, when the (possibly new)
  /// current state has a next state and has lasted at least its MaxDuration,
  /// enters that next state. Throws std::bad_cast when the next state is not a
  /// StateType: a programming error in whoever armed the transition.
  void Update() {
    if (currentState_ == nullptr) return;
    currentState_->Update();
    StateType* state = currentState_;  // the update action may have switched it
    StateBase<StateType>* next = state->NextState();
    if (next != nullptr && GetCurrentStateDuration() >= state->MaxDuration())
      SetState(&dynamic_cast<StateType&>(*next));
  }

  /// Frame clock minus the moment the current state was entered, in seconds.
  float GetCurrentStateDuration() const { return static_cast<float>(Now() - currentStateStartTime_); }

 private:
  static_assert(std::is_base_of_v<StateBase<StateType>, StateType>,
                "a state type derives from StateBase of itself");

  // Kept in double: a float start time would lose sub-frame precision after a
  // few hours of play, and durations are differences of large values.
  double Now() const { return clock_ != nullptr ? clock_->GameTime() : 0.0; }

  const engine::Time* clock_;
  StateType* currentState_ = nullptr;
  double currentStateStartTime_ = 0.0;
};

}  // namespace toolkit
