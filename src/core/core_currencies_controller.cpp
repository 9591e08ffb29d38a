#include "core/core_currencies_controller.h"

namespace tilerush {

namespace {
// 32-bit arithmetic as the coin counter is 32 bits, wrapping instead of overflowing
// into undefined behaviour on absurd multipliers.
int32_t Wrap(int64_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}
}  // namespace

void CoreCurrenciesController::Reset() {
  currenciesMultiplied_ = false;
  currenciesWon_ = 0;
}

void CoreCurrenciesController::WinCurrency(int32_t count, engine::Transform* from) {
  currenciesWon_ = Wrap(static_cast<int64_t>(currenciesWon_) + count);
  onWinCurrencies.Invoke(count, from);
}

void CoreCurrenciesController::MultiplyCurrencies(engine::Transform* from) {
  if (currenciesMultiplied_) return;
  WinCurrency(Wrap((static_cast<int64_t>(def_.currencyMultiplier) - 1) * currenciesWon_), from);
  currenciesMultiplied_ = true;
  onMultiplyCurrencies.Invoke();
}

}  // namespace tilerush
