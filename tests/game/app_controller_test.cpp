// The app controller in the whole game scene: start-up, lasting progress, the
// menus' and the debug panel's operations, and the level loop played headless.

#include "app/app_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "bridge/gorsel_adapter.h"
#include "bridge/meta_tessel.h"
#include "core/core_controller.h"
#include "core/score_controller.h"
#include "core/section.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/physics/physics_system.h"
#include "platform/storage/player_prefs.h"
#include "saved_data_test_support.h"
#include "scenes/app_scene.h"
#include "scenes/autoplay/autoplay_bot.h"
#include "scenes/autoplay/autoplay_driver.h"
#include "scenes/balance_report.h"
#include "scenes/race_runner.h"
#include "toolkit/abtests/ab_features.h"
#include "toolkit/abtests/ab_features_controller.h"
#include "toolkit/abtests/toolkit_ab_cohort_provider.h"
#include "toolkit/vibration/vibration_manager.h"

namespace tilerush {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The scene is stepped by this fixed amount, never by the wall clock, so 60 calls of Frame() are
// one second of game time however fast the machine is.
constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kSaveFile = "saved_data.json";
// Compared byte for byte with the file, so the order of the fields and the missing spaces count
// too. The inventory is empty because a count nobody has set has no entry at all, which differs
// from an entry of 0.
constexpr const char* kFreshSave =
    R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":true,"audioEnabled":false})";

// Each test builds the scene, acts through App() and Core(), then looks at three things: the state
// name, the ordered list of events and the save file. The scene can be dropped and built again
// within one test, which stands for a restart of the app: the save file and the preferences stay,
// everything in memory goes.
class AppControllerTest : public testing::DataFolderTest {
 protected:
  // The scene goes first, while `events` and the base fixture are still alive: handlers added by
  // Record() point into this object, and by member order alone `events` would be destroyed before
  // `game`. The vibration switch is static and outlives the scene, so it is put back last; a test
  // that loads a save with vibration off would otherwise pass that on to the next one.
  ~AppControllerTest() override {
    game.reset();
    toolkit::VibrationManager::Enabled = true;
  }

  /// The game scene, built and at its first frame (start-up done).
  void Start(bool autoplay = false) {
    AppSceneOptions options;
    options.race.coreSeed = 7;
    options.autoplay = autoplay;
    // The new scene is built before the assignment lets go of an old one. A test that restarts
    // must therefore call game.reset() first, or two scenes would be alive at once over the same
    // save file.
    game = std::make_unique<AppScene>(options);
    Frame();
  }
  void Frame() { game->Scene().RunFrame(kFrame); }

  AppController& App() const { return game->App(); }
  CoreController& Core() const { return game->Core(); }
  std::string State() const { return Core().CurrentStateName(); }

  /// Appends `name` to `events` each time `event` fires.
  void Record(engine::Event<>& event, std::string name) {
    // The name is captured by copy, as the handler is called long after this function has
    // returned.
    event.Add([this, name] { events.push_back(name); });
  }
  // All events go into one list, so a test can check their order across the app and the core. Call
  // it once per scene, after the start-up unless the start-up itself is under test: a second call
  // would enter each event twice.
  void RecordAppEvents() {
    Record(App().onGameExited, "exited");
    Record(App().onCurrenciesChanged, "currencies");
    Record(App().onLevelChanged, "level");
    Record(App().onLevelCleared, "cleared");
    Record(App().onBestScoreChanged, "best");
    Record(App().onCohortChanged, "cohort");
    Record(Core().onWarmup, "warmup");
    Record(Core().onGameStarted, "started");
  }

  /// Puts `score` on the run's score.
  void ScoreRun(int64_t score) const { Core().scoreController->IncScore(score, nullptr); }
  SavedDataInventory& Inventory() const { return game->SavedData().SavedData().inventory; }

