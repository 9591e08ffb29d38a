// The victory screen in the whole game scene, built from the layout files: the
// payment, the best mark, the multiplier offer with the fake ads, and tap storms
// (collect twice, collect during the video, revive during its video), everything
// through the screens' buttons.

#include "ui/ui_victory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/app_controller.h"
#include "bridge/gorsel_adapter.h"
#include "characters/character.h"
#include "characters/player.h"
#include "core/core_controller.h"
#include "core/score_controller.h"
#include "platform/log/log.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "saved_data_test_support.h"
#include "scenes/app_scene.h"
#include "toolkit/ads/ui_fake_video_ad.h"
#include "toolkit/vibration/vibration_manager.h"
#include "ui/ui_coins.h"
#include "ui/ui_gauge_multiply.h"
#include "ui/ui_main_menu.h"

namespace tilerush {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kSaveFile = "saved_data.json";

class VictoryTest : public testing::DataFolderTest {
 protected:
  ~VictoryTest() override {
    // Destroys the game before the base class's data folder goes, then restores the static
    // vibration switch for the tests that follow.
    game.reset();
    toolkit::VibrationManager::Enabled = true;
  }

  /// The game at its first frame, the player in the control cohort (every feature on).
  void Start(bool fakeAds) {
    engine::PlayerPrefs::SetString(Varn::GorselAdapter::CURRENT_COHORT_SAVE_KEY, "Control");
    AppSceneOptions options;
    options.race.coreSeed = 7;
    options.fakeAds = fakeAds;
    game = std::make_unique<AppScene>(options);
    game->Core().def->score = ScoreDef{};  // the race scores nothing by itself here
    Frames(1);
    ASSERT_NE(game->UIRoot(), nullptr) << "the screens are built from the layouts";
    victory = game->UIRoot()->GetComponentInChildren<UIVictory>(true);
    ASSERT_NE(victory, nullptr);
    game->App().onGameExited.Add([this] { ++exits; });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) game->Scene().RunFrame(kFrame);
  }
  /// A race started from the menu and won with `score`: the victory screen opens.
  void Win(int64_t score) {
    game->App().Go();
    Frames(1);
    if (score != 0) game->Core().scoreController->IncScore(score, nullptr);
    game->Core().onGameWon.Invoke();
  }
  engine::GameObject& Part(const char* path) const {
    engine::Transform* t = victory->GetTransform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->GetGameObject();
  }
  bool Shows(const char* path) const { return Part(path).ActiveInHierarchy(); }
  void Tap(const char* path) const { Part(path).GetComponent<engine::Button>()->Click(); }
  static void Finish(toolkit::UIFakeVideoAd* view) {
    view->finishButton->GetComponent<engine::Button>()->Click();
  }
  bool MenuShown() const {
    const UIMainMenu* menu = game->UIRoot()->GetComponentInChildren<UIMainMenu>(true);
    return menu != nullptr && menu->GetGameObject().ActiveInHierarchy();
  }
  int64_t Coins() const { return game->App().GetCurrencies(); }
  /// Frames until the screen has left (its coins landed), at most 10 s.
  void UntilLeft(int exitsBefore) {
    for (int frame = 0; frame < 600 && exits == exitsBefore; ++frame) Frames(1);
  }

  std::unique_ptr<AppScene> game;
  UIVictory* victory = nullptr;
  int exits = 0;
};

TEST_F(VictoryTest, CollectTappedTwicePaysOnceLeavesOnceAfterItsDurationAndSavesEveryFigure) {
  Start(false);
  const int exitsBefore = exits;
  Win(120);
  EXPECT_TRUE(victory->GetGameObject().ActiveSelf());
  EXPECT_EQ(Part("Title").GetComponent<toolkit::UIIncrementableCounter>()->CurrentValue(), 1);
  EXPECT_TRUE(Shows("Panel/Best"));
  EXPECT_TRUE(Shows("Collect")) << "this build's interstitial completes at once";
  EXPECT_FALSE(Shows("Next"));
  EXPECT_FALSE(Shows("Multiplier")) << "no rewarded video without an ad network";
  Frames(90);
  EXPECT_EQ(Part("Panel/Score").GetComponent<toolkit::UIIncrementableCounter>()->CurrentValue(), 120);

  Tap("Collect");
  Tap("Collect");
  EXPECT_EQ(Coins(), 120);
  Frames(18);  // 0.3 s
  EXPECT_EQ(exits, exitsBefore) << "still on the screen";
  Frames(120);  // the coins' flights (below) and the collect's wait
  EXPECT_EQ(exits, exitsBefore + 1);
  EXPECT_TRUE(MenuShown());
  EXPECT_FALSE(victory->GetGameObject().ActiveSelf() && victory->IsShown());
  Frames(60);
  EXPECT_EQ(exits, exitsBefore + 1) << "left once";
  EXPECT_EQ(Coins(), 120);
  EXPECT_EQ(ReadFile(kSaveFile),
            R"({"inventory":{"keys":[{"type":11,"id":""},{"type":10,"id":""},{"type":0,"id":""}],)"
            R"("values":[1,120,120]},"vibrationEnabled":true,"audioEnabled":false})");
}

