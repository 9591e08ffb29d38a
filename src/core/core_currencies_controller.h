#pragma once
// CoreCurrenciesController: the coins won in one run, and the multiplier that
// can be applied once. It stores nothing lasting: the app controller listens to
// onWinCurrencies and puts each gain into the saved inventory.

#include <cstdint>

#include "base/core_def.h"
#include "platform/core/event.h"
#include "platform/scene/transform.h"

namespace tilerush {

class CoreCurrenciesController {
 public:
  const CoreCurrenciesDef& Def() const { return def_; }
  int32_t CurrenciesWon() const { return currenciesWon_; }
  bool CurrenciesMultiplied() const { return currenciesMultiplied_; }

  /// (coins just gained, where they come from or nullptr; for use during the call only)
  engine::Event<int32_t, engine::Transform*> onWinCurrencies;
  engine::Event<> onMultiplyCurrencies;

  void Setup(const CoreCurrenciesDef& def) { def_ = def; }
  /// Not multiplied, no coin won.
  void Reset();
  /// Adds `count` (0 included) and fires onWinCurrencies.
  void WinCurrency(int32_t count, engine::Transform* from);
  /// Once per run: wins (multiplier - 1) x the coins won so far, then fires onMultiplyCurrencies.
  void MultiplyCurrencies(engine::Transform* from);

 private:
  CoreCurrenciesDef def_;
  int32_t currenciesWon_ = 0;
  bool currenciesMultiplied_ = false;
};

}  // namespace tilerush
