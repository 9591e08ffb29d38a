#pragma once
// UICoins: the coin display of the HUD. It shows the saved coin total (counting up
// when it grows) and, on every win of coins, flies up to `maxPoppingCoins` coins from
// where they were won to the coin counter.
//
//   Setup(app)            total shown at once; listens to app.onCurrenciesChanged and
//                         to the run's coin counter (onWinCurrencies)
//   OnWinCurrency(n, at)  min(n, maxPoppingCoins) coins: the first starts exactly over
//                         `at`, the others are scattered by maxPoppingCoinGroupDelta;
//                         they start minPoppinCoinDT apart, closer for a big group so
//                         that it lasts no longer than maxPoppingCoinGroupDuration;
//                         collectCoinSFX plays once per win (also for 0 coins)
//
// A coin is a pooled clone of `poppingCurrencyPrefab` (a UIMoveToTarget whose
// activation alone starts its single flight and whose flight's end sends it back to
// the pool), placed over the world point on the HUD's canvas. Each arrival plays
// collectCoinDoneSFX. Coins of successive wins queue behind each other; delays and
// flights run on the game clock. CoinsInFlight() counts the coins of every win that
// have not landed yet (waiting their turn or flying): the victory screen stays up
// until it is 0, so that no coin pops over the next level.

#include <cstdint>
#include <optional>

#include "platform/math/vector.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"
#include "toolkit/audio/sfx.h"
#include "toolkit/ui/ui_incrementable_counter.h"
#include "toolkit/ui/ui_move_to_target.h"

namespace tilerush {

class AppController;

class UICoins final : public engine::Component {
  ENGINE_COMPONENT(UICoins)

 public:
  // Editor-set.
  engine::Ref<toolkit::UIIncrementableCounter> coinsCounter;
  engine::Ref<toolkit::UIMoveToTarget> poppingCurrencyPrefab;
  engine::Ref<engine::RectTransform> currencyTargetPos;
  engine::Ref<engine::Transform> poppingCont;
  int32_t maxPoppingCoins = 100;
  float minPoppinCoinDT = 0.05f;
  float maxPoppingCoinGroupDuration = 1.0f;
  engine::Vector3 maxPoppingCoinGroupDelta;
  std::optional<toolkit::SFX> collectCoinSFX;
  std::optional<toolkit::SFX> collectCoinDoneSFX;
  engine::Ref<AppController> appController;

  UICoins() = default;

  void Setup(AppController* app);
  void OnWinCurrency(int32_t count, engine::Transform* from);

  /// Game-clock time before which the next coin may not start.
  double NextPoppingCoinMinTime() const { return nextPoppingCoinMinTime; }
  /// Spacing of the coins of a win of `count`: minPoppinCoinDT, or less for a big group.
  float CoinSpacing(int32_t count) const;
  /// Coins won that have not landed yet: waiting for their start, or flying.
  int32_t CoinsInFlight() const;

 private:
  void RefreshCoins();
  engine::Routine PopCoin(float delay, engine::Vector3 from, engine::Vector3 offset);
  void CoinArrived();

 public:
  static constexpr auto Fields() {
    return engine::FieldsOf<UICoins>(
        engine::Reference<&UICoins::coinsCounter>("coinsCounter"),
        engine::Reference<&UICoins::poppingCurrencyPrefab>("poppingCurrencyPrefab"),
        engine::Reference<&UICoins::currencyTargetPos>("currencyTargetPos"),
        engine::Reference<&UICoins::poppingCont>("poppingCont"),
        engine::Designer<&UICoins::maxPoppingCoins>("maxPoppingCoins"),
        engine::Designer<&UICoins::minPoppinCoinDT>("minPoppinCoinDT"),
        engine::Designer<&UICoins::maxPoppingCoinGroupDuration>("maxPoppingCoinGroupDuration"),
        engine::Designer<&UICoins::maxPoppingCoinGroupDelta>("maxPoppingCoinGroupDelta"),
        engine::Designer<&UICoins::collectCoinSFX>("collectCoinSFX"),
        engine::Designer<&UICoins::collectCoinDoneSFX>("collectCoinDoneSFX"),
        engine::Reference<&UICoins::appController>("appController"),
        engine::RunTime<&UICoins::nextPoppingCoinMinTime>("nextPoppingCoinMinTime"),
        engine::RunTime<&UICoins::coinsWaiting_>("coinsWaiting"));
  }

 protected:
  double nextPoppingCoinMinTime = 0.0;
  /// Coins whose start is still to come.
  int32_t coinsWaiting_ = 0;
};

}  // namespace tilerush
