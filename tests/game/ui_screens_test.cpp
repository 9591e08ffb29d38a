// The game's screens in the whole scene, driven through their buttons as a player
// would tap them (ScreenTapper: a press and a release through the UI event system).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/app_controller.h"
#include "app/app_settings.h"
#include "arena/win_zone.h"
#include "base/core_def.h"
#include "bridge/gorsel_adapter.h"
#include "characters/character.h"
#include "characters/player.h"
#include "content/game_data.h"
#include "core/core_controller.h"
#include "core/score_controller.h"
#include "platform/animation/animator.h"
#include "platform/device/system_language.h"
#include "platform/host/stop_signals.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/scene/transform.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "saved_data_test_support.h"
#include "scenes/app_scene.h"
#include "scenes/autoplay/screen_tapper.h"
#include "toolkit/ads/ui_fake_video_ad.h"
#include "toolkit/localization/localization_manager.h"
#include "toolkit/ui/ui_incrementable_gauge.h"
#include "toolkit/vibration/vibration_manager.h"
#include "ui/ui_core_game.h"
#include "ui/ui_game_over.h"
#include "ui/ui_level_sections_progression.h"
#include "ui/ui_main_menu.h"
#include "ui/ui_root_controller.h"

namespace tilerush {
namespace {

// Sixty frames make one second, which is how the frame counts below turn into times: 150 frames
// are 2.5 s, 300 are 5 s.
constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kSaveFile = "saved_data.json";

class ScreensTest : public testing::DataFolderTest {
 protected:
  // The vibration switch is static and outlives the game, and the settings tests turn it off. The
  // game is destroyed first, then the switch goes back on for the next test.
  ~ScreensTest() override {
    game.reset();
    toolkit::VibrationManager::Enabled = true;
  }

  /// The game at its first frame; the player in the control cohort (every ad feature on).
  void Start(bool fakeAds = false) {
    // Written before the scene is built, so the cohort is already in place when the game starts.
    // Start may run several times in one test; each call replaces the game and the tapper. Its
    // ASSERT returns from Start alone, not from the test that called it.
    engine::PlayerPrefs::SetString(Varn::GorselAdapter::CURRENT_COHORT_SAVE_KEY, "Control");
    AppSceneOptions options;
    options.race.coreSeed = 7;
    options.fakeAds = fakeAds;
    game = std::make_unique<AppScene>(options);
    // The tapper is tied to the scene it is built with, so a new game needs a new one.
    tapper = std::make_unique<ScreenTapper>(game->Scene());
    Frames(1);
    ASSERT_NE(game->UIRoot(), nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) game->Scene().RunFrame(kFrame);
  }
  engine::GameObject* Find(const std::string& path) const {
    engine::Transform* t = game->UIRoot()->GetTransform().Find(path);
    return t != nullptr ? &t->GetGameObject() : nullptr;
  }
  // False both for a hidden object and for a path that does not exist. A check that something is
  // hidden therefore says more when the same path is also seen showing.
  bool Shows(const std::string& path) const {
    const engine::GameObject* o = Find(path);
    return o != nullptr && o->ActiveInHierarchy();
  }
  /// A finger's tap on the button at `path` under the UI root; false when nothing took it.
  bool Tap(const std::string& path) {
    // CanTap is asked first, and the object is dereferenced only once it has agreed.
    engine::GameObject* o = Find(path);
    return ScreenTapper::CanTap(o) && tapper->Tap(*o);
  }
  // The fake ad's view is reached through its own pointer rather than by a path under the UI root.
  bool TapAd(toolkit::UIFakeVideoAd* view) {
    return ScreenTapper::CanTap(view->finishButton.Get()) && tapper->Tap(*view->finishButton);
  }
  // Looked up afresh at each call, so it follows the current game when a test starts another one.
  const UIRootController& Root() const { return *game->UIRoot()->GetComponent<UIRootController>(); }
  std::string State() const { return game->Core().CurrentStateName(); }
  float TimeScale() const { return game->Scene().Time().TimeScale(); }
  // The key is held for one frame and released for another, so each press moves the scene on by
  // two frames.
  void PressBack() {
    engine::Input& input = game->Race().Input();
    input.KeyDown(engine::Key::Escape);
    Frames(1);
    input.KeyUp(engine::Key::Escape);
    Frames(1);
  }

