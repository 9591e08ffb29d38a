/*
 * Moves interface elements towards a target along one curve per axis, and checks position, end
 * event and running routines frame by frame. AddMover returns an enabled mover, and enabling
 * already starts a move, so a test need only run frames; autoStart or StartMove adds a further
 * move. The last test flies a pooled coin, which has to be back in its pool when the flight ends.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "toolkit/pooling/pools_manager.h"
#include "toolkit/ui/ui_move_to_target.h"

namespace toolkit {
namespace {

using engine::RectTransform;
using engine::Vector2;

class MoveTest : public ::testing::Test {
 protected:
  MoveTest() {
    hud = &AddRect("Hud", nullptr);
    hud->SetSizeDelta({1000, 1000});
    target = &AddRect("CoinCounter", hud);
    // The offsets differ so that the axes can be told apart: with AddMover's curves x runs to 100,
    // while y stays at 0 and never nears 50.
    target->SetAnchoredPosition({100, 50});
  }
  RectTransform& AddRect(const char* name, engine::Transform* parent) {
    auto& go = scene.CreateGameObject(name, parent, std::make_unique<RectTransform>());
    return static_cast<RectTransform&>(go.GetTransform());
  }
  /// An element at the hud's centre with a move set up as in the editor, then enabled.
  UIMoveToTarget& AddMover(float delay, float duration, bool autoStart) {
    RectTransform& rect = AddRect("Coin", hud);
    // Inactive while it is wired, because enabling starts a move, which would otherwise begin
    // before its target, delay and curves are set.
    rect.GetGameObject().SetActive(false);
    auto& move = rect.GetGameObject().AddComponent<UIMoveToTarget>();
    move.target = target;
    move.initialDelay = delay;
    move.animDuration = duration;
    move.xCurve = AnimationCurve::Linear(0, 0, 1, 1);
    move.yCurve = AnimationCurve::Constant(0, 1, 0);  // stays on its row
    move.autoStart = autoStart;
    move.onMoveDone.Add([this] { ++done; });
    rect.GetGameObject().SetActive(true);
    return move;
  }
  Vector2 At(const UIMoveToTarget& move) const { return move.rectTransform->AnchoredPosition(); }

  engine::Scene scene;
  RectTransform* hud = nullptr;
  RectTransform* target = nullptr;
  // Shared by all movers that AddMover makes in a test, so with two of them it counts the ends of
  // both together.
  int done = 0;
};

TEST_F(MoveTest, WaitsItsDelayThenFollowsEachAxisCurveToTheTarget) {
  UIMoveToTarget& move = AddMover(0.5f, 1.0f, false);
  scene.RunFrame(0.25);
  scene.RunFrame(0.25);
  EXPECT_EQ(At(move), (Vector2{0, 0})) << "still waiting its delay";
  scene.RunFrame(0.25);
  scene.RunFrame(0.25);
  EXPECT_EQ(At(move), (Vector2{75, 0})) << "three quarters of the way, along x only";
  EXPECT_EQ(done, 0);
  scene.RunFrame(0.25);
  EXPECT_EQ(At(move), (Vector2{100, 0}));
  scene.RunFrame(0.25);  // the end is reported after the frame of the last step
  EXPECT_EQ(done, 1);
  EXPECT_EQ(scene.Routines().RunningCount(), 0u) << "nothing left running between moves";
}

TEST_F(MoveTest, TwoStartsRunTwoMovesSideBySideEachReportingItsEnd) {
  UIMoveToTarget& move = AddMover(0.0f, 0.5f, true);  // enabling starts one, autoStart another
  // Only the move started by enabling is running so far; the one from autoStart joins it once a
  // frame has run.
  EXPECT_EQ(scene.Routines().RunningCount(), 1u);
  scene.RunFrame(0.25);
  EXPECT_EQ(scene.Routines().RunningCount(), 2u);
  for (int i = 0; i < 4; ++i) scene.RunFrame(0.25);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(At(move), (Vector2{100, 0}));

  // autoStart has no further part here: one explicit start brings one more end, from 2 to 3.
  move.StartMove();
  for (int i = 0; i < 4; ++i) scene.RunFrame(0.25);
  EXPECT_EQ(done, 3) << "one more for an explicit start";
}

TEST_F(MoveTest, ZeroDurationEndsWithoutMovingAndAMissingTargetStillEnds) {
  UIMoveToTarget& still = AddMover(0.0f, 0.0f, false);
  UIMoveToTarget& lost = AddMover(0.0f, 0.25f, false);
  // Cleared after AddMover has enabled the mover, so its move is already started, but before any
  // frame has run.
  lost.target = nullptr;
  engine::LogCapture log;
  scene.RunFrame(0.25);
  scene.RunFrame(0.25);
  scene.RunFrame(0.25);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(At(still), (Vector2{0, 0}));
  EXPECT_EQ(At(lost), (Vector2{0, 0}));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST_F(MoveTest, AFlyingCoinReturnsToItsPoolAtTheEndOfEachFlight) {
  engine::GameObject& pools = scene.CreateGameObject("Pools");
  engine::GameObject& managerObject = scene.CreateGameObject("Manager");
  // Kept inactive until poolsContainer is set, so that the manager has its container when it is
  // activated.
  managerObject.SetActive(false);
  managerObject.AddComponent<PoolsManager>().poolsContainer = &pools.GetTransform();
  managerObject.SetActive(true);

  // The flight is set up on the template and holds for the coins made from it, which is why
  // nothing is wired again inside the loop.
  engine::GameObject& coin = scene.CreateTemplate("Coin", std::make_unique<RectTransform>());
  coin.AddComponent<PooledObject>();
  auto& flight = coin.AddComponent<UIMoveToTarget>();
  flight.target = target;
  flight.animDuration = 0.5f;
  flight.xCurve = AnimationCurve::Linear(0, 0, 1, 1);
  flight.yCurve = AnimationCurve::Linear(0, 0, 1, 1);
  flight.autoStart = false;  // activation alone starts the single flight
  // For a pooled coin the end of a flight means a return to the pool: the loop finds it inactive
  // under the pools container, not destroyed.
  flight.destroyOnEnd = true;

  // The second round is the one that proves reuse: a returned coin has to fly again on activation,
  // and the container must still hold a single child.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    engine::GameObject& popped = PoolsManager::InstantiatePrefab(coin, hud);
    popped.SetActive(true);
    // Four frames make 1 s, which covers the 0.5 s flight and the later frame in which its end is
    // handled.
    for (int i = 0; i < 4; ++i) scene.RunFrame(0.25);
    EXPECT_FALSE(popped.ActiveSelf()) << "back in its pool";
    EXPECT_EQ(popped.GetTransform().Parent(), &pools.GetTransform());
    EXPECT_EQ(pools.GetTransform().ChildCount(), 1) << "the same coin is reused";
  }
}

}  // namespace
}  // namespace toolkit