  std::unique_ptr<AppScene> game;
  std::vector<std::string> events;
};

// ---- Start-up ------------------------------------------------------------------------

TEST_F(AppControllerTest, AFreshInstallWritesAFreshSaveAndPreparesLevelZeroBehindTheMenu) {
  // Must exist before the scene does: the line about loading the save is logged while the scene is
  // being built.
  engine::LogCapture log;
  AppSceneOptions options;
  options.race.coreSeed = 7;
  // Built by hand instead of with Start(), which would run the first frame at once and hide the
  // state between creation and start-up.
  game = std::make_unique<AppScene>(options);
  // At creation: the settings service has loaded (and written) the save file.
  EXPECT_EQ(ReadFile(kSaveFile), kFreshSave);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Loading " + PathOf(kSaveFile).string()));
  EXPECT_EQ(game->Scene().Time().TargetFrameRate(), 60);
  EXPECT_FALSE(engine::PhysicsSystem::Of(game->Scene()).AutoSyncTransforms());
  EXPECT_EQ(State(), "none");

  // Added before the first frame, so that the events of the start-up itself are recorded.
  RecordAppEvents();
  Frame();
  EXPECT_THAT(events, ElementsAre("exited", "warmup"));
  EXPECT_EQ(State(), "GS_WARMUP");
  EXPECT_EQ(Core().CurrentLevelIdx(), 0);
  EXPECT_EQ(App().GetPlayerLevel(), 0);
  EXPECT_EQ(App().GetCurrencies(), 0);
  EXPECT_EQ(App().GetBestScore(), 0);
  // Preparing the level has added no zero entries: the file is still the one written at creation.
  EXPECT_EQ(ReadFile(kSaveFile), kFreshSave);

  // Without a player pressing play, the level waits behind the menu.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(State(), "GS_WARMUP");
}

TEST_F(AppControllerTest, TheSavedLevelIsTheOnePreparedAtStartUp) {
  // Keys and values are parallel lists: type 11, the level, has the value 3 and type 0, the coins,
  // has 40. The file has to be in place before Start(), because the save is loaded when the scene
  // is created.
  WriteFile(kSaveFile, R"({"inventory":{"keys":[{"type":11,"id":""},{"type":0,"id":""}],"values":[3,40]},)"
                       R"("vibrationEnabled":false,"audioEnabled":false})");
  Start();
  EXPECT_EQ(Core().CurrentLevelIdx(), 3);
  EXPECT_EQ(App().GetCurrencies(), 40);
  EXPECT_FALSE(toolkit::VibrationManager::Enabled);
  App().Go();
  EXPECT_EQ(State(), "GS_STARTED");
}

// ---- Results into lasting progress ----------------------------------------------------

TEST_F(AppControllerTest, AWinIsCountedAndSavedBeforeOnLevelClearedAndTheCoinsFollow) {
  Start();
  RecordAppEvents();
  std::string fileAtCleared;
  // The file is read inside the handler. Reading it after the call would only show that the win
  // was saved at some point, not that it was saved before the event.
  App().onLevelCleared.Add([&] { fileAtCleared = ReadFile(kSaveFile); });
  App().Go();
  Core().onGameWon.Invoke();
  EXPECT_EQ(
      fileAtCleared,
      R"({"inventory":{"keys":[{"type":11,"id":""}],"values":[1]},"vibrationEnabled":true,"audioEnabled":false})");
  EXPECT_THAT(events, ElementsAre("started", "cleared")) << "a score of 0 is no new best";

  // The victory screen pays the run's score (0) as coins: the entry is made all the same.
  Core().WinCurrencies();
  // Adding 0 coins still appends a second key with the value 0, and the currencies event fires
  // although the amount is the same.
  EXPECT_EQ(ReadFile(kSaveFile),
            R"({"inventory":{"keys":[{"type":11,"id":""},{"type":0,"id":""}],"values":[1,0]},)"
            R"("vibrationEnabled":true,"audioEnabled":false})");
  EXPECT_THAT(events, ElementsAre("started", "cleared", "currencies"));
  Core().WinCurrenciesRaw(25);
  EXPECT_EQ(App().GetCurrencies(), 25);

  // The win has raised the saved level from 0 to 1, and the quit prepares the level of that index.
  App().Quit();
  EXPECT_EQ(Core().CurrentLevelIdx(), 1);
  EXPECT_EQ(State(), "GS_WARMUP");
}

TEST_F(AppControllerTest, ALossKeepsTheLevelIndexAndTheQuitReplaysTheSameSeed) {
  Start();
  const int32_t seed = Core().CurrentSeed();
  App().Go();
  Core().onGameOver.Invoke();
  EXPECT_EQ(App().GetPlayerLevel(), 0);
  App().Quit();
  EXPECT_EQ(Core().CurrentLevelIdx(), 0);
  EXPECT_EQ(Core().CurrentSeed(), seed);
}

// The losing streak outlives the session in the preferences: kept as each retry is
// prepared, handed back at start-up for the saved level only, cleared by a win.
TEST_F(AppControllerTest, TheLosingStreakIsKeptInThePreferencesForTheSavedLevel) {
  Start();
  App().Go();
  Core().GameStateMachine.SetState(&Core().GS_GAME_OVER);  // as the player's defeat does
  App().Quit();
  App().Go();
  Core().GameStateMachine.SetState(&Core().GS_GAME_OVER);
  App().Quit();
  EXPECT_EQ(Core().LosingStreak(), 2);
  // Level 0, lost twice.
  EXPECT_EQ(engine::PlayerPrefs::GetString(AppController::kLosingStreakKey), "0:2");
  EXPECT_EQ(ReadFile(kSaveFile), kFreshSave) << "nothing of it in the save record";

  game.reset();
  Start();
  EXPECT_EQ(Core().LosingStreak(), 2) << "the same level after a restart: as eased as it was";
  EXPECT_TRUE(Core().Eased());
  App().Go();
  Core().GameStateMachine.SetState(&Core().GS_WON);
  App().Quit();
  EXPECT_EQ(Core().LosingStreak(), 0);
  // The win removes the key altogether; no streak of zero is stored.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(AppController::kLosingStreakKey));

  // A streak of another level, or one that is not <level>:<losses>, counts for nothing.
  for (const char* stored : {"5:3", "0:x", "-1:2", "0:2:1"}) {
    SCOPED_TRACE(stored);
    game.reset();
    // Written while no scene exists, since the stored streak is read at start-up.
    engine::PlayerPrefs::SetString(AppController::kLosingStreakKey, stored);
    Start();
    EXPECT_EQ(Core().LosingStreak(), 0);
  }
}

// One row: the best score already stored, the score of the run, how the run ends and the best
// expected afterwards. In {5, 6, false, 6} a lost run of 6 points beats the stored 5, so a defeat
// counts as much as a win.
struct BestScoreCase {
  int64_t storedBest;
  int64_t score;
  bool won;
  int64_t bestAfter;
};

class BestScoreTest : public AppControllerTest, public ::testing::WithParamInterface<BestScoreCase> {};

TEST_P(BestScoreTest, OnlyAStrictlyGreaterScoreIsANewBest) {
  const BestScoreCase& c = GetParam();
  Start();
  Inventory().SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, c.storedBest);
  int bestEvents = 0;
  std::string fileAtBest;
  App().onBestScoreChanged.Add([&] {
    ++bestEvents;
    fileAtBest = ReadFile(kSaveFile);
  });
  App().Go();
  ScoreRun(c.score);
  (c.won ? Core().onGameWon : Core().onGameOver).Invoke();
  EXPECT_EQ(App().GetBestScore(), c.bestAfter);
  // The expected number of events follows from the row: 5 to 6 is a change and gives one event,
  // while an equal or lower score gives none.
  const bool changed = c.bestAfter != c.storedBest;
  EXPECT_EQ(bestEvents, changed ? 1 : 0);
  if (changed) {
    // Type 10 is the key of the best score. The text was taken inside the event, so finding the
    // key there shows that the save comes before the announcement.
    EXPECT_THAT(fileAtBest, HasSubstr(R"({"type":10,"id":""})"));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BestScoreTest,
                         ::testing::Values(BestScoreCase{0, 0, true, 0}, BestScoreCase{5, 5, false, 5},
                                           BestScoreCase{5, 4, true, 5}, BestScoreCase{5, 6, false, 6},
                                           BestScoreCase{5, 6, true, 6}));

// ---- Debug actions ---------------------------------------------------------------------

TEST_F(AppControllerTest, DebugCoinsAndNextLevelSaveAndAnnounceEachChange) {
  Start();
  RecordAppEvents();
  App().DebugRich();
  App().DebugRich();
  // Each call adds 100000 to what is there; it doesn't set a fixed amount.
  EXPECT_EQ(App().GetCurrencies(), 200000);
  EXPECT_THAT(ReadFile(kSaveFile), HasSubstr(R"("values":[200000])"));
  App().DebugPoor();
  EXPECT_EQ(App().GetCurrencies(), 0);
  EXPECT_THAT(ReadFile(kSaveFile), HasSubstr(R"("values":[0])"));
  EXPECT_THAT(events, ElementsAre("currencies", "currencies", "currencies"));

  events.clear();
  App().DebugNextLevel();
  EXPECT_THAT(events, ElementsAre("level", "exited", "warmup"));
  EXPECT_EQ(Core().CurrentLevelIdx(), 1);
  // The coin entry stays with the value 0 after DebugPoor, and the level is appended behind it,
  // hence 0 and then 1.
  EXPECT_THAT(ReadFile(kSaveFile), HasSubstr(R"("values":[0,1])"));
}

// ---- Data reset and cohorts ------------------------------------------------------------

TEST_F(AppControllerTest, ResetDataClearsTheCohortWipesPrefsAndSavesFreshDataBeforeItsEvents) {
  Start();
  App().SetPlayerCohort("NoInterstitials");
  // A key that has nothing to do with the cohort, to show that the whole preferences are wiped.
  engine::PlayerPrefs::SetString("other", "kept until the reset");
  App().DebugRich();
  App().DebugNextLevel();
  Inventory().SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, 12);
  App().Go();
  game->Settings().SetVibrationsEnabled(false);  // applied earlier; the reset switches it back

