#pragma once
// UIValueForGaugeMultiply: the victory screen's multiplier offer. It shows the
// multiplier under the gauge's needle and the amount it would pay, and lets the player
// stop the needle with one tap.
//
//   Setup(value)       the amount to multiply; the gauge set up; the stop button usable
//   StartGauge()       the needle sweeps
//   GetCurrentValue()  value x the multiplier under the needle, truncated toward zero
//   ButtonTapped()     the needle freezes, the button goes dead, and `delayStayMultiply`
//                      real seconds later OnStop(this) fires, once per tap that was
//                      taken: taps while a stop is on its way are ignored
//
// Every frame it moves `counter` toward the current amount and `multiplier` toward the
// whole multiplier (each counts with its own timing).

#include <cstdint>

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/ui/button.h"
#include "toolkit/ui/ui_incrementable_counter.h"
#include "ui/ui_gauge_multiply.h"

namespace tilerush {

class UIValueForGaugeMultiply final : public engine::Component {
  ENGINE_COMPONENT(UIValueForGaugeMultiply)

 public:
  using UIValueForGaugeMultiplyEvent = engine::Event<UIValueForGaugeMultiply&>;

  UIValueForGaugeMultiplyEvent OnStop;
  // Editor-set.
  float delayStayMultiply = 0.4f;
  engine::Ref<UIGaugeMultiply> gaugeMultiply;
  engine::Ref<toolkit::UIIncrementableCounter> multiplier;
  engine::Ref<toolkit::UIIncrementableCounter> counter;
  engine::Ref<engine::Button> button;
  int64_t initialValue = 0;

  UIValueForGaugeMultiply() = default;

  void Setup(int64_t value);
  void StartGauge();
  int64_t GetCurrentValue() const;
  /// The multiplier under the needle, truncated toward zero (0 without a gauge).
  int64_t WholeMultiplier() const;
  void ButtonTapped();
  /// A tap was taken and its OnStop has not fired yet.
  bool StopPending() const { return stopPending_; }

  void Awake() override;
  void OnDisable() override { stopPending_ = false; }
  void Update() override;

 private:
  engine::Routine StopAfterDelay();
  void SetButtonInteractable(bool on) const;

 public:
  static constexpr auto Fields() {
    return engine::FieldsOf<UIValueForGaugeMultiply>(
        engine::RunTime<&UIValueForGaugeMultiply::OnStop>("OnStop"),
        engine::Designer<&UIValueForGaugeMultiply::delayStayMultiply>("delayStayMultiply"),
        engine::Reference<&UIValueForGaugeMultiply::gaugeMultiply>("gaugeMultiply"),
        engine::Reference<&UIValueForGaugeMultiply::multiplier>("multiplier"),
        engine::Reference<&UIValueForGaugeMultiply::counter>("counter"),
        engine::Reference<&UIValueForGaugeMultiply::button>("button"),
        engine::Designer<&UIValueForGaugeMultiply::initialValue>("initialValue"),
        engine::RunTime<&UIValueForGaugeMultiply::stopPending_>("stopPending"));
  }

 protected:
  bool stopPending_ = false;
};

}  // namespace tilerush
