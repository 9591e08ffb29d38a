/*
 * Turns the gauge's float multiplier into whole amounts and feeds them to two counters on each
 * update. Setup stores the base amount, StartGauge sets the gauge going, and a tap stops it and
 * starts a routine that fires OnStop after the delay. stopPending_ spans that wait.
 */
#include "ui/ui_value_for_gauge_multiply.h"

#include <cmath>
#include <limits>

#include "platform/routine/routine.h"

namespace tilerush {

namespace {

/// `v` truncated toward zero, held inside the 64-bit range (0 for NaN).
int64_t Truncated(float v) {
  if (std::isnan(v)) return 0;
  // 9.2e18 lies just under 2^63 (about 9.223e18), so a float that gets as far as the cast fits;
  // converting one out of range is undefined behaviour.
  if (v >= 9.2e18f) return std::numeric_limits<int64_t>::max();
  if (v <= -9.2e18f) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

/// a x b, held inside the 64-bit range instead of wrapping.
int64_t SaturatedProduct(int64_t a, int64_t b) {
  int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  // An overflow means neither factor is 0, so the signs alone pick the end: max x 2 gives max, max
  // x -2 gives min.
  return (a < 0) == (b < 0) ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

void UIValueForGaugeMultiply::Awake() {
  SetProcess(engine::Process::Update, true);
}

void UIValueForGaugeMultiply::SetButtonInteractable(bool on) const {
  if (engine::Button* b = button.Get()) b->interactable = on;
}

void UIValueForGaugeMultiply::Setup(int64_t value) {
  initialValue = value;
  if (UIGaugeMultiply* gauge = gaugeMultiply.Get()) gauge->Setup();
  if (toolkit::UIIncrementableCounter* m = multiplier.Get()) m->SetTargetValue(WholeMultiplier());
  SetButtonInteractable(true);
}

void UIValueForGaugeMultiply::StartGauge() {
  if (UIGaugeMultiply* gauge = gaugeMultiply.Get()) gauge->StartGauge();
  SetButtonInteractable(true);
}

int64_t UIValueForGaugeMultiply::WholeMultiplier() const {
  const UIGaugeMultiply* gauge = gaugeMultiply.Get();
  return gauge != nullptr ? Truncated(gauge->MultiplierValue()) : 0;
}

int64_t UIValueForGaugeMultiply::GetCurrentValue() const {
  return SaturatedProduct(initialValue, WholeMultiplier());
}

void UIValueForGaugeMultiply::Update() {
  if (toolkit::UIIncrementableCounter* c = counter.Get()) c->SetTargetValue(GetCurrentValue());
  if (toolkit::UIIncrementableCounter* m = multiplier.Get()) m->SetTargetValue(WholeMultiplier());
}

void UIValueForGaugeMultiply::ButtonTapped() {
  if (stopPending_) return;
  if (UIGaugeMultiply* gauge = gaugeMultiply.Get()) gauge->StopGauge();
  SetButtonInteractable(false);
  stopPending_ = true;
  StartRoutine(StopAfterDelay());
}

engine::Routine UIValueForGaugeMultiply::StopAfterDelay() {
  co_await engine::WaitForSecondsRealtime{delayStayMultiply};
  // Cleared before the event fires, so a handler already sees StopPending() false and a tap made
  // from it is taken.
  stopPending_ = false;
  OnStop.Invoke(*this);
}

}  // namespace tilerush
