// The camera rig's follow (physics steps only), and the run's score and coins.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/core_behaviour.h"
#include "core/cam_controller.h"
#include "core/core_currencies_controller.h"
#include "core/score_controller.h"
#include "platform/math/mathf.h"
#include "platform/scene/scene.h"

namespace tilerush {
namespace {

using ::testing::ElementsAre;

// Lets a CamController follow a moving transform in a bare scene and compares the two positions,
// then checks the field-of-view formula and the score and coin counters with their signals. kStep
// is both the physics step and the usual frame length, so each frame of Run gives the rig one
// step. The rig keeps its velocity between calls of Setup, which is why tests that follow twice
// have to mind what the first follow left behind. The score and coin tests share nothing with the
// camera fixture.
constexpr float kStep = 0.02f;

class CamControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.Time().SetFixedDeltaTime(kStep);
    rig = &scene.CreateGameObject("CamRig").AddComponent<CamController>();
    target = &scene.CreateGameObject("Target").GetTransform();
    // Away from the origin on all axes, so a rig that jumped here cannot be mistaken for one that
    // never moved.
    target->SetPosition({3, 1, -2});
  }

  /// Moves the target by `velocity` per step for `steps` steps (one frame per step).
  void Run(int steps, const engine::Vector3& velocity = {}) {
    for (int i = 0; i < steps; ++i) {
      // The velocity counts per second: {4, 1, 0} moves the target 0.08 along x in each frame. It
      // moves before the frame runs, so the physics step already sees the new place.
      target->SetPosition(target->Position() + velocity * kStep);
      scene.RunFrame(kStep);
    }
  }

  float Lag() const { return engine::Vector3::Distance(rig->GetTransform().Position(), target->Position()); }

  engine::Scene scene;
  CamController* rig = nullptr;
  engine::Transform* target = nullptr;
};

// On a taller screen the view widens vertically and keeps the design's horizontal view.
TEST(CamFieldOfViewTest, ATallerScreenKeepsTheHorizontalViewOfTheDesign) {
  // Turns a vertical angle in degrees into the horizontal one in radians: halve it, scale its
  // tangent by width over height, and double the arc tangent.
  const auto horizontal = [](float fov, float aspect) {
    return 2.0f * std::atan(std::tan(fov * 0.5f * engine::Mathf::Deg2Rad) * aspect);
  };
  const float design = CamController::kDesignAspect;
  EXPECT_FLOAT_EQ(CamController::FieldOfViewFor(42.0f, design), 42.0f);
  EXPECT_FLOAT_EQ(CamController::FieldOfViewFor(42.0f, 1.0f), 42.0f) << "wider: letterboxed, unchanged";
  // About 0.49, narrower than the design, so the vertical angle has to grow to keep the same width
  // in view.
  const float tall = 540.0f / 1100.0f;
  const float fov = CamController::FieldOfViewFor(42.0f, tall);
  EXPECT_GT(fov, 42.0f);
  EXPECT_NEAR(horizontal(fov, tall), horizontal(42.0f, design), 1e-5f);
}

TEST_F(CamControllerTest, WithoutATargetTheRigStaysPut) {
  rig->GetTransform().SetPosition({1, 2, 3});
  Run(10);
  EXPECT_EQ(rig->GetTransform().Position(), (engine::Vector3{1, 2, 3}));
}

TEST_F(CamControllerTest, SetupJumpsOntoTheTargetWhichAStillTargetKeeps) {
  rig->Setup(target);
  EXPECT_EQ(rig->GetTransform().Position(), target->Position());
  Run(20);
  EXPECT_LT(Lag(), 1e-5f);
}

TEST_F(CamControllerTest, TheFollowMovesOnPhysicsStepsOnly) {
  rig->Setup(target);
  target->SetPosition({13, 1, -2});
  scene.RunFrame(kStep * 0.4f);  // a frame too short for a physics step
  EXPECT_EQ(rig->GetTransform().Position(), (engine::Vector3{3, 1, -2}));
  // The 0.008 s carried over and these 0.014 s make 0.022 s: past one step of 0.02 s, short of a
  // second.
  scene.RunFrame(kStep * 0.7f);  // now one step is due
  const engine::Vector3 moved = rig->GetTransform().Position();
  // Strictly between start and goal, since a step must ease towards the target and not jump to it.
  EXPECT_GT(moved.x, 3.0f);
  EXPECT_LT(moved.x, 13.0f);
}

