#pragma once
// StateBase<T>: one state of a FiniteStateMachine<T>.
//
// A state carries up to three actions (on enter, on every update of the machine,
// on leave) and an optional timed automatic transition. T is the concrete state
// type, itself derived from StateBase<T>. The owner creates its states once,
// assigns the actions it needs and keeps the states alive as long as the machine
// that refers to them.

#include "platform/core/event.h"

namespace toolkit {

template <class T>
class StateBase {
 public:
  StateBase() = default;
  StateBase(const StateBase&) = default;
  StateBase& operator=(const StateBase&) = default;
  virtual ~StateBase() = default;

  /// Seconds the state lasts before the machine enters `NextState()` on its own.
  float MaxDuration() const { return maxDuration_; }
  /// The state entered automatically once `MaxDuration()` has elapsed; nullptr for none.
  StateBase<T>* NextState() const { return nextState_; }

  /// Arms the automatic transition: after `duration` seconds in this state the
  /// machine's Update enters `nextState` (nullptr disarms it).
  void SetAutoTransition(StateBase<T>* nextState, float duration) {
    maxDuration_ = duration;
    nextState_ = nextState;
  }

  /// Runs `startAction` when set.
  void Enter() {
    if (startAction) startAction();
  }
  /// Runs `updateAction` when set.
  void Update() {
    if (updateAction) updateAction();
  }
  /// Runs `leaveAction` when set.
  void Leave() {
    if (leaveAction) leaveAction();
  }

  engine::Action startAction;
  engine::Action updateAction;
  engine::Action leaveAction;

 private:
  float maxDuration_ = 0.0f;
  StateBase<T>* nextState_ = nullptr;
};

}  // namespace toolkit