TEST_F(VictoryTest, EveryCoinOfThePaymentLandsWhileTheScreenIsStillUp) {
  Start(false);
  const UICoins* coins = victory->coinsDisplay.Get();
  ASSERT_NE(coins, nullptr) << "the root controller hands the HUD's coins to the screen";
  // At the leave: how many coins have yet to land, and how many are still on the HUD.
  int32_t inFlightAtExit = -1;
  int visibleAtExit = -1;
  game->App().onGameExited.Add([&] {
    inFlightAtExit = coins->CoinsInFlight();
    visibleAtExit = 0;
    const engine::Transform& popping = *coins->poppingCont;
    for (int i = 0; i < popping.ChildCount(); ++i) {
      const engine::GameObject& child = popping.GetChild(i)->GetGameObject();
      visibleAtExit += child.ActiveSelf() && child.GetComponent<toolkit::UIMoveToTarget>() != nullptr ? 1 : 0;
    }
  });
  Win(120);  // more coins than the HUD flies at once: its whole group
  const int exitsBefore = exits;
  const double tappedAt = game->Scene().Time().RealTime();
  Tap("Collect");
  EXPECT_EQ(coins->CoinsInFlight(), coins->maxPoppingCoins);
  double leftAt = 0.0;
  for (int frame = 0; frame < 600 && exits == exitsBefore; ++frame) {
    Frames(1);
    leftAt = game->Scene().Time().RealTime();
  }
  ASSERT_EQ(exits, exitsBefore + 1);
  EXPECT_EQ(inFlightAtExit, 0);
  EXPECT_EQ(visibleAtExit, 0) << "no coin is left to pop over the next level";
  // The group is spread over its duration, then the last coin makes its flight.
  EXPECT_GE(leftAt - tappedAt, coins->maxPoppingCoinGroupDuration);
  EXPECT_LT(leftAt - tappedAt, coins->maxPoppingCoinGroupDuration + 1.5) << "and the screen does not linger";
}

TEST_F(VictoryTest, AScoreOfZeroOnlyContinuesAtOnceAndTheBestMarkShowsFromAnEqualScoreUp) {
  Start(false);
  Win(0);
  EXPECT_FALSE(Shows("Collect"));
  ASSERT_TRUE(Shows("Next"));
  const int before = exits;
  Tap("Next");
  EXPECT_EQ(exits, before + 1) << "at once";
  EXPECT_EQ(Coins(), 0);

  struct Case {
    int64_t score;
    bool best;
  };
  game->App().DebugRich();  // the best score below is what the save holds before each race
  for (const Case& c : {Case{150, true}, Case{120, false}, Case{150, true}, Case{151, true}}) {
    SCOPED_TRACE(c.score);
    Win(c.score);
    EXPECT_EQ(Shows("Panel/Best"), c.best);
    const int exitsBefore = exits;
    Tap("Next");
    Tap("Collect");
    UntilLeft(exitsBefore);
  }
}

