/*
 * Drives a FiniteStateMachine by hand: a test moves the shared clock with Frame, calls SetState or
 * Update, then checks the current state, its duration and the order of the recorded actions. Time
 * passes for the machine only through the clock, so two updates in one frame see the same
 * duration. An Update runs the state's update action first and then tests the automatic transition
 * of whichever state is current by then. Because Frame and Update are separate calls, a test that
 * wants time to count must call Frame before Update.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/time/time.h"
#include "toolkit/fsm/finite_state_machine.h"
#include "toolkit/fsm/game_state_type.h"

namespace toolkit {
namespace {

class FsmTest : public ::testing::Test {
 protected:
  FsmTest() { clock.SetMaximumDeltaTime(10.0f); }  // whole seconds per frame keep the cases readable

  /// Gives `state` actions that record "<name>.enter" / ".update" / ".leave".
  void Record(GameStateType& state, const std::string& name) {
    // The name is captured by value because the action runs long after Record has returned and its
    // argument may be gone.
    state.startAction = [this, name] { calls.push_back(name + ".enter"); };
    state.updateAction = [this, name] { calls.push_back(name + ".update"); };
    state.leaveAction = [this, name] { calls.push_back(name + ".leave"); };
  }
  void Frame(double seconds) { clock.BeginFrame(seconds); }

  engine::Time clock;
  // The machine keeps the address of the clock, so the clock is declared first: it is built before
  // the machine and destroyed after it.
  FiniteStateMachine<GameStateType> fsm{&clock};
  GameStateType a, b, c, d;
  std::vector<std::string> calls;
};

TEST_F(FsmTest, EnterAndLeaveSeeTheRightCurrentStateAndTheDurationRestarts) {
  GameStateType* seenOnEnter = nullptr;
  GameStateType* seenOnLeave = nullptr;
  float durationOnEnter = -1.0f;
  a.startAction = [&] {
    seenOnEnter = fsm.CurrentState();
    durationOnEnter = fsm.GetCurrentStateDuration();
    calls.push_back("a.enter");
  };
  a.leaveAction = [&] {
    seenOnLeave = fsm.CurrentState();
    calls.push_back("a.leave");
  };

  Frame(0.25);
  fsm.SetState(&a);
  EXPECT_EQ(seenOnEnter, &a);
  // The duration is already restarted when the enter action runs. An enter action that reads it
  // gets 0, not the age of the state before.
  EXPECT_EQ(durationOnEnter, 0.0f);
  Frame(1.0);
  EXPECT_FLOAT_EQ(fsm.GetCurrentStateDuration(), 1.0f);

  fsm.SetState(&a);  // the same state again: left, entered, restarted
  EXPECT_EQ(calls, (std::vector<std::string>{"a.enter", "a.leave", "a.enter"}));
  EXPECT_EQ(seenOnLeave, &a);
  EXPECT_EQ(durationOnEnter, 0.0f);
  EXPECT_EQ(fsm.GetCurrentStateDuration(), 0.0f);

  Record(b, "b");
  fsm.SetState(&b);
  EXPECT_EQ(seenOnLeave, &a) << "a leave action still sees the state being left";
  EXPECT_EQ(fsm.CurrentState(), &b);
}

TEST_F(FsmTest, EmptyStateAndEmptyMachineAreNoOps) {
  fsm.Update();  // never given a state
  EXPECT_EQ(fsm.CurrentState(), nullptr);

  Record(a, "a");
  fsm.SetState(&a);
  Frame(2.0);
  fsm.SetState(nullptr);
  // Setting null is ignored: a is not left, stays current and keeps its 2 seconds.
  EXPECT_EQ(fsm.CurrentState(), &a);
  EXPECT_FLOAT_EQ(fsm.GetCurrentStateDuration(), 2.0f) << "the clock is not reset";
  EXPECT_EQ(calls, (std::vector<std::string>{"a.enter"}));

  // Unset actions are skipped. The log below therefore shows only a being left for the bare state
  // and entered again on the way back.
  GameStateType bare;  // no actions at all
  fsm.SetState(&bare);
  fsm.Update();
  fsm.SetState(&a);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.enter", "a.leave", "a.enter"}));
}

TEST_F(FsmTest, SetStateInsideAnEnterActionNestsAndTheLastOneWins) {
  Record(b, "b");
  a.startAction = [&] {
    calls.push_back("a.enter begins");
    fsm.SetState(&b);
    calls.push_back("a.enter ends");
  };
  a.leaveAction = [&] { calls.push_back("a.leave"); };

  fsm.SetState(&a);
  // The inner SetState runs to its end inside a's enter action. As a is already current by then,
  // it is left before its own enter action has finished, and the outer call does not put a back
  // afterwards.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.enter begins", "a.leave", "b.enter", "a.enter ends"}));
  EXPECT_EQ(fsm.CurrentState(), &b);
}

struct AutoCase {
  const char* name;
  float maxDuration;
  std::vector<double> frames;  ///< frame durations after entering, each followed by Update
  bool left;
};

// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const AutoCase& c, std::ostream* os) {
  *os << c.name;
}

class FsmAutoTransitionTest : public FsmTest, public ::testing::WithParamInterface<AutoCase> {};

TEST_P(FsmAutoTransitionTest, LeavesOnceTheFrameClockReachesMaxDuration) {
  const AutoCase& tc = GetParam();
  Record(a, "a");
  Record(b, "b");
  a.SetAutoTransition(&b, tc.maxDuration);
  // The state is entered at 0.1 s, so its age differs from the clock's time. The limit is
  // inclusive: frames of 0.5 and 0.5 give 1.0 >= 1.0 and a is left, while 0.5 + 0.25 = 0.75 keeps
  // it.
  Frame(0.1);
  fsm.SetState(&a);
  // The duration is still 0 here. Limits of 0 and -1 are met at once, while 0.5 is not, which is
  // why the first three cases need no further frames.
  fsm.Update();  // same frame as the enter
  for (double dt : tc.frames) {
    Frame(dt);
    fsm.Update();
  }
  EXPECT_EQ(fsm.CurrentState(), tc.left ? &b : &a);
  if (tc.left) {
    EXPECT_EQ(calls[1], "a.update") << "the update action runs before the transition";
    EXPECT_EQ(calls.back(), "b.enter") << "the new state's update waits for the next Update";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FsmAutoTransitionTest,
                         ::testing::Values(AutoCase{"ZeroLeavesOnTheFirstUpdate", 0.0f, {}, true},
                                           AutoCase{"NegativeLeavesOnTheFirstUpdate", -1.0f, {}, true},
                                           AutoCase{"NotInTheFrameItWasEntered", 0.5f, {}, false},
                                           AutoCase{"NotBeforeItsTime", 1.0f, {0.5, 0.25}, false},
                                           AutoCase{"ExactlyAtItsTime", 1.0f, {0.5, 0.5}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FsmTest, AtMostOneAutomaticTransitionPerUpdate) {
  Record(a, "a");
  Record(b, "b");
  Record(c, "c");
  // Both limits are already met at duration 0, so only the rule of one transition per Update keeps
  // the machine from running from a through b to c in a single call.
  a.SetAutoTransition(&b, 0.0f);
  b.SetAutoTransition(&c, 0.0f);
  fsm.SetState(&a);
  fsm.Update();
  EXPECT_EQ(fsm.CurrentState(), &b);
  fsm.Update();
  EXPECT_EQ(fsm.CurrentState(), &c);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.enter", "a.update", "a.leave", "b.enter", "b.update",
                                             "b.leave", "c.enter"}));
}

TEST_F(FsmTest, FrozenGameClockHoldsATimedState) {
  a.SetAutoTransition(&b, 0.5f);
  fsm.SetState(&a);
  // Ten frames of 0.1 s add up to 1 s, twice the limit, but at scale 0 none of it reaches the
  // state's duration.
  clock.SetTimeScale(0.0f);
  for (int i = 0; i < 10; ++i) {
    Frame(0.1);
    fsm.Update();
  }
  EXPECT_EQ(fsm.CurrentState(), &a);
  clock.SetTimeScale(1.0f);
  Frame(0.5);
  fsm.Update();
  EXPECT_EQ(fsm.CurrentState(), &b);
}

TEST_F(FsmTest, AfterAnUpdateActionSwitchesTheTestAppliesToTheNewState) {
  Record(c, "c");
  Record(d, "d");
  // The switch happens inside a's update action, before the transition test. That test then uses
  // c's target and limit, so one Update goes from a to c to d.
  a.updateAction = [&] { fsm.SetState(&c); };
  a.SetAutoTransition(&b, 0.0f);  // would fire for a; must not
  c.SetAutoTransition(&d, 0.0f);
  fsm.SetState(&a);
  Frame(1.0);
  fsm.Update();
  EXPECT_EQ(fsm.CurrentState(), &d) << "c lasted 0 >= 0, so it moved on";

  // The frame below gives a an age of 1.0, but c starts again from 0. As 0 < 0.5 it stays; judged
  // by a's age it would have moved on to d.
  c.SetAutoTransition(&d, 0.5f);
  fsm.SetState(&a);
  Frame(1.0);
  fsm.Update();
  EXPECT_EQ(fsm.CurrentState(), &c) << "the new state's duration is 0, not a's";
}

TEST_F(FsmTest, NextStateOfAnotherTypeIsATypeCastFailure) {
  // SetAutoTransition accepts any StateBase, so a wrong type goes unnoticed until the transition
  // fires. The cast throws before a is replaced, and the machine still has a valid current state.
  StateBase<GameStateType> alien;
  a.SetAutoTransition(&alien, 0.0f);
  fsm.SetState(&a);
  EXPECT_THROW(fsm.Update(), std::bad_cast);
  EXPECT_EQ(fsm.CurrentState(), &a);
}

}  // namespace
}  // namespace toolkit
