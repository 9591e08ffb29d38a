/*
 * Takes one showing from Show through the interstitial's answer, the player's choice and the
 * payment to Quit. Late callbacks carry the number of the showing that started them and are
 * dropped when `showing_` has moved on. Three flags guard the steps separately: `canGetMoney` the
 * payment, `leaving_` the timed leave and `quit_` the exit itself.
 */
#include "ui/ui_victory.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "app/app_controller.h"
#include "core/core_controller.h"
#include "core/race_result.h"
#include "core/score_controller.h"
#include "platform/core/while_alive.h"
#include "platform/log/log.h"
#include "platform/time/time.h"
#include "toolkit/abtests/ab_features.h"
#include "toolkit/abtests/ab_features_controller.h"
#include "toolkit/localization/localization_manager.h"
#include "ui/publisher.h"
#include "ui/race_texts.h"

namespace tilerush {
namespace {

void SetActive(const engine::Ref<engine::GameObject>& ref, bool active) {
  if (engine::GameObject* go = ref.Get()) go->SetActive(active);
}

/// `v` held inside the 32-bit range instead of wrapping.
int32_t Clamp32(int64_t v) {
  // For example, 3,000,000,000 becomes 2,147,483,647 rather than a negative number.
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Without a features controller every feature counts as off.
bool FeatureActive(std::string_view id) {
  toolkit::ABFeaturesController* features = toolkit::ABFeaturesController::Instance();
  return features != nullptr && features->IsFeatureActive(id);
}

CoreController* CoreOf(const engine::Ref<AppController>& app) {
  AppController* a = app.Get();
  return a != nullptr ? a->coreGame.Get() : nullptr;
}

}  // namespace

void UIVictory::OnSetup() {
  UIValueForGaugeMultiply* gauge = currencyMultiplierGaugeButton.Get();
  if (gauge == nullptr) return;
  // Subscribed at setup and not in Show, since one subscription per showing would run the handler
  // several times for a single stop.
  gauge->OnStop.Add(engine::WhileAlive<&UIVictory::MultiplyCurrencies>(this));
}

int64_t UIVictory::RaceScore64() const {
  const CoreController* core = CoreOf(appController);
  const ScoreController* score = core != nullptr ? core->scoreController.Get() : nullptr;
  return score != nullptr ? score->Score() : 0;
}

int32_t UIVictory::RaceScore() const {
  return Clamp32(RaceScore64());
}

void UIVictory::Show() {
  UIMenu::Show();
  canGetMoney = true;
  leaving_ = quit_ = false;
  // The copy is what the interstitial's callback compares later, while the member goes on
  // changing.
  const uint32_t showing = ++showing_;
  const int32_t score = RaceScore();
  if (toolkit::UIIncrementableCounter* counter = scoreCounter.Get()) {
    counter->Init(0);
    counter->SetTargetValue(score);
  }
  if (UIValueForGaugeMultiply* gauge = currencyMultiplierGaugeButton.Get())
    gauge->GetGameObject().SetActive(false);
  SetActive(continueCoins, false);
  SetActive(continueNoCoins, false);
  AppController* app = appController.Get();
  if (toolkit::UIIncrementableCounter* level = levelCounter.Get(); level != nullptr && app != nullptr)
    level->Init(app->GetPlayerLevel());
  // Compares the 64-bit score, since the clamped one could fall short of a best beyond the 32-bit
  // range.
  if (app != nullptr) SetActive(best, RaceScore64() >= app->GetBestScore());
  if (toolkit::TextWrapper* text = result.Get(); text != nullptr) {
    const CoreController* core = CoreOf(appController);
    const toolkit::LocalizationManager* l10n = toolkit::LocalizationManager::Instance();
    if (core != nullptr && l10n != nullptr)
      text->SetText(l10n->LocalizeFormat("victory_result", PlaceText(PlayerResult(*core).place),
                                         RaceTimeText(core->RaceSeconds())));
  }
  // If showing 1 is hidden the number becomes 2, and the next Show makes it 3; an answer still
  // holding 1 then opens no buttons.
  Publisher::ShowInterstitial(engine::WhileAlive(this, [showing](UIVictory& screen) {
    if (screen.showing_ == showing) screen.ShowContinuesButton();
  }));
}

void UIVictory::Hide() {
  // Makes answers and timed leaves of this showing stale at once, without waiting for the next
  // Show.
  ++showing_;
  UIMenu::Hide();
}

void UIVictory::ShowContinuesButton() {
  const int32_t score = RaceScore();
  // All three conditions must hold at this moment; otherwise the gauge is switched off and only a
  // continue button remains.
  const bool offer = FeatureActive(toolkit::ABFeatures::Ads_Rewarded) &&
                     FeatureActive(toolkit::ABFeatures::Multiply_Currencies_Gauge_On_Victory) &&
                     Publisher::IsRewardedVideoAvailable();
  if (UIValueForGaugeMultiply* gauge = currencyMultiplierGaugeButton.Get()) {
    gauge->GetGameObject().SetActive(offer);
    if (offer) {
      gauge->Setup(score);
      gauge->StartGauge();
    }
  }
  SetActive(continueCoins, score > 0);
  // A score below 0 (no rule gives one) still needs a way out.
  SetActive(continueNoCoins, score <= 0);
}

template <class Pay>
void UIVictory::PayOnce(Pay pay) {
  if (!canGetMoney) return;
  // Cleared before `pay` runs, so a call that comes back here during the payment cannot pay twice.
  // It stays cleared when there is no core controller.
  canGetMoney = false;
  if (CoreController* core = CoreOf(appController)) {
    pay(*core);
  } else {
    engine::Log::Error("UIVictory has no core controller: the coins cannot be paid", this);
  }
}

// Leaving is started even when PayOnce had nothing left to pay; StartLeaving ignores repeats by
// itself.
void UIVictory::CollectAndContinue() {
  PayOnce([](CoreController& core) { core.WinCurrencies(); });
  StartLeaving();
}

void UIVictory::Continue() {
  Quit();
}

void UIVictory::MultiplyCurrencies(UIValueForGaugeMultiply& gauge) {
  // A stop that lands after a collect: the screen is on its way out, no video for it.
  if (leaving_ || !canGetMoney) return;
  const uint32_t showing = showing_;
  const engine::Ref<UIValueForGaugeMultiply> stopped(gauge);
  auto answer = engine::WhileAlive(this, [showing, stopped](UIVictory& screen, bool seen) {
    // Unseen: the gauge stays stopped and the continue buttons remain.
    if (!seen || screen.showing_ != showing) return;
    const UIValueForGaugeMultiply* g = stopped.Get();
    // The amount is read when the video answers, not when the needle stops. A gauge that is gone
    // by then gives 0, and the screen still leaves.
    const int32_t amount = g != nullptr ? Clamp32(g->GetCurrentValue()) : 0;
    // If the player collected while the video was playing, PayOnce finds the payment used up and
    // this one is dropped.
    screen.PayOnce([amount](CoreController& core) { core.WinCurrenciesRaw(amount); });
    screen.StartLeaving();
  });
  Publisher::ShowRewardedVideo(std::move(answer), "multiplyCoins");
}

void UIVictory::StartLeaving() {
  if (leaving_) return;
  leaving_ = true;
  StartRoutine(LeaveAfter(collectDuration, showing_));
}

// With the defaults the wait lasts at least 0.4 s and about 4.4 s at most. The coin display is
// looked up on each pass, so the wait also ends if it disappears.
engine::Routine UIVictory::LeaveAfter(float seconds, uint32_t showing) {
  co_await engine::WaitForSecondsRealtime{seconds};
  const double until = Time().RealTime() + kMaxCoinsWait;
  for (;;) {
    const UICoins* coins = coinsDisplay.Get();
    if (coins == nullptr || coins->CoinsInFlight() == 0 || Time().RealTime() >= until) break;
    co_await engine::NextFrame{};
  }
  // Another exit may have hidden the screen during the wait, and it may even be open again; the
  // old routine must not close that newer showing.
  if (showing_ == showing) Quit();
}

void UIVictory::Quit() {
  if (quit_) return;
  // Both flags are set before the calls below, so a nested Quit returns at once and a late gauge
  // stop or collect starts no new leave.
  quit_ = leaving_ = true;
  if (AppController* app = appController.Get()) app->Quit();
  Hide();
}

}  // namespace tilerush