// What the player reads under the needle is what the gauge pays: the multiplier curve
// of the victory layout, swept with its own easing, against the labels of its scale.
TEST_F(VictoryTest, TheLayoutsMultiplierCurvePaysWhatTheLabelUnderTheNeedleSays) {
  Start(false);
  const UIGaugeMultiply& gauge = *Part("Multiplier/Bar").GetComponent<UIGaugeMultiply>();
  const engine::Transform& bar = Part("Multiplier/Bar").GetTransform();
  ASSERT_GT(gauge.moveDuration, 0.0f) << "the layout's gauge slides";
  const float start = gauge.cursor->LocalPosition().x;
  struct Label {
    float left, right;
    int multiplier;
  };
  std::vector<Label> labels;
  for (int i = 0; i < bar.ChildCount(); ++i) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(bar.GetChild(i));
    const auto* text = rect != nullptr ? rect->GetGameObject().GetComponent<engine::Text>() : nullptr;
    const size_t times = text != nullptr ? text->text.find("×") : std::string::npos;
    if (times == std::string::npos) continue;  // the needle
    const float half = rect->SizeDelta().x / 2;
    labels.push_back({rect->LocalPosition().x - half, rect->LocalPosition().x + half,
                      std::stoi(text->text.substr(times + std::string("×").size()))});
  }
  ASSERT_EQ(labels.size(), 5u);
  int checked = 0;
  for (int i = 0; i <= 1000; ++i) {
    const float t = static_cast<float>(i) / 1000;
    const float k = std::clamp(gauge.moveCurve.Evaluate(t), 0.0f, 1.0f);
    const float x = start + gauge.moveDelta.x * k;
    const auto under = std::find_if(labels.begin(), labels.end(),
                                    [x](const Label& l) { return l.left <= x && x <= l.right; });
    if (under == labels.end()) continue;  // between two labels, or past the scale's ends
    ++checked;
    const int paid = static_cast<int>(gauge.valueMultiplyWithTime.Evaluate(t));
    EXPECT_EQ(paid, under->multiplier) << "at phase " << t << ", the needle at x " << x;
  }
  EXPECT_GT(checked, 900) << "the labels cover the sweep";
}

class FakeAdsVictoryTest : public VictoryTest {
 protected:
  /// A won race past its interstitial, with the gauge reading `multiplier`.
  void WinPastTheInterstitial(int64_t score, float multiplier) {
    Start(true);
    Win(score);
    ASSERT_TRUE(game->FakeInterstitial()->IsOpen());
    EXPECT_FALSE(Shows("Collect")) << "no button until the interstitial is over";
    EXPECT_FALSE(Shows("Multiplier"));
    Frames(190);
    Finish(game->FakeInterstitial());
    ASSERT_TRUE(Shows("Multiplier"));
    ASSERT_TRUE(Shows("Collect"));
    // A flat curve gives the same multiplier wherever the needle stands, so the payment doesn't
    // depend on the frame in which the claim is tapped. The three frames below let the running
    // gauge take it up.
    Part("Multiplier/Bar").GetComponent<UIGaugeMultiply>()->valueMultiplyWithTime =
        toolkit::AnimationCurve::Constant(0, 1, multiplier);
    Frames(3);
  }
};

TEST_F(FakeAdsVictoryTest, TheGaugePays120x3For3Point7OnceAndACollectBeforeLeavingPaysNothing) {
  WinPastTheInterstitial(120, 3.7f);
  Tap("Multiplier/Claim");
  Tap("Multiplier/Claim");
  EXPECT_FALSE(game->FakeRewardedVideo()->IsOpen()) << "the needle stays 0.4 s before the video";
  Frames(26);
  ASSERT_TRUE(game->FakeRewardedVideo()->IsOpen());
  Frames(310);
  const int before = exits;
  Finish(game->FakeRewardedVideo());
  EXPECT_EQ(Coins(), 360);
  Tap("Collect");
  UntilLeft(before);
  EXPECT_EQ(Coins(), 360) << "one payment per showing";
  EXPECT_EQ(exits, before + 1);
  EXPECT_TRUE(MenuShown());
}

TEST_F(FakeAdsVictoryTest, ACollectDuringTheVideoPaysThePlainScoreAndTheLateVideoChangesNothing) {
  WinPastTheInterstitial(120, 3.7f);
  Tap("Multiplier/Claim");
  Frames(26);
  ASSERT_TRUE(game->FakeRewardedVideo()->IsOpen());
  const int before = exits;
  Tap("Collect");  // under the video in a real tap; straight at the button here
  UntilLeft(before);
  EXPECT_EQ(Coins(), 120);
  EXPECT_EQ(exits, before + 1);
  Frames(300);
  Finish(game->FakeRewardedVideo());  // the video of a showing that is gone
  Frames(30);
  EXPECT_EQ(Coins(), 120);
  EXPECT_EQ(exits, before + 1) << "no second trip to the menu";
  EXPECT_EQ(game->Core().CurrentLevelIdx(), 1) << "the next level, warmed up once";
}