  RecordAppEvents();
  bool prefsWipedFirst = false;
  std::string fileAtFirstEvent;
  // The currencies event is the first of the five the reset raises and is raised once, so what is
  // seen here is the state before any listener hears of the reset.
  App().onCurrenciesChanged.Add([&] {
    prefsWipedFirst = !engine::PlayerPrefs::HasKey("other") &&
                      !engine::PlayerPrefs::HasKey(Varn::GorselAdapter::CURRENT_COHORT_SAVE_KEY);
    fileAtFirstEvent = ReadFile(kSaveFile);
  });
  App().ResetData();

  EXPECT_THAT(events, ElementsAre("currencies", "level", "cohort", "exited", "warmup"));
  EXPECT_TRUE(prefsWipedFirst);
  EXPECT_EQ(fileAtFirstEvent, kFreshSave);
  EXPECT_EQ(App().GetPlayerLevel(), 0);
  EXPECT_EQ(App().GetCurrencies(), 0);
  EXPECT_EQ(App().GetBestScore(), 0);
  EXPECT_EQ(Core().CurrentLevelIdx(), 0);
  EXPECT_EQ(State(), "GS_WARMUP");
  EXPECT_TRUE(toolkit::VibrationManager::Enabled)
      << "the stored default is what is felt, as the switch shows";

