// The publisher SDK bridge: its start-up, the stored cohort, this build's answers
// to ad and consent requests, and the level events sent to both SDKs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "bridge_test_support.h"
#include "platform/log/log.h"
#include "platform/sdk/sdk_recorder.h"
#include "platform/storage/player_prefs.h"
#include "toolkit/abtests/ab_features.h"

namespace tilerush {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using toolkit::ABFeatures;
using Varn::GorselAdapter;
using Varn::MetaTessel;

// Creates a MetaTessel in the scene that BridgeTest prepares, calls it as the game would, and
// reads the outcome from the shared FakeSdk's call list, the player preferences and the captured
// log. Tests change a feature through SetFeature, which also clears the cached answers, so a
// switch takes effect at the next call. The version file must be chosen before CreateMetaTessel,
// because activating the object runs the start-up that reads it. The SdkRecorder tests need no
// scene: they call the recorder directly and read back the file it writes in the data folder.
class MetaTesselTest : public testing::BridgeTest {
 protected:
  // Built after the base fixture, so messages from the fixture's own set-up are not in it and the
  // error counts below start from the test body.
  engine::LogCapture log;
};

TEST_F(MetaTesselTest, StartUpRegistersStartsTheSocialSdkAndReportsTheVersionName) {
  MetaTessel& meta = CreateMetaTessel();
  EXPECT_EQ(MetaTessel::Instance(), &meta);
  // The version file says 1.4 with patch 27, and only "1.4" is sent. ElementsAre also fixes the
  // order and rules out further calls.
  EXPECT_THAT(sdk->calls, ElementsAre("social.Initialize", "analytics.ConfigureBuild 1.4"));
}

TEST_F(MetaTesselTest, TheCohortIsDrawnOnceAndKeptInThePlayerPreferences) {
  MetaTessel& meta = CreateMetaTessel();
  EXPECT_THAT(meta.GetAbTests(), ElementsAre("Control", "A", "B"));
  EXPECT_EQ(meta.GetPlayerCohort(), "Control");
  // The key is spelled out here, not taken from the constant: a changed constant would leave
  // cohorts already stored under the old key unread, and this line would fail.
  EXPECT_EQ(engine::PlayerPrefs::GetString("Varn_GorselAdapter_Current_Cohort"), "Control");

  meta.SetPlayerCohort("B");
  engine::PlayerPrefs::Reload();  // as after a restart
  EXPECT_EQ(engine::PlayerPrefs::GetString(GorselAdapter::CURRENT_COHORT_SAVE_KEY), "B");
  EXPECT_EQ(meta.GetPlayerCohort(), "B");

  meta.SetPlayerCohort(std::nullopt);  // a data reset forgets it
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(GorselAdapter::CURRENT_COHORT_SAVE_KEY));
}

TEST_F(MetaTesselTest, ASecondInstanceWarnsStaysUnregisteredAndSetsTheProviderUpAgain) {
  MetaTessel& first = CreateMetaTessel();
  EXPECT_EQ(first.GetPlayerCohort(), "Control");
  // Written past the provider, which has already answered "Control" and remembers it. Only a fresh
  // set-up can bring the "A" to light.
  engine::PlayerPrefs::SetString(GorselAdapter::CURRENT_COHORT_SAVE_KEY, "A");

  MetaTessel& second = CreateMetaTessel("Second");
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Warning, "There is more than one instance of type Varn::MetaTessel"));
  EXPECT_EQ(MetaTessel::Instance(), &first);
  EXPECT_NE(MetaTessel::Instance(), &second);
  EXPECT_EQ(first.GetPlayerCohort(), "A");  // the memory was cleared; the store is read again
}