  std::unique_ptr<AppScene> game;
  std::unique_ptr<ScreenTapper> tapper;
};

// The offer's timeline in frames: 190 pass the three-second interstitial, then 150 + 149 + 1 = 300
// make up the five seconds of the offer. The checks sit on both sides of that last frame.
TEST_F(ScreensTest, TheReviveOfferCountsDownFiveSecondsOnTheRealClockWhileTheGameIsPaused) {
  Start(/*fakeAds=*/true);
  ASSERT_EQ(game->Core().def->maxReviveDuration, 5.0f);
  ASSERT_TRUE(Tap("MainMenu/MainMenu/Play"));
  Frames(1);
  game->Core().CurrentPlayer()->character->LoseLevel();
  ASSERT_TRUE(Root().gameOver->IsShown());
  EXPECT_FALSE(Shows("GameOver/GameOver/Revive")) << "nothing offered during the interstitial";
  EXPECT_FALSE(Shows("GameOver/GameOver/Retry"));
  Frames(190);
  ASSERT_TRUE(TapAd(game->FakeInterstitial()));
  ASSERT_TRUE(Shows("GameOver/GameOver/Revive"));
  const toolkit::UIIncrementableGauge& gauge = *Root().gameOver->respawnGauge;
  EXPECT_EQ(gauge.CurrentValue(), 1.0f) << "the offer opens full";
  EXPECT_FALSE(ScreenTapper::CanTap(Find("GameOver/GameOver/Revive/NoThanks")))
      << "the decline waits a moment before it can be tapped";

  // Stopped by hand, so that from here a countdown running on game time would not move at all.
  game->Scene().Time().SetTimeScale(0.0f);
  Frames(150);  // 2.5 s of real time
  // Half of the five seconds is gone: 1 - 2.5 / 5 = 0.5. The tolerance absorbs the rounding of 150
  // added frame times.
  EXPECT_NEAR(gauge.TargetValue(), 0.5f, 1e-3f);
  EXPECT_TRUE(ScreenTapper::CanTap(Find("GameOver/GameOver/Revive/NoThanks")))
      << "revealed on the real clock, the game paused";
  Frames(149);
  // 299 frames are about 4.98 s, one frame short of the end.
  EXPECT_TRUE(Shows("GameOver/GameOver/Revive")) << "just before 5 s";
  Frames(1);
  EXPECT_FALSE(Shows("GameOver/GameOver/Revive"));
  EXPECT_TRUE(Shows("GameOver/GameOver/Retry")) << "at 5 s the retry replaces the offer";
}

TEST_F(ScreensTest, ThePipRowOfThreeSectionsAtLevelIndexFourFollowsTheSections) {
  Start();
  SavedDataInventory& inventory = game->SavedData().SavedData().inventory;
  inventory.SetCount(SavedDataTUType::LEVEL_IDX, 4);
  Section* section = game->Race().Data().FindSection("meadow");
  ASSERT_NE(section, nullptr);
  // The same section three times gives a level of known length whatever the level index would
  // choose. It is set before Quit, whose return to the warmup takes it up, as the count of three
  // below confirms.
  game->Core().debugForcedLevel = {section, section, section};
  game->App().Quit();
  Frames(1);
  ASSERT_EQ(game->Core().CurrentLevelPrefabs().size(), 3u);
  ASSERT_TRUE(Tap("MainMenu/MainMenu/Play"));
  Frames(1);
  ASSERT_TRUE(Root().coreGame->IsShown());

  const UILevelSectionsProgression& pips = *Root().coreGame->sectionsProgression;
  // Labels count from one while the index counts from zero: index 4 reads 5 on the starting pip,
  // and the last pip names the level after it, 6.
  EXPECT_EQ(pips.startSection->levelTxt->Text(), "5");
  EXPECT_TRUE(pips.startSection->anim->GetBool("Complete"));
  ASSERT_EQ(pips.sections.size(), 3u);
  EXPECT_FALSE(pips.sections[0]->levelCont->ActiveSelf()) << "only the last pip carries a number";
  EXPECT_TRUE(pips.sections[2]->levelCont->ActiveSelf());
  EXPECT_EQ(pips.sections[2]->levelTxt->Text(), "6");
  // Two characters for each pip: C when it is current, X when it is complete, a dash for whichever
  // is not. Three pips make six characters, so "-XC---" is a complete pip, a current one and an
  // untouched one.
  const auto pip = [&](size_t i) {
    const engine::Animator& a = *pips.sections[i]->anim;
    return std::string(a.GetBool("Current") ? "C" : "-") + (a.GetBool("Complete") ? "X" : "-");
  };
  EXPECT_EQ(pip(0) + pip(1) + pip(2), "C-----");

  game->Core().EndSection();
  // The ending's length turned into frames, plus five to spare, since the cast drops fractions: an
  // ending of 2 s would give 120 + 5.
  Frames(static_cast<int>(game->Core().def->sectionEndingDuration / kFrame) + 5);
  ASSERT_EQ(game->Core().CurrentSectionIndex(), 1);
  EXPECT_EQ(pip(0) + pip(1) + pip(2), "-XC---") << "changed: the new section is current";
  // Raised by hand to see the pips' answer alone: the second pip gains its X and stays current,
  // because the section index has not moved.
  game->Core().onSectionCompleted.Invoke();
  EXPECT_EQ(pip(0) + pip(1) + pip(2), "-XCX--") << "completed: the current one is complete too";
}

TEST_F(ScreensTest, TheQuitPopupFreezesTheRaceAndEitherAnswerRestoresTheTime) {
  Start();
  ASSERT_TRUE(Tap("MainMenu/MainMenu/Play"));
  Frames(1);
  const int64_t level = game->Core().CurrentLevelIdx();
  const int32_t seed = game->Core().CurrentSeed();
  int warmups = 0;
  // Added once the race is running, so the warmup that came before it is not counted. The count of
  // 1 at the end then belongs to the confirmed quit, and the two cancelled ones added nothing.
  game->Core().onWarmup.Add([&] { ++warmups; });

  // Cancelled by the back key: the race goes on.
  ASSERT_TRUE(Tap("Race/Race/Quit"));
  EXPECT_EQ(TimeScale(), 0.0f);
  EXPECT_TRUE(Shows("Race/Race/QuitPopup/Panel/Keep"));
  PressBack();
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_EQ(State(), "GS_STARTED");
  EXPECT_TRUE(Root().coreGame->IsShown()) << "the race screen, which refuses back, stays";
  EXPECT_FALSE(Root().coreGame->quitConfirmPopup->IsShown());

  // Cancelled by its button, then confirmed: the menu, and the same level warmed up again.
  Frames(20);
  ASSERT_TRUE(Tap("Race/Race/Quit"));
  ASSERT_TRUE(Tap("Race/Race/QuitPopup/Panel/Keep"));
  EXPECT_EQ(TimeScale(), 1.0f);
  Frames(20);
  ASSERT_TRUE(Tap("Race/Race/Quit"));
  ASSERT_TRUE(Tap("Race/Race/QuitPopup/Panel/Quit"));
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_EQ(warmups, 1);
  EXPECT_EQ(State(), "GS_WARMUP");
  EXPECT_EQ(game->Core().CurrentLevelIdx(), level);
  // Same level and same seed: quitting gives the player the identical race again, not a newly
  // drawn one.
  EXPECT_EQ(game->Core().CurrentSeed(), seed);
  EXPECT_TRUE(Root().mainMenu->IsShown());
  EXPECT_FALSE(Root().coreGame->IsShown());
  Frames(30);
  EXPECT_TRUE(Tap("MainMenu/MainMenu/Play")) << "and the menu starts it again";
}

TEST_F(ScreensTest, AFreshInstallIsPlayedThroughItsButtonsToAWinAndBackToTheMenuWithTheSave) {
  Start();
  // With the default score definition the 40 points added below are the whole score, which is what
  // lets the saved numbers be compared exactly.
  game->Core().def->score = ScoreDef{};  // the race scores nothing by itself here
  bool won = false;
  game->Core().onGameWon.Add([&] { won = true; });
  // A first attempt lost and retried from the game-over screen, then a win.
  ASSERT_TRUE(Tap("MainMenu/MainMenu/Play"));
  Frames(1);
  game->Core().CurrentPlayer()->character->LoseLevel();
  Frames(1);
  ASSERT_TRUE(Tap("GameOver/GameOver/Retry")) << "no rewarded video without an ad network: retry at once";
  Frames(2);
  ASSERT_TRUE(Tap("MainMenu/MainMenu/Play"));
  Frames(1);
  WinZone* finish = game->Scene().FindObjectOfType<WinZone>();
  ASSERT_NE(finish, nullptr);
  game->Core().scoreController->IncScore(40, nullptr);
  game->Core().CurrentPlayer()->character->WinLevel(*finish);
  // The win takes a while to be announced. The wait ends as soon as it is, and gives up after 1200
  // frames (20 s), so a win that never comes fails the next line instead of hanging the test.
  for (int frame = 0; frame < 60 * 20 && !won; ++frame) Frames(1);
  ASSERT_TRUE(won);
  // The same kind of bounded wait, here 600 frames or 10 s, for the collect button to appear.
  for (int frame = 0; frame < 600 && !Shows("Victory/Victory/Collect"); ++frame) Frames(1);
  ASSERT_TRUE(Tap("Victory/Victory/Collect"));
  Frames(120);  // the coins fly to the counter, then the screen leaves
  EXPECT_TRUE(Root().mainMenu->IsShown());
  EXPECT_EQ(State(), "GS_WARMUP");
  EXPECT_EQ(game->Core().CurrentLevelIdx(), 1);
  // Compared as exact text, so the order of the entries and any additional field matter too. The
  // single gain of 40 shows up under two keys, and the lost first attempt leaves no trace.
  EXPECT_EQ(ReadFile(kSaveFile),
            R"({"inventory":{"keys":[{"type":11,"id":""},{"type":10,"id":""},{"type":0,"id":""}],)"
            R"("values":[1,40,40]},"vibrationEnabled":true,"audioEnabled":false})");
}

/// The fake-ads game, in a race the player has just lost, its interstitial watched:
/// the revive offer shows.
class ReviveOfferTest : public ScreensTest {
 protected:
  // Call it in place of Start, which it runs itself. The loss comes one frame into the race, and
  // 190 frames (about 3.2 s) then outlast the interstitial, whose finish button has to be tapped
  // before the offer shows.
  void LoseAndWatchTheInterstitial() {
    Start(/*fakeAds=*/true);
    ASSERT_TRUE(Tap("MainMenu/MainMenu/Play"));
    Frames(1);
    game->Core().CurrentPlayer()->character->LoseLevel();
    Frames(190);
    ASSERT_TRUE(TapAd(game->FakeInterstitial()));
    ASSERT_TRUE(Shows("GameOver/GameOver/Revive"));
  }
  Character& Rival() const { return *game->Core().Characters().at(1); }
  // Uses the same rival as Rival(), so a test can win with it and then look at it.
  void RivalWins() {
    WinZone* finish = game->Scene().FindObjectOfType<WinZone>();
    ASSERT_NE(finish, nullptr);
    Rival().WinLevel(*finish);
  }
  /// Tiles of every rival, in order.
  std::vector<int32_t> RivalTiles() const {
    // Empty references and the player are skipped. The order is that of the character list, so two
    // snapshots can be compared directly to tell whether a rival gained or lost a tile in between.
    std::vector<int32_t> tiles;
    for (const engine::Ref<Character>& c : game->Core().Characters())
      if (c && !c->isPlayer()) tiles.push_back(c->nbrTile());
    return tiles;
  }
};

TEST_F(ReviveOfferTest, ARivalWinningWithdrawsTheOfferAndNoVideoStartsForIt) {
  // Won between two frames: the offer gives way at the next one. Won in the frame
  // of the tap: the tap finds the offer gone and opens no video.
  for (const bool tapInTheSameFrame : {false, true}) {
    SCOPED_TRACE(tapInTheSameFrame ? "tapped as the rival won" : "a frame after the rival won");
    // Each pass builds its own game, since the win uses up the race.
    LoseAndWatchTheInterstitial();
    RivalWins();
    if (tapInTheSameFrame) {
      // No frame has run since the win, so the button still takes the tap; it is the answer to the
      // tap that must notice the race is over. In the other branch one frame has passed and the
      // button is no longer there to tap.
      ASSERT_TRUE(Tap("GameOver/GameOver/Revive/Button"));
    } else {
      Frames(1);
      EXPECT_FALSE(Tap("GameOver/GameOver/Revive/Button"));
    }
    EXPECT_FALSE(game->FakeRewardedVideo()->IsOpen()) << "no video for a revive that cannot be given";
    EXPECT_FALSE(Shows("GameOver/GameOver/Revive"));
    EXPECT_TRUE(Shows("GameOver/GameOver/Retry"));
    // The event log is searched as well, so a revive video that was requested but not opened would
    // also be noticed.
    EXPECT_EQ(ReadFile("sdk_events.jsonl").find("\"placement\":\"Revive\""), std::string::npos);
    // The game goes before its event file does, and the second pass then starts without lines left
    // by the first.
    game.reset();
    std::filesystem::remove(folder.Path() / "sdk_events.jsonl");
  }
}

TEST_F(ReviveOfferTest, AWatchedReviveVideoGoesBackToTheRaceWhichWaitedWhileItPlayed) {
  LoseAndWatchTheInterstitial();
  ASSERT_TRUE(Tap("GameOver/GameOver/Revive/Button"));
  EXPECT_FALSE(Tap("GameOver/GameOver/Revive/Button")) << "the video's view covers the screen";
  ASSERT_TRUE(game->FakeRewardedVideo()->IsOpen());
  // Three snapshots taken as the video opens. They are compared exactly afterwards, not within a
  // tolerance, because a stopped race must not move even slightly.
  const double gameTime = game->Scene().Time().GameTime();
  const std::vector<int32_t> tiles = RivalTiles();
  const engine::Vector3 rivalAt = Rival().GetTransform().Position();
  Frames(310);  // longer than the offer's five seconds
  EXPECT_EQ(TimeScale(), 0.0f);
  EXPECT_EQ(game->Scene().Time().GameTime(), gameTime);
  EXPECT_EQ(RivalTiles(), tiles) << "no rival took a tile behind the video";
  EXPECT_EQ(Rival().GetTransform().Position(), rivalAt);
  ASSERT_TRUE(TapAd(game->FakeRewardedVideo()));
  Frames(1);
  EXPECT_EQ(TimeScale(), 1.0f) << "the race goes on with the revive";
  EXPECT_EQ(State(), "GS_STARTED");
  EXPECT_TRUE(Root().coreGame->IsShown());
  EXPECT_FALSE(Root().gameOver->IsShown());
  // The revive has been spent. The next test checks the opposite: a revive that was not given is
  // still available.
  EXPECT_FALSE(game->Core().CanRevive());
}

TEST_F(ReviveOfferTest, AGameOverScreenDestroyedDuringTheReviveVideoRevivesNothingWhenItEnds) {
  LoseAndWatchTheInterstitial();
  ASSERT_TRUE(Tap("GameOver/GameOver/Revive/Button"));
  ASSERT_TRUE(game->FakeRewardedVideo()->IsOpen());
  // The screen that asked for the video is gone before the video ends, so its end must cope with
  // having nobody left to answer. The state stays at game over and the race screen stays hidden.
  game->Scene().Destroy(*Root().gameOver);
  Frames(310);  // past the video's length
  ASSERT_TRUE(TapAd(game->FakeRewardedVideo()));
  Frames(1);
  EXPECT_EQ(State(), "GS_GAME_OVER");
  EXPECT_TRUE(game->Core().CanRevive()) << "the revive was not spent";
  EXPECT_FALSE(Root().coreGame->IsShown());
}

TEST_F(ReviveOfferTest, ALossDuringTheQuitsInterstitialNeitherRunsTheRaceNorTakesTheQuitOver) {
  // Started directly and not through the helper, because here the player must still be racing when
  // the quit is confirmed.
  Start(/*fakeAds=*/true);
  ASSERT_TRUE(Tap("MainMenu/MainMenu/Play"));
  Frames(60);
  ASSERT_TRUE(Tap("Race/Race/Quit"));
  ASSERT_TRUE(Tap("Race/Race/QuitPopup/Panel/Quit"));
  ASSERT_TRUE(game->FakeInterstitial()->IsOpen());
  // Taken after a second of racing and with the interstitial already open, so a later difference
  // could only come from rivals playing on behind it.
  const std::vector<int32_t> tiles = RivalTiles();
  Frames(150);  // 2.5 s of the interstitial
  EXPECT_EQ(RivalTiles(), tiles) << "the rivals stand still while the player waits to leave";
  EXPECT_EQ(TimeScale(), 0.0f);

  // Should the player lose all the same (here: told so), its screen asks for an
  // interstitial of its own while the quit's still plays: the quit keeps its answer.
  game->Core().CurrentPlayer()->character->LoseLevel();
  // Together with the 150 frames before the loss this makes 190, just over the three seconds. The
  // finish button tapped next therefore belongs to the quit's interstitial.
  Frames(40);  // the interstitial's three seconds
  ASSERT_TRUE(TapAd(game->FakeInterstitial()));
  Frames(2);
  EXPECT_TRUE(Root().mainMenu->IsShown()) << "the quit the player confirmed";
  EXPECT_FALSE(Root().gameOver->IsShown());
  EXPECT_EQ(State(), "GS_WARMUP");
  EXPECT_EQ(TimeScale(), 1.0f);
  // Neither view is open at the end: the lost race's own request did not leave a second ad waiting
  // over the menu.
  EXPECT_FALSE(game->FakeInterstitial()->IsOpen());
  EXPECT_FALSE(game->FakeRewardedVideo()->IsOpen());
}

// The back key is followed through three places: the menu, where it asks about leaving; the race,
// where it opens the pause popup; and that popup, which it closes again. The 20 frames around each
// press give a popup a third of a second to come or go.
TEST_F(ScreensTest, TheBackKeyPausesARaceAndAsksBeforeLeavingFromTheMenu) {
  Start();
  Frames(20);
  PressBack();
  Frames(20);
  EXPECT_TRUE(Shows("MainMenu/MainMenu/LeavePopup")) << "the menu asks whether to leave";
  EXPECT_FALSE(engine::StopRequested());
  ASSERT_TRUE(Tap("MainMenu/MainMenu/LeavePopup/Panel/Stay"));
  Frames(20);
  EXPECT_FALSE(Shows("MainMenu/MainMenu/LeavePopup"));

  // A tap anywhere on the field starts the level, not only the button.
  ASSERT_TRUE(tapper->Tap(*Find("MainMenu/MainMenu/Field")));
  Frames(20);
  EXPECT_EQ(State(), "GS_STARTED");
  PressBack();
  Frames(20);
  EXPECT_TRUE(Shows("Race/Race/QuitPopup")) << "the pause popup, as the pause button";
  EXPECT_FLOAT_EQ(TimeScale(), 0.0f);
  PressBack();
  Frames(20);
  EXPECT_FALSE(Shows("Race/Race/QuitPopup")) << "back again keeps playing";
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);