  // The cohort was forgotten in memory too: the next question draws a new one.
  engine::LogCapture log;
  game->Bridge().GetPlayerCohort();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Saved cohort was : "));
}

TEST_F(AppControllerTest, SetPlayerCohortStoresItForgetsFeatureAnswersAndRebuildsTheLevel) {
  Start();
  // Set on the cohort provider directly, before the events are recorded, to give the test a known
  // starting cohort.
  game->Cohorts().SetPlayerCohort("Control");
  toolkit::ABFeaturesController& features = game->Features();
  // Asked once under the first cohort, so that there is an answer to forget. If the features
  // controller kept it, the same question after the change would still give true.
  EXPECT_TRUE(features.IsFeatureActive(toolkit::ABFeatures::Ads_Interstitials));
  App().Go();
  RecordAppEvents();

  App().SetPlayerCohort("NoInterstitials");
  EXPECT_EQ(engine::PlayerPrefs::GetString(Varn::GorselAdapter::CURRENT_COHORT_SAVE_KEY), "NoInterstitials");
  EXPECT_FALSE(features.IsFeatureActive(toolkit::ABFeatures::Ads_Interstitials));
  // No "started" at the end: the running race is dropped and the player is back behind the menu.
  EXPECT_THAT(events, ElementsAre("cohort", "exited", "warmup"));
  EXPECT_EQ(State(), "GS_WARMUP");
}

