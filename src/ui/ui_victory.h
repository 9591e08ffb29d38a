#pragma once
// UIVictory: the screen of a won level. It counts the race's score up from 0, shows
// the number of the level just won and, when the score equals or beats the saved
// best, the best mark; after an interstitial it offers the buttons:
//
//   continueCoins     CollectAndContinue(): pays the score as coins, then leaves
//                     `collectDuration` real seconds later, or once the last coin
//                     has landed on the HUD's counter when the coins fly longer
//   continueNoCoins   Continue(): leaves at once (a score of 0 pays nothing)
//   the gauge offer   when "Ads_Rewarded", "Multiply_Currencies_Gauge_On_Victory" and
//                     a rewarded video are all there: the player stops the needle,
//                     watches the video and is paid score x the whole multiplier
//
// One showing pays at most once (canGetMoney) and leaves at most once, however the
// buttons are tapped: a second collect, a collect while the multiplier's video
// plays, or a video answering after the screen has gone change nothing. Leaving is
// AppController::Quit() (the main menu, the next level warmed up), then Hide().
// Answers of the ad service that belong to an earlier showing are ignored.
//
// The coins of a payment fly on the HUD (UICoins) from the winner to the counter: the
// screen waits for them, so that each lands while the level they were won in is
// still behind it (none pops over the next level). The wait is capped at
// kMaxCoinsWait real seconds, so a coin that never lands cannot keep the player here.

#include <cstdint>

#include "platform/routine/routine.h"
#include "platform/scene/game_object.h"
#include "toolkit/ui/text_wrapper.h"
#include "toolkit/ui/ui_incrementable_counter.h"
#include "ui/ui_coins.h"
#include "ui/ui_menu.h"
#include "ui/ui_value_for_gauge_multiply.h"

namespace tilerush {

/// Which showing this is and how it is left: a clone is not shown.
class UIVictoryState : public UIMenu {
 public:
  /// Set when the screen opens; cleared by its one payment.
  bool canGetMoney = false;

 protected:
  UIVictoryState() = default;
  /// Copies the base only: a copy starts with the initial state.
  UIVictoryState(const UIVictoryState& other) : UIMenu(other) {}

  uint32_t showing_ = 0;
  bool leaving_ = false;
  bool quit_ = false;
};

class UIVictory final : public UIVictoryState {
  ENGINE_COMPONENT(UIVictory)

 public:
  // Editor-set.
  engine::Ref<toolkit::UIIncrementableCounter> scoreCounter;
  engine::Ref<toolkit::UIIncrementableCounter> levelCounter;
  engine::Ref<engine::GameObject> best;
  engine::Ref<toolkit::TextWrapper> result;  ///< "1ST PLACE · 0:32"; may be missing
  engine::Ref<engine::GameObject> continueCoins;
  engine::Ref<engine::GameObject> continueNoCoins;
  engine::Ref<UIValueForGaugeMultiply> currencyMultiplierGaugeButton;
  float collectDuration = 0.4f;
  /// The HUD's coin display, whose flying coins the screen waits for before leaving
  /// (set by the root controller; empty: no wait).
  engine::Ref<UICoins> coinsDisplay;

  /// Longest wait for the coins after `collectDuration`, in real seconds.
  static constexpr float kMaxCoinsWait = 4.0f;

  UIVictory() = default;
  UIVictory(const UIVictory& other) = default;

  void OnSetup() override;
  void Show() override;
  void Hide() override;
  /// After the interstitial: the offer and the continue button that fits the score.
  void ShowContinuesButton();
  void CollectAndContinue();
  void Continue();
  /// The gauge stopped: the rewarded video, then the multiplied payment.
  void MultiplyCurrencies(UIValueForGaugeMultiply& gauge);
  /// Back to the menu, once per showing.
  void Quit();

  /// The race score as a 32-bit number (held at the ends of the range).
  int32_t RaceScore() const;
  int64_t RaceScore64() const;
  /// Whether this showing is on its way out (a leave is timed or done).
  bool Leaving() const { return leaving_; }

 private:
  engine::Routine LeaveAfter(float seconds, uint32_t showing);
  void StartLeaving();
  /// Runs `pay` when this showing has not paid yet.
  template <class Pay>
  void PayOnce(Pay pay);
};

}  // namespace tilerush
