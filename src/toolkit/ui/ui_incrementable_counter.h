#pragma once
// UIIncrementableCounter: a whole number on screen that counts to its target.
//
//   Init(v)              shows v at once and makes it the target (no count, no pulse)
//   SetTargetValue(v)    counts from the value shown to v: after `delay` seconds, over
//                        `incDuration` seconds, linearly, truncated toward zero; the
//                        animator hears "Increment" or "Decrement" (when its object is
//                        active); the same target again does nothing
//   CurrentValue()       the value shown
//
// Counting runs on the real clock, so it goes on while the game is paused. A value
// is written as plain digits, or through `strFormat` (argument {0}), which is a key
// of the current locale when `localized`. The counter is in the per-frame list
// only while it counts.

#include <cstdint>
#include <string>

#include "platform/animation/animator.h"
#include "platform/scene/component.h"
#include "toolkit/ui/text_wrapper.h"

namespace toolkit {

class UIIncrementableCounter : public engine::Component {
  ENGINE_COMPONENT(UIIncrementableCounter)

 public:
  float delay = 0.0f;
  float incDuration = 0.1f;
  engine::Ref<engine::Animator> animator;
  engine::Ref<TextWrapper> text;
  bool localized = false;
  std::string strFormat;

  UIIncrementableCounter() = default;
  UIIncrementableCounter(const UIIncrementableCounter& other) = default;

  /// Shows `value` at once and makes it the target.
  void Init(int64_t value);
  /// Starts counting toward `value` from the value shown now.
  void SetTargetValue(int64_t value);

  int64_t CurrentValue() const { return currentValue_; }
  int64_t TargetValue() const { return targetValue_; }
  /// Real-clock seconds at the last target change.
  double LastTargetChangeTime() const { return lastTargetChangeTime_; }
  /// The value shown at the last target change; counting starts from it.
  int64_t LastTargetChangeValue() const { return lastTargetChangeValue_; }
  /// The text a value is shown with.
  std::string Format(int64_t value) const;

  void Update() override;

 private:
  void Show(int64_t value);
  void Pulse(int64_t value);

  int64_t targetValue_ = 0;
  int64_t currentValue_ = 0;
  double lastTargetChangeTime_ = 0.0;
  int64_t lastTargetChangeValue_ = 0;
  mutable std::string reportedFormat_;  ///< a bad format is reported once, not every frame
};

}  // namespace toolkit
