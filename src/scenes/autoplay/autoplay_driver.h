#pragma once
// AutoplayDriver: stands in for the screens of the level loop while the game runs
// headless with the autoplay bot, pressing what a player would press, where the
// screens would be:
//
//   main menu      (after onGameExited)    play: AppController::Go() on the next frame
//                                          `playWhen` agrees (unset: the next; the
//                                          window waits for a tap)
//   victory        (after onLevelCleared)  on the next frame, the run's coins are paid
//                                          through the coin counter (CoreController::
//                                          WinCurrencies), then Quit(): the next level
//   game over      (after onGameOver)      retry: Quit(), the same level again, on the
//                                          first frame `retryWhen` agrees (unset: the next)
//
// The screens' waits are left out: each step comes one frame after the event.

#include <cstdint>
#include <functional>

#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tilerush {

class AppController;

class AutoplayDriver final : public engine::Component {
  ENGINE_COMPONENT(AutoplayDriver)

 public:
  enum class Screen : uint8_t { None, MainMenu, Victory, GameOver };

  /// Editor-set: the app controller whose loop it plays.
  engine::Ref<AppController> app;
  /// Holds the game-over screen's retry until it answers true (the race runner lets
  /// the race end first). Unset: retry at once.
  std::function<bool()> retryWhen;
  /// Holds the main menu's play until it answers true. Unset: play at once.
  std::function<bool()> playWhen;

  AutoplayDriver() = default;
  AutoplayDriver(const AutoplayDriver& other)
      : Component(other), app(other.app), retryWhen(other.retryWhen), playWhen(other.playWhen) {}

  /// The screen the player is looking at, as far as the driver knows.
  Screen Showing() const { return showing_; }
  /// Levels started, coins paid and retries pressed so far.
  int64_t Plays() const { return plays_; }
  int64_t Victories() const { return victories_; }
  int64_t Retries() const { return retries_; }

  void Awake() override;
  void Update() override;

 private:
  void Press();

  Screen showing_ = Screen::None;
  int64_t shownAt_ = 0;  ///< the frame the screen was shown in
  int64_t plays_ = 0;
  int64_t victories_ = 0;
  int64_t retries_ = 0;
};

}  // namespace tilerush