  // Back to the menu without the popup, to take the other answer this time: the first visit
  // stayed, this one leaves.
  game->App().Quit();
  Frames(20);
  PressBack();
  Frames(20);
  ASSERT_TRUE(Tap("MainMenu/MainMenu/LeavePopup/Panel/Leave"));
  EXPECT_TRUE(engine::StopRequested()) << "the game closes as a closed window does";
  // The stop request does not belong to this game object, so it would still stand for the tests
  // that follow, including the check above that none has been made.
  engine::ClearStopSignal();
}

TEST_F(ScreensTest, SettingsTogglesWriteTheSaveAndThePrivacyButtonStaysHiddenWhereItDoesNotApply) {
  Start();
  ASSERT_TRUE(Tap("MainMenu/MainMenu/SettingsButton"));
  const std::string panel = "MainMenu/MainMenu/Settings/Settings/Panel/";
  // Reads whether the green track's image is enabled, whereas the grey one below is judged by
  // whether its object is active. The two are switched by different means, so both are checked
  // after each change.
  const auto on = [&](const char* toggle) {
    return Find(panel + toggle + "/Switch/On")->GetComponent<engine::Image>()->Enabled();
  };
  // A switch shows its state twice: the green track while on, the grey one with the
  // knob at the left while off (the screen sets the toggles silently).
  const auto showsOff = [&](const char* toggle) { return Shows(panel + toggle + "/Switch/Off"); };
  EXPECT_TRUE(on("Vibration")) << "the saved setting: vibrations on";
  EXPECT_FALSE(on("Sound")) << "the saved setting: audio off";
  EXPECT_FALSE(showsOff("Vibration"));
  EXPECT_TRUE(showsOff("Sound"));
  EXPECT_FALSE(Shows(panel + "Privacy")) << "this build's bridge says the regulation does not apply";

  ASSERT_TRUE(Tap(panel + "Vibration/Switch"));
  ASSERT_TRUE(Tap(panel + "Sound/Switch"));
  EXPECT_FALSE(on("Vibration"));
  EXPECT_TRUE(on("Sound"));
  EXPECT_TRUE(showsOff("Vibration"));
  EXPECT_FALSE(showsOff("Sound"));
  // Nothing was played, so the inventory is empty and the two flags are the whole difference: each
  // is the reverse of the setting it started with.
  EXPECT_EQ(ReadFile(kSaveFile),
            R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":false,"audioEnabled":true})");
  PressBack();
  Frames(30);
  EXPECT_FALSE(Shows("MainMenu/MainMenu/Settings/Settings"));
  EXPECT_TRUE(Root().mainMenu->IsShown()) << "back closed the popup only";
}

TEST_F(ScreensTest, TheSettingsSwitchesFollowTheSettingsWhenTheyChangeElsewhere) {
  Start();
  ASSERT_TRUE(Tap("MainMenu/MainMenu/SettingsButton"));
  const std::string panel = "MainMenu/MainMenu/Settings/Settings/Panel/";
  const auto on = [&](const char* toggle) {
    return Find(panel + toggle + "/Switch/On")->GetComponent<engine::Image>()->Enabled();
  };
  // Goes to the settings directly and bypasses the switch, which must follow without being tapped.
  game->Settings().SetAudioEnabled(true);  // what the desktop's M key does
  EXPECT_TRUE(on("Sound"));
  // By now both settings differ from their defaults, sound on and vibration off, so the reset has
  // to move both switches and neither check can pass by standing still.
  ASSERT_TRUE(Tap(panel + "Vibration/Switch"));
  ASSERT_FALSE(toolkit::VibrationManager::Enabled);

  game->App().ResetData();  // the debug panel's reset: the stored defaults
  EXPECT_TRUE(on("Vibration"));
  EXPECT_FALSE(on("Sound"));
  EXPECT_TRUE(toolkit::VibrationManager::Enabled) << "what is felt follows the switch";
  EXPECT_FALSE(game->Settings().AudioEnabled());
}

// "YOU" over the player and the HUD's numbers in each shipped language, as a player of
// that language starts the game: the locale's word, and digits grouped its way.
TEST_F(ScreensTest, ThePlayersTitleAndTheHudsNumbersSpeakTheDevicesLanguage) {
  // A missing component or one without a text gives a readable placeholder, so the comparison
  // fails with a message instead of a crash.
  const auto text = [](const engine::Component* c) {
    const engine::Text* label = c != nullptr ? c->GetGameObject().GetComponent<engine::Text>() : nullptr;
    return label != nullptr ? label->text : std::string("(no label)");
  };
  // Five or six digits: grouped by thousands in every shipped language.
  const auto grouped = [](int64_t value, const std::string& separator) {
    const std::string digits = std::to_string(value);
    // Splits off the last three digits: 23456 with a comma becomes 23,456. It needs four to six
    // digits. Three would begin with the separator, fewer would make the unsigned subtraction
    // wrap, and seven would need a second separator.
    return digits.substr(0, digits.size() - 3) + separator + digits.substr(digits.size() - 3);
  };
  // This first game serves only to read the list of locales; each language then gets a game of its
  // own.
  Start();
  const auto locales = game->Localization().localesList;
  ASSERT_EQ(locales->locales.size(), 7u);
  game.reset();
  for (const auto& locale : locales->locales) {
    SCOPED_TRACE(locale->file);
    // Set before Start, because the locale is chosen from the device's language while the game
    // starts.
    engine::SetDeviceLanguageOverride(locale->language);
    Start();
    ASSERT_EQ(game->Localization().CurrentLocale()->language, locale->language);
    game->App().DebugRich();
    ASSERT_TRUE(Tap("MainMenu/MainMenu/Play"));
    Frames(1);
    game->Core().scoreController->IncScore(23456, nullptr);
    Frames(60);
    const std::string& sep = locale->numbers.groupSeparator;
    EXPECT_EQ(text(game->Core().CurrentPlayer()->character->title.Get()), locale->keys.at("hud_you"));
    EXPECT_EQ(text(Root().hud->uiCoins->coinsCounter.Get()), grouped(game->App().GetCurrencies(), sep));
    EXPECT_EQ(text(Root().coreGame->score.Get()), grouped(game->Core().scoreController->Score(), sep));
    game.reset();
  }
  // The override would otherwise carry the last language into the tests that follow.
  engine::SetDeviceLanguageOverride(engine::SystemLanguage::Unknown);
}

class BrokenLayoutTest : public ScreensTest {
 protected:
  // Runs before a game exists, on a copy in the test's own folder, so the shipped content is left
  // alone.
  BrokenLayoutTest() {
    // The starter content, with a race screen naming an operation nobody has.
    std::filesystem::copy(content::DefaultDataDir(), folder.Path() / "content",
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path race = folder.Path() / "content/layouts/race.json";
    std::ifstream in(race);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // Nine characters are the name with its two quotes, and the misspelling is just as long. Only
    // the first match is changed. Were the name absent from the layout, replace would throw and
    // the test would stop here.
    text.replace(text.find("\"TryQuit\""), 9, "\"TryQiut\"");
    // The unnamed stream closes at the end of this statement, so the whole file is on disk before
    // a game reads it.
    std::ofstream(race, std::ios::trunc) << text;
  }
};

TEST_F(BrokenLayoutTest, AnUnknownActionIsOneClearErrorAndTheRestOfTheScreensStillWork) {
  // Capturing begins before the scene is built, so that errors logged during its construction are
  // counted.
  engine::LogCapture log;
  // Start is not used here, as it has no way to point the game at the altered content folder.
  AppSceneOptions options;
  options.race.dataDir = folder.Path() / "content";
  options.race.coreSeed = 7;
  game = std::make_unique<AppScene>(options);
  tapper = std::make_unique<ScreenTapper>(game->Scene());
  Frames(1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "The screens' layout is faulty: layouts/race.json#/children/3/button/action: no "
                           "component on or above it has the operation \"TryQiut\""))
      << [&] {
           // Runs only when the check fails, and then lists each error that was logged in place of
           // the expected one.
           std::string all;
           for (const auto& e : log.Entries())
             if (e.level == engine::LogLevel::Error) all += e.message + "\n";
           return all;
         }();
  ASSERT_TRUE(Tap("MainMenu/MainMenu/Play"));
  Frames(1);
  EXPECT_EQ(State(), "GS_STARTED");
  EXPECT_TRUE(Root().coreGame->IsShown());
  EXPECT_TRUE(Tap("Race/Race/Quit")) << "the button is there";
  // With the proper layout this same tap freezes the time at 0; the unknown operation leaves the
  // race running.
  EXPECT_EQ(TimeScale(), 1.0f) << "and does nothing";
}

}  // namespace
}  // namespace tilerush