// ---- Per frame ---------------------------------------------------------------------------

TEST_F(AppControllerTest, NeedRestartRestartsTheLevelOnTheNextFrameExactlyOnce) {
  Start();
  RecordAppEvents();
  // Setting the flag does nothing by itself; the app acts on it in its next frame, with a quit
  // followed by a go.
  App().needRestart = true;
  EXPECT_TRUE(events.empty());
  Frame();
  EXPECT_THAT(events, ElementsAre("exited", "warmup", "started"));
  EXPECT_FALSE(App().needRestart);
  EXPECT_EQ(State(), "GS_STARTED");
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_THAT(events, ElementsAre("exited", "warmup", "started"));
}

TEST_F(AppControllerTest, ASectionTestRestartsOnTheNextFrameWithALevelOfThatSectionAlone) {
  Start();
  Section* section = game->Race().Data().FindSection("maze");
  ASSERT_NE(section, nullptr);
  // The second argument is how many times the section is repeated in the level.
  Section::TestSection(*section, 2);
  EXPECT_EQ(State(), "GS_WARMUP") << "nothing happens before the app's next frame";
  Frame();
  EXPECT_EQ(State(), "GS_STARTED");
  // The level is the tested section, as many times as asked.
  const auto tested = [&](size_t count) {
    const SectionList& level = Core().CurrentLevelPrefabs();
    return level.size() == count &&
           std::all_of(level.begin(), level.end(),
                       [&](const engine::Ref<Section>& s) { return s.Get() == section; });
  };
  EXPECT_TRUE(tested(2));
  EXPECT_TRUE(Core().debugForcedLevel.empty()) << "the forced list is used once";

  // The same request with the section used once.
  section->Test();
  Frame();
  EXPECT_TRUE(tested(1));
}

#ifdef TILERUSH_DEVELOPMENT
TEST_F(AppControllerTest, DevelopmentKeysRestartQuitAndSkipALevel) {
  Start();
  RecordAppEvents();
  engine::Input& input = game->Race().Input();
  // The key is down for one frame and up for the next, so that each call is a new press. The
  // events checked after a call cover both frames, which means the release triggers nothing.
  const auto press = [&](engine::Key key) {
    input.KeyDown(key);
    Frame();
    input.KeyUp(key);
    Frame();
  };
  press(engine::Key::R);
  EXPECT_THAT(events, ElementsAre("exited", "warmup", "started"));
  EXPECT_EQ(State(), "GS_STARTED");

  events.clear();
  press(engine::Key::Q);
  EXPECT_THAT(events, ElementsAre("exited", "warmup"));
  EXPECT_EQ(State(), "GS_WARMUP");

  events.clear();
  press(engine::Key::U);
  // The same sequence as DebugNextLevel: the new level is announced first, then the race is left
  // and rebuilt.
  EXPECT_THAT(events, ElementsAre("level", "exited", "warmup"));
  EXPECT_EQ(Core().CurrentLevelIdx(), 1);
  EXPECT_EQ(App().GetPlayerLevel(), 1);
}
#endif

// ---- The level loop, headless ------------------------------------------------------------