TEST_F(MetaTesselTest, RewardedVideosAreNeverAvailableAndGrantTheRewardAtOnce) {
  MetaTessel& meta = CreateMetaTessel();
  for (const bool on : {false, true}) {
    SetFeature(ABFeatures::Ads_Rewarded, on);
    EXPECT_FALSE(meta.IsRewardedVideoAvailable()) << "Ads_Rewarded " << on;
  }
  // Calls are counted apart from the value, since a reward paid twice would otherwise look the
  // same as one paid once.
  int calls = 0;
  bool granted = false;
  meta.ShowRewardedVideo(
      [&](bool reward) {
        ++calls;
        granted = reward;
      },
      "Revive");
  // No frame has run since the request, so the callback must have been made inside
  // ShowRewardedVideo.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(granted);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "Varn::GorselAdapter : ShowRewardedVideo is not supported"));
}

TEST_F(MetaTesselTest, InterstitialsCompleteOnceBeforeReturningWhetherOnOrOff) {
  MetaTessel& meta = CreateMetaTessel();
  for (const bool on : {false, true}) {
    SetFeature(ABFeatures::Ads_Interstitials, on);
    int completed = 0;
    meta.ShowInterstitial([&] { ++completed; });
    EXPECT_EQ(completed, 1) << "Ads_Interstitials " << on;
  }
}