TEST_F(CamControllerTest, AMovingTargetIsTrailedFartherWithALongerSmoothTimeOnEveryAxis) {
  float lags[2] = {};
  for (int k = 0; k < 2; ++k) {
    rig->SetSmoothTime(k == 0 ? 0.1f : 0.4f);
    rig->Setup(target);
    // 200 steps are 4 s, ten times the longer smooth time, so the lag has settled before it is
    // measured.
    Run(200, {4, 1, 0});
    lags[k] = Lag();
    EXPECT_LT(rig->GetTransform().Position().y, target->Position().y) << "height is followed too";
    Run(300);  // let the velocity die out before the next round
  }
  EXPECT_GT(lags[0], 0.1f);
  // A smooth time four times as long only has to more than double the lag, which leaves room for
  // the exact shape of the smoothing.
  EXPECT_GT(lags[1], 2.0f * lags[0]);
}

TEST_F(CamControllerTest, AVelocityLeftFromTheLastFollowCarriesIntoANewSetup) {
  rig->Setup(target);
  Run(30, {10, 0, 0});
  // A precondition: with no velocity left over, the last check would have nothing to show.
  ASSERT_GT(rig->PosVelocity().x, 1.0f);
  engine::Transform& other = scene.CreateGameObject("Other").GetTransform();
  other.SetPosition({-50, 0, 0});
  rig->Setup(&other);
  EXPECT_EQ(rig->GetTransform().Position(), other.Position());
  // The new target stands still and the rig is already on it, so any movement in this step comes
  // from the old velocity.
  scene.RunFrame(kStep);
  EXPECT_GT(rig->GetTransform().Position().x, -50.0f) << "the old velocity still pushes the rig on";
}

TEST(ScoreControllerTest, IncreasesAddUpAndAreAnnouncedOneByOne) {
  engine::Scene scene;
  ScoreController& score = scene.CreateGameObject("Score").AddComponent<ScoreController>();
  std::vector<int32_t> announced;
  score.onScore.Add(
      [&](int32_t inc, engine::Transform*, ScoreController::ScoreType) { announced.push_back(inc); });
  score.IncScore(5, nullptr, ScoreController::ScoreType::DEFAULT_SCORE);
  score.IncScore(5, nullptr, ScoreController::ScoreType::DEFAULT_SCORE);
  EXPECT_EQ(score.Score(), 10);
  // Listeners get each increase, not the running total, which would read 5, 10.
  EXPECT_THAT(announced, ElementsAre(5, 5));
  score.Reset();
  EXPECT_EQ(score.Score(), 0);
}

TEST(CoreCurrenciesTest, TheMultiplierAddsItsBonusOncePerRun) {
  // With 3, the 30 coins become 90 through a second gain of 60. With 1 the bonus is 0, yet it is
  // still announced and still uses up the run's one multiplication.
  for (const int32_t multiplier : {3, 1}) {
    CoreCurrenciesController coins;
    coins.Setup(CoreCurrenciesDef{multiplier});
    std::vector<int32_t> gains;
    int multiplied = 0;
    coins.onWinCurrencies.Add([&](int32_t count, engine::Transform*) { gains.push_back(count); });
    coins.onMultiplyCurrencies.Add([&] { ++multiplied; });
    coins.WinCurrency(30, nullptr);
    coins.MultiplyCurrencies(nullptr);
    coins.MultiplyCurrencies(nullptr);
    EXPECT_EQ(coins.CurrenciesWon(), 30 * multiplier);
    EXPECT_THAT(gains, ElementsAre(30, 30 * (multiplier - 1)));
    EXPECT_EQ(multiplied, 1);
    EXPECT_TRUE(coins.CurrenciesMultiplied());

    coins.Reset();
    EXPECT_EQ(coins.CurrenciesWon(), 0);
    // Even a run that won nothing can be multiplied; the count of 2 below includes the one from
    // before the reset.
    coins.WinCurrency(0, nullptr);
    coins.MultiplyCurrencies(nullptr);
    EXPECT_EQ(multiplied, 2) << "a warm-up allows the multiplier again";
  }
}

}  // namespace
}  // namespace tilerush