TEST_F(AppControllerTest, TheAutoplayDriverPlaysWinsAndRetriesLossesThroughTheApp) {
  Start(/*autoplay=*/true);
  const AutoplayDriver& driver = *game->Autoplay();
  // The bot plays every other attempt; left alone, the player loses to the AI.
  AutoplayBot bot(game->Scene(), Core(), 99);
  struct Build {
    int64_t level;
    int32_t seed;
  };
  // Starts with the level Start() has already prepared, whose warmup came before the handler below
  // was added. From there on builds[k] is the level of attempt k and builds[k + 1] the one
  // prepared after it.
  std::vector<Build> builds{{Core().CurrentLevelIdx(), Core().CurrentSeed()}};
  std::string outcomes;  // 'W' or 'L' per attempt
  Core().onWarmup.Add([&] { builds.push_back({Core().CurrentLevelIdx(), Core().CurrentSeed()}); });
  Core().onGameWon.Add([&] { outcomes += 'W'; });
  Core().onGameOver.Add([&] { outcomes += 'L'; });
  const auto count = [&](char c) {
    return static_cast<int64_t>(std::count(outcomes.begin(), outcomes.end(), c));
  };

  // Runs until there are at least one win, one loss and three attempts. The limit of 4 * 60 * 600
  // = 144000 frames, 40 minutes of game time, keeps a loop that never gets there from hanging; the
  // assertions after it then fail.
  for (int frame = 0; frame < 4 * 60 * 600 && (count('W') < 1 || count('L') < 1 || outcomes.size() < 3);
       ++frame) {
    // Plays() is odd during the first, third and fifth attempts, so the bot steers in those and
    // the player stands idle in the others.
    if (driver.Plays() % 2 == 1) bot.Tick();
    Frame();
  }
  ASSERT_GE(count('W'), 1) << outcomes;
  ASSERT_GE(count('L'), 1) << outcomes;
  // The last screen leads back to the menu (the victory screen after its collect wait).
  for (int frame = 0; frame < 120 && driver.Plays() <= static_cast<int64_t>(outcomes.size()); ++frame)
    Frame();
  EXPECT_EQ(driver.Victories(), count('W'));
  EXPECT_EQ(driver.Retries(), count('L'));
  // Outcomes of "WLW", for example, mean two victories, one retry and four plays, the last being
  // the press on the level rebuilt after the third attempt.
  EXPECT_EQ(driver.Plays(), static_cast<int64_t>(outcomes.size()) + 1)
      << "play pressed on every rebuilt level";
  EXPECT_EQ(App().GetPlayerLevel(), count('W'));
  ASSERT_EQ(builds.size(), outcomes.size() + 1);
  int64_t wins = 0;
  // With "WLW" the levels built are 0, 1, 1 and 2: the index equals the wins so far, and the two
  // builds around the loss share a seed.
  for (size_t k = 0; k < outcomes.size(); ++k) {
    wins += outcomes[k] == 'W' ? 1 : 0;
    EXPECT_EQ(builds[k + 1].level, wins) << "attempt " << k + 1 << " of " << outcomes;
    if (outcomes[k] == 'L') {
      EXPECT_EQ(builds[k + 1].seed, builds[k].seed) << "a retry replays the same level";
    }
  }
  EXPECT_EQ(State(), "GS_STARTED");
  EXPECT_THAT(ReadFile(kSaveFile), HasSubstr(R"({"type":0,"id":""})")) << "the coins were paid";
}

class RaceRunnerTest : public testing::DataFolderTest {
 protected:
  static RaceRunnerOptions Options(int64_t levels) {
    RaceRunnerOptions options;
    options.levels = levels;
    options.seed = 21;
    return options;
  }
};

