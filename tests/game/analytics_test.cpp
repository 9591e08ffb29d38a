// Level start and end reports: labels, scores, and what reaches the SDKs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "app/analytics_controller.h"
#include "bridge_test_support.h"
#include "core/core_controller.h"
#include "core/score_controller.h"
#include "platform/log/log.h"

namespace tilerush {
namespace {

using ::testing::ElementsAre;

TEST(AnalyticsLabelTest, LabelsCountLevelsFromOne) {
  EXPECT_EQ(AnalyticsController::LevelLabel(0), "level_1");
  EXPECT_EQ(AnalyticsController::LevelLabel(4), "level_5");
  // The index is beyond 32 bits, so a label built through a narrower integer would fail here.
  EXPECT_EQ(AnalyticsController::LevelLabel(1234567890123), "level_1234567890124");
  EXPECT_EQ(AnalyticsController::GetLevelTrackingIndex(std::numeric_limits<int64_t>::max()),
            std::numeric_limits<int64_t>::min());  // wraps rather than overflowing
}

TEST(AnalyticsLabelTest, ScoresAreNarrowedTo32BitsThenMadeFloats) {
  EXPECT_EQ(AnalyticsController::TrackedScore(1234), 1234.0f);
  EXPECT_EQ(AnalyticsController::TrackedScore(-5), -5.0f);
  // 2^32 + 7 keeps its low 32 bits, which are 7: the score is cut, not held at the end of the
  // range.
  EXPECT_EQ(AnalyticsController::TrackedScore(int64_t{1} << 32 | 7), 7.0f);
}

class AnalyticsControllerTest : public testing::BridgeTest {};

// Calls the reports directly, without a core, to pin the texts and their order: for each report
// the publisher hears first, then the analytics SDK.
TEST_F(AnalyticsControllerTest, LevelIndexFourIsReportedAsLevelFiveAtStartAndEnd) {
  CreateMetaTessel();
  const AnalyticsController& analytics =
      scene.CreateGameObject("Analytics").AddComponent<AnalyticsController>();
  // Drops whatever creating the bridge and the controller has sent, so the exact list below holds
  // the three reports alone.
  sdk->calls.clear();
  analytics.OnGameStarted(4);
  analytics.OnGameWon(4, 250);
  analytics.OnGameOver(4, 90);
  EXPECT_THAT(
      sdk->calls,
      ElementsAre("publisher.GameStarted level_5", "analytics.ProgressionEvent start game",
                  "publisher.GameFinished true 250 level_5", "analytics.ProgressionEvent complete game 250",
                  "publisher.GameFinished false 90 level_5", "analytics.ProgressionEvent fail game 90"));
}

// Covers the wiring that the direct calls above skip: the controller hears the core's events and
// takes the level and the score from the core itself.
TEST_F(AnalyticsControllerTest, ListensToTheCoresLevelEventsWithItsLevelAndScore) {
  CreateMetaTessel();
  engine::GameObject& coreObject = scene.CreateGameObject("Core");
  // Kept inactive until def and scoreController are in place, so the core is switched on fully
  // wired.
  coreObject.SetActive(false);
  CoreController& core = coreObject.AddComponent<CoreController>();
  core.def = std::make_shared<CoreDef>();
  ScoreController& score = coreObject.AddComponent<ScoreController>();
  core.scoreController = engine::Ref<ScoreController>(&score);
  coreObject.SetActive(true);
  engine::GameObject& analyticsObject = scene.CreateGameObject("Analytics");
  analyticsObject.AddComponent<AnalyticsController>().coreGame = engine::Ref<CoreController>(&core);
  scene.RunFrame(1.0f / 60.0f);  // the handlers are added before the first frame
  sdk->calls.clear();

  core.onGameStarted.Invoke();
  // Scored after the start and before both ends, so 37 must appear in the lost and in the won
  // report. The level index is still 0, hence level_1.
  score.IncScore(37, nullptr);
  core.onRevive.Invoke();  // a revive reports nothing
  core.onGameOver.Invoke();
  core.onGameWon.Invoke();
  EXPECT_THAT(
      sdk->calls,
      ElementsAre("publisher.GameStarted level_1", "analytics.ProgressionEvent start game",
                  "publisher.GameFinished false 37 level_1", "analytics.ProgressionEvent fail game 37",
                  "publisher.GameFinished true 37 level_1", "analytics.ProgressionEvent complete game 37"));

  scene.Destroy(analyticsObject);
  // Gives the destruction a frame to take effect before the event fires again.
  scene.RunFrame(1.0f / 60.0f);
  sdk->calls.clear();
  core.onGameStarted.Invoke();  // a destroyed reporter is no longer called
  EXPECT_TRUE(sdk->calls.empty());
}

// CreateMetaTessel is left out on purpose here; the tests above need it for their reports to get
// through.
TEST_F(AnalyticsControllerTest, WithoutTheBridgeNothingIsSentAndAnErrorSaysWhy) {
  engine::LogCapture log;
  const AnalyticsController& analytics =
      scene.CreateGameObject("Analytics").AddComponent<AnalyticsController>();
  analytics.OnGameStarted(0);
  EXPECT_TRUE(sdk->calls.empty());
  // One report gives one error, although it would have made two SDK calls.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

}  // namespace
}  // namespace tilerush
