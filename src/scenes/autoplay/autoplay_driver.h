#pragma once
// AutoplayDriver: plays the screens of the level loop while the game runs headless
// with the autoplay bot, tapping what a player would tap, through the UI event
// system (ScreenTapper), from the frame after a screen shows:
//
//   main menu    (after onGameExited)    "Play"
//   game over    (after onGameOver)      the revive offer, when it shows: "Revive/Button"
//                                        when `reviveWhenOffered` and the race has no winner
//                                        yet, else "Revive/NoThanks";
//                                        then "Retry" on the first frame `retryWhen` agrees
//                                        (unset: at once)
//   victory      (after onLevelCleared)  the multiplier offer, when it shows and
//                                        `multiplyWhenOffered`: "Multiplier/Claim" once the
//                                        needle stands over `multiplierAim` or more (or
//                                        after a few seconds, wherever it is); otherwise
//                                        "Collect", or "Next" for a score of 0. Without a
//                                        victory screen the run's coins are paid through the
//                                        coin counter and the app quits, as the screen would
//
// While a fake ad view plays (fake ads on), nothing else is tapped; its finish
// control is, once it shows. Button paths are those of data/layouts. Without screens (a content folder with
// no layouts) the driver presses through the app controller what the buttons would. A tap that finds its
// button covered or missing is retried on the next frame.
//
// What it saw is counted per level (Tally, cleared by ResetTally): coins paid, the
// revive offered and taken, the multiplier offered and the one it stopped on.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace engine {
class GameObject;
}
namespace toolkit {
class UIFakeVideoAd;
}

namespace tilerush {

class AppController;
class ScreenTapper;
class UIRootController;

class AutoplayDriver final : public engine::Component {
  ENGINE_COMPONENT(AutoplayDriver)

 public:
  /// Editor-set: the app controller whose loop it plays.
  engine::Ref<AppController> app;
  /// The screens' root (AppScene sets it); empty: no screens.
  engine::Ref<engine::GameObject> uiRoot;
  /// Holds the game-over screen's retry until it answers true (the race runner lets
  /// the race end first). Unset: retry at once.
  std::function<bool()> retryWhen;
  /// Takes the revive when the game-over screen offers it.
  bool reviveWhenOffered = true;
  /// Stops the victory screen's multiplier when it is offered.
  bool multiplyWhenOffered = true;
  /// The multiplier the bot waits for under the needle.
  int64_t multiplierAim = 3;
  /// Holds the main menu's play until it answers true (the window waits for a tap).
  /// Unset: play at once.
  std::function<bool()> playWhen;

  // Out of line: it holds a ScreenTapper, complete only in the source.
  AutoplayDriver();
  ~AutoplayDriver() override;

  enum class Screen : uint8_t { None, MainMenu, Victory, GameOver };
  /// What one level's screens did.
  struct Tally {
    int64_t coinsPaid = 0;
    bool reviveOffered = false;
    bool reviveTaken = false;
    bool multiplierOffered = false;
    /// The whole multiplier under the needle when the bot stopped it (0: not stopped).
    int64_t multiplier = 0;
  };

  /// The screen the player is looking at, as far as the driver knows.
  Screen Showing() const { return showing_; }
  /// Levels started, coins paid and retries pressed so far.
  int64_t Plays() const { return plays_; }
  int64_t Victories() const { return victories_; }
  int64_t Retries() const { return retries_; }
  int64_t Taps() const { return taps_; }
  const Tally& LevelTally() const { return tally_; }
  void ResetTally() { tally_ = {}; }

  void Awake() override;
  void Update() override;

 private:
  void Show(Screen screen);
  void Press();
  void PressWithoutScreens();
  void TapMainMenu(const UIRootController& root);
  void TapGameOver(const UIRootController& root);
  void TapVictory(const UIRootController& root);
  /// Whether the race already has its winner (a revive could not win it back).
  bool RivalHasWon() const;
  /// While a fake ad plays: its finish control once it shows. Answers whether an ad plays.
  bool WatchAd();
  /// Taps the button at `path` under `screen`; answers whether it was pressed.
  bool TapAt(engine::GameObject& screen, const char* path);

 public:
  static constexpr auto Fields() {
    return engine::FieldsOf<AutoplayDriver>(
        engine::Reference<&AutoplayDriver::app>("app"), engine::Reference<&AutoplayDriver::uiRoot>("uiRoot"),
        engine::Designer<&AutoplayDriver::retryWhen>("retryWhen"),
        engine::Designer<&AutoplayDriver::reviveWhenOffered>("reviveWhenOffered"),
        engine::Designer<&AutoplayDriver::multiplyWhenOffered>("multiplyWhenOffered"),
        engine::Designer<&AutoplayDriver::multiplierAim>("multiplierAim"),
        engine::Designer<&AutoplayDriver::playWhen>("playWhen"),
        engine::RunTime<&AutoplayDriver::showing_>("showing"),
        engine::RunTime<&AutoplayDriver::shownAt_>("shownAt"),
        engine::RunTime<&AutoplayDriver::plays_>("plays"),
        engine::RunTime<&AutoplayDriver::victories_>("victories"),
        engine::RunTime<&AutoplayDriver::retries_>("retries"),
        engine::RunTime<&AutoplayDriver::taps_>("taps"),
        engine::RunTime<&AutoplayDriver::reviveAnswered_>("reviveAnswered"),
        engine::RunTime<&AutoplayDriver::reviveTapped_>("reviveTapped"),
        engine::RunTime<&AutoplayDriver::victoryAnswered_>("victoryAnswered"),
        engine::RunTime<&AutoplayDriver::tally_>("tally"),
        engine::RunTime<&AutoplayDriver::tapper_>("tapper"),
        engine::RunTime<&AutoplayDriver::adViews_>("adViews"));
  }

 protected:
  Screen showing_ = Screen::None;
  int64_t shownAt_ = 0;  ///< the frame the screen was shown in
  int64_t plays_ = 0;
  int64_t victories_ = 0;
  int64_t retries_ = 0;
  int64_t taps_ = 0;
  bool reviveAnswered_ = false;
  bool reviveTapped_ = false;
  bool victoryAnswered_ = false;
  /// How long (frames) the bot watches the needle before it stops it anyway.
  static constexpr int64_t kMultiplierPatienceFrames = 300;
  Tally tally_;
  std::unique_ptr<ScreenTapper> tapper_;
  std::vector<engine::Ref<toolkit::UIFakeVideoAd>> adViews_;
};

}  // namespace tilerush