TEST_F(RaceRunnerTest, TheSameSeedGivesTheSameReportAndTheRunnerKeepsItsOwnSave) {
  RaceRunner first(Options(3));
  const auto a = first.Run();
  RaceRunner second(Options(3));
  // Runs in the same folder after the first one. Its levels must count from 0 again, so progress
  // saved by the first runner must not carry over.
  const auto b = second.Run();
  EXPECT_EQ(RaceRunner::ReportJson(21, a, first.Summary()).dump(),
            RaceRunner::ReportJson(21, b, second.Summary()).dump());

  const RaceSummary& summary = second.Summary();
  EXPECT_EQ(summary.played, 3);
  // A win moves on by one level and a loss stays: won, lost, won gives the levels 0, 1, 1 and a
  // next level of 2.
  EXPECT_EQ(summary.nextLevel, summary.won);
  int64_t expectedLevel = 0;
  for (const LevelReport& level : b) {
    EXPECT_EQ(level.levelIndex, expectedLevel);
    if (level.player == "won") ++expectedLevel;
  }
  // The level index, wherever the inventory lists it (a scored run keeps a best score too).
  const nlohmann::json saved = nlohmann::json::parse(ReadFile(Options(1).saveFile));
  const nlohmann::json& keys = saved.at("inventory").at("keys");
  std::optional<int64_t> level;
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i].at("type") == static_cast<int>(SavedDataTUCategory::PLAYER_LEVEL))
      level = saved.at("inventory").at("values").at(i).get<int64_t>();
  // An optional without a value equals no number, so a missing level entry fails here and isn't
  // taken for 0.
  EXPECT_EQ(level, summary.won);
  EXPECT_FALSE(std::filesystem::exists(PathOf(kSaveFile))) << "the player's own save is not touched";
}

TEST_F(RaceRunnerTest, ABalanceRunOnSeveralThreadsGivesWhatOneThreadGives) {
  // Each skill and seed races in a scene of its own on its own thread; the levels come
  // back in the same order and with the same outcomes as on one thread.
  BalanceOptions options;
  options.levels = 3;
  options.seeds = 2;
  options.seed = 21;
  options.skills = {"novice", "expert"};
  const auto text = [](const std::vector<LevelReport>& levels) {
    // Only the levels are compared, so an empty summary is filled in for both runs.
    return RaceRunner::ReportJson(21, levels, RaceSummary{}).dump();
  };
  options.threads = 1;
  const std::string one = text(BalanceReport::Run(options));
  options.threads = 4;
  const std::vector<LevelReport> four = BalanceReport::Run(options);
  EXPECT_EQ(text(four), one);
  // 2 skills with 2 seeds of 3 levels each. The four pairs of skill and seed are also why four
  // threads are asked for.
  ASSERT_EQ(four.size(), 12u);
  // The results stand in the order the skills were given, whichever thread finishes first.
  EXPECT_EQ(four.front().skill, "novice");
  EXPECT_EQ(four.back().skill, "expert");
  EXPECT_FALSE(std::filesystem::exists(PathOf(kSaveFile))) << "the player's own save is not touched";
}

TEST_F(RaceRunnerTest, EachSkillPlaysTheSameWayForTheSameSeedAndIsReportedPerLevel) {
  // An unknown name gives no value. The dereference below is sound because its names come from
  // SkillNames() itself.
  EXPECT_FALSE(AutoplaySettings::ForSkill("pro").has_value());
  std::vector<std::string> runs;
  for (const std::string& skill : AutoplaySettings::SkillNames()) {
    RaceRunnerOptions options = Options(3);
    options.bot = *AutoplaySettings::ForSkill(skill);
    options.advanceAfterLoss = true;  // as the balance report plays
    options.startLevel = 40;          // hard levels: some are lost
    // Two runners with equal options, each built anew, so their reports must be the same text.
    std::string twice[2];
    for (std::string& text : twice) {
      RaceRunner runner(options);
      const auto levels = runner.Run();
      ASSERT_EQ(levels.size(), 3u);
      for (size_t i = 0; i < levels.size(); ++i) {
        // With advanceAfterLoss the three levels are 40, 41 and 42 whatever the results; without
        // it a loss would repeat an index.
        EXPECT_EQ(levels[i].levelIndex, 40 + static_cast<int64_t>(i)) << "a lost level moves on too";
        EXPECT_EQ(levels[i].skill, skill);
      }
      text = RaceRunner::ReportJson(21, levels, runner.Summary()).dump();
    }
    EXPECT_EQ(twice[0], twice[1]) << skill;
    runs.push_back(twice[0]);
  }
  // The reports are in the order of SkillNames(), so this relies on the novice being first and the
  // expert third.
  EXPECT_NE(runs[0], runs[2]) << "a novice and an expert do not play alike";
}

}  // namespace
}  // namespace tilerush