TEST_F(MetaTesselTest, ConsentIsNeverRequiredAndItsSettingsAreUnsupported) {
  MetaTessel& meta = CreateMetaTessel();
  // Starts empty, so a callback that never comes is told apart from one that answers false.
  std::optional<bool> applies;
  meta.RequestGdprApplicability([&](bool a) { applies = a; });
  EXPECT_EQ(applies, false);
  meta.ShowGDPRSettings();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Varn::GorselAdapter : Trying to show GDPR settings is not supported."));
  // Drops the error just provoked by ShowGDPRSettings; the count at the end then covers only the
  // four calls below.
  log.Clear();
  // With both features on, the silence of the banner and cross-promotion calls cannot be put down
  // to a switch being off.
  SetFeature(ABFeatures::Ads_Banner, true);
  SetFeature(ABFeatures::Ads_Cross_Promotion, true);
  meta.ShowGDPRBanner();
  meta.ShowBanner();
  meta.ShowCrossPromo();
  meta.HideCrossPromo();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(MetaTesselTest, LevelEventsReachThePublisherThenTheAnalyticsSdk) {
  MetaTessel& meta = CreateMetaTessel();
  // Removes the start-up calls. One FakeSdk stands for both receivers, so this single list also
  // shows the order between publisher and analytics.
  sdk->calls.clear();
  meta.OnGameStarted("level_3");
  meta.OnGameFinished(false, 12.9f, "level_3");
  // A negative score tells truncation from rounding down: the publisher gets -12.9 unchanged,
  // while analytics gets -12, where a floor would give -13.
  meta.OnGameFinished(true, -12.9f, "level_3");
  EXPECT_THAT(
      sdk->calls,
      ElementsAre("publisher.GameStarted level_3", "analytics.ProgressionEvent start game",
                  "publisher.GameFinished false 12.9 level_3", "analytics.ProgressionEvent fail game 12",
                  "publisher.GameFinished true -12.9 level_3",
                  "analytics.ProgressionEvent complete game -12"));
}

TEST_F(MetaTesselTest, ScoresTruncateTowardZeroWithoutOverflowing) {
  EXPECT_EQ(MetaTessel::TruncatedScore(12.9f), 12);
  EXPECT_EQ(MetaTessel::TruncatedScore(-12.9f), -12);
  // 3e9 lies above the int32_t maximum of 2147483647. A plain cast of such a float, or of NaN, is
  // undefined behaviour in C++, so the limits and the zero have to be chosen explicitly.
  EXPECT_EQ(MetaTessel::TruncatedScore(3e9f), INT32_MAX);
  EXPECT_EQ(MetaTessel::TruncatedScore(-3e9f), INT32_MIN);
  EXPECT_EQ(MetaTessel::TruncatedScore(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(MetaTesselTest, WithoutAFeatureControllerGatedCallsCountAsOffWithAnError) {
  MetaTessel& meta = CreateMetaTessel();
  // Takes effect at once, so the next calls already find no controller. SetFeature must not be
  // used after this, as it goes through the fixture's pointer to the destroyed component.
  scene.DestroyImmediate(features->GetGameObject());
  int completed = 0;
  meta.ShowInterstitial([&] { ++completed; });
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(meta.IsRewardedVideoAvailable());
  // One error from each gated call: the interstitial and the availability query.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST_F(MetaTesselTest, WithoutVersionDataTheStartUpSaysSoAndGoesOn) {
  toolkit::VersionUtils::SetVersionFilePath(PathOf("missing.json"));
  MetaTessel& meta = CreateMetaTessel();
  EXPECT_EQ(MetaTessel::Instance(), &meta);
  // ConfigureBuild is left out altogether, not sent with an empty version.
  EXPECT_THAT(sdk->calls, ElementsAre("social.Initialize"));
  EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
}

/// The recording back-end, as it runs without the vendors' SDKs.
class SdkRecorderTest : public testing::DataFolderTest {};

TEST_F(SdkRecorderTest, EachCallIsOneJsonLineInTheDataFolderAndTheLog) {
  engine::LogCapture log;
  engine::SdkRecorder recorder;
  recorder.GameStarted("level_5");
  recorder.ProgressionEvent(engine::ProgressionStatus::Fail, "game", 12);
  recorder.GameFinished(false, 12.9f, "level_5");

  std::istringstream lines(ReadFile("sdk_events.jsonl"));
  std::string line;
  std::vector<nlohmann::json> events;
  while (std::getline(lines, line)) events.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["sdk"], "publisher");
  EXPECT_EQ(events[0]["call"], "GameStarted");
  EXPECT_EQ(events[0]["levelNumber"], "level_5");
  // Only the type is checked, as the value changes with each run.
  EXPECT_TRUE(events[0]["time"].is_string());
  EXPECT_EQ(events[1]["status"], "fail");
  EXPECT_EQ(events[1]["progression"], "game");
  EXPECT_EQ(events[1]["score"], 12);
  EXPECT_EQ(events[2]["levelComplete"], false);
  // Checked as text because parsing would hide the difference: 12.9f widened to double prints as
  // 12.899999618530273. The comma in the pattern makes sure that no more digits follow.
  EXPECT_THAT(ReadFile("sdk_events.jsonl"),
              HasSubstr(R"("score":12.9,)"));  // the float as written, not its double
  EXPECT_EQ(log.Count(engine::LogLevel::Info), 3u);
  EXPECT_THAT(log.Entries()[0].message, HasSubstr(R"("levelNumber":"level_5")"));
}

TEST_F(SdkRecorderTest, AnUnwritableFolderWarnsOnceAndTheCallsGoOn) {
  // A regular file where a parent folder is needed makes creating "data" fail even for a user whom
  // permissions would not stop.
  WriteFile("blocker", "x");
  engine::Storage::SetDataFolder(PathOf("blocker") / "data");
  engine::LogCapture log;
  engine::SdkRecorder recorder;
  recorder.GameStarted("level_1");
  recorder.GameFinished(true, 3.0f, "level_1");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  // The same recorder goes on in a usable folder, so an earlier failure must not switch it off for
  // good.
  engine::Storage::SetDataFolder(folder.Path());
  recorder.GameStarted("level_2");
  EXPECT_THAT(ReadFile("sdk_events.jsonl"), HasSubstr("level_2"));
}

// A FIFO planted at the events' path would block the game at its first event.
TEST_F(SdkRecorderTest, AFifoAtThePathIsRefusedAtOnceWithOneWarning) {
  // Opening a FIFO for writing normally waits for a reader, and there is none here: a recorder
  // that just opened the path would hang instead of failing an expectation.
  ASSERT_EQ(::mkfifo(PathOf("sdk_events.jsonl").c_str(), 0600), 0);
  engine::LogCapture log;
  engine::SdkRecorder recorder;
  recorder.GameStarted("level_1");
  recorder.GameFinished(true, 3.0f, "level_1");
  ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  // Entry 0 is the log line of the first event itself; the warning follows it.
  EXPECT_THAT(log.Entries()[1].message, HasSubstr("not a regular file"));
}

}  // namespace
}  // namespace tilerush