TEST_F(FakeAdsVictoryTest, AGaugeStoppedAfterACollectOpensNoVideo) {
  WinPastTheInterstitial(120, 3.0f);
  Tap("Collect");
  Tap("Multiplier/Claim");
  // Long enough for the needle's rest to run out, so a video still on its way would be open by
  // now.
  Frames(26);
  EXPECT_FALSE(game->FakeRewardedVideo()->IsOpen());
  EXPECT_EQ(Coins(), 120);
}

TEST_F(FakeAdsVictoryTest, AVideoNotWatchedToItsEndPaysNothingAndTheCollectButtonStillPays) {
  WinPastTheInterstitial(50, 5.0f);
  Tap("Multiplier/Claim");
  Frames(26);
  // The rewarded view of this build cannot be skipped: a second request replaces the
  // first one's answer, which never comes; closing it is the only way on.
  ASSERT_TRUE(game->FakeRewardedVideo()->IsOpen());
  game->FakeRewardedVideo()->Skip();
  EXPECT_TRUE(game->FakeRewardedVideo()->IsOpen());
  EXPECT_EQ(Coins(), 0);
  Tap("Collect");
  // The plain score, not 50 x 5 = 250, and the claim that came to nothing doesn't block it.
  EXPECT_EQ(Coins(), 50);
}

TEST_F(FakeAdsVictoryTest, AScreenDestroyedWhileItsAdPlaysLetsTheLateAnswerDoNothing) {
  // The answers reach the screen only while it lives: the buttons it would show
  // stay hidden, nothing is paid and nobody leaves.
  for (const bool rewarded : {false, true}) {
    SCOPED_TRACE(rewarded ? "the multiplier's rewarded video" : "the victory's interstitial");
    toolkit::UIFakeVideoAd* ad = nullptr;
    if (rewarded) {
      WinPastTheInterstitial(120, 3.0f);
      Tap("Multiplier/Claim");
      Frames(26);
      ad = game->FakeRewardedVideo();
    } else {
      Start(true);
      Win(120);
      ad = game->FakeInterstitial();
    }
    ASSERT_TRUE(ad->IsOpen());
    engine::Transform& screen = victory->GetTransform();
    const bool collectShown = Shows("Collect");
    const int before = exits;
    game->Scene().Destroy(*victory);
    victory = nullptr;
    Frames(310);  // past either ad's length
    Finish(ad);
    ASSERT_FALSE(ad->IsOpen()) << "the ad answered";
    Frames(120);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(exits, before);
    EXPECT_EQ(screen.Find("Collect")->GetGameObject().ActiveInHierarchy(), collectShown);
    game.reset();
  }
}

TEST_F(FakeAdsVictoryTest, ReviveTappedAgainDuringItsVideoRevivesOnceAndTheSaveKeepsItsFigures) {
  Start(true);
  // Taken before the race, to be compared word for word after the revive.
  const std::string saved = ReadFile(kSaveFile);
  game->App().Go();
  Frames(1);
  game->Core().CurrentPlayer()->character->LoseLevel();
  ASSERT_EQ(std::string(game->Core().CurrentStateName()), "GS_GAME_OVER");
  ASSERT_TRUE(game->FakeInterstitial()->IsOpen());
  Frames(190);
  Finish(game->FakeInterstitial());
  engine::Transform* over = game->UIRoot()->GetTransform().Find("GameOver/GameOver/Revive/Button");
  ASSERT_NE(over, nullptr);
  engine::Button& revive = *over->GetGameObject().GetComponent<engine::Button>();
  ASSERT_TRUE(over->GetGameObject().ActiveInHierarchy()) << "the revive offer, with a rewarded video ready";
  int revives = 0;
  game->Core().onRevive.Add([&] { ++revives; });
  revive.Click();
  revive.Click();
  Frames(60);
  // The third click comes while the video is open. Had it made a new request, the revive could be
  // counted twice or its answer lost.
  revive.Click();  // during the video
  ASSERT_TRUE(game->FakeRewardedVideo()->IsOpen());
  // 60 + 250 = 310 frames, the same wait as for the other rewarded videos.
  Frames(250);
  Finish(game->FakeRewardedVideo());
  Frames(2);
  EXPECT_EQ(revives, 1);
  EXPECT_EQ(std::string(game->Core().CurrentStateName()), "GS_STARTED");
  EXPECT_EQ(ReadFile(kSaveFile), saved) << "a revive changes nothing lasting";
}

}  // namespace
}  // namespace tilerush
