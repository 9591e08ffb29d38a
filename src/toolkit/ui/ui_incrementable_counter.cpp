/*
 * Animates a displayed integer by recomputing it from elapsed real time on each update, not by
 * adding steps, so uneven frames do not change its pace. A new target records the start value and
 * time that the updates interpolate from. Both immediate and counted changes go through one
 * display step, which keeps the stored value and the text together.
 */
#include "toolkit/ui/ui_incrementable_counter.h"

#include <cmath>
#include <limits>

#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "toolkit/ui/localized_format.h"

namespace toolkit {
namespace {

/// Toward zero, saturating at the ends of the 64-bit range (a float past them has
/// no defined conversion).
int64_t TruncateTowardZero(float v) {
  constexpr float kLimit = 9223372036854775808.0f;  // 2^63
  if (std::isnan(v)) return 0;
  // The maximum itself rounds up to 2^63 as a float, so equality must saturate here; -2^63 is
  // exactly representable and may be cast.
  if (v >= kLimit) return std::numeric_limits<int64_t>::max();
  if (v < -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

}  // namespace

void UIIncrementableCounter::Init(int64_t value) {
  targetValue_ = value;
  Show(value);
  SetProcess(engine::Process::Update, false);
}

void UIIncrementableCounter::SetTargetValue(int64_t value) {
  if (value == targetValue_) return;
  // Must precede the assignment below: the pulse direction comes from comparing with the old
  // target, not the number shown.
  Pulse(value);
  targetValue_ = value;
  lastTargetChangeTime_ = Time().RealTime();
  lastTargetChangeValue_ = currentValue_;
  SetProcess(engine::Process::Update, currentValue_ != targetValue_);
}

void UIIncrementableCounter::Pulse(int64_t value) {
  engine::Animator* a = animator.Get();
  if (a == nullptr || !a->GetGameObject().ActiveSelf()) return;
  if (value > targetValue_) {
    a->ResetTrigger("Decrement");
    a->SetTrigger("Increment");
  } else {
    a->ResetTrigger("Increment");
    a->SetTrigger("Decrement");
  }
}

void UIIncrementableCounter::Update() {
  if (currentValue_ != targetValue_) {
    const double t = Time().RealTime() - lastTargetChangeTime_;
    // Showing the integer target directly avoids float rounding (16777217 would become 16777216)
    // and the division by a zero duration.
    if (t >= static_cast<double>(delay + incDuration)) {
      Show(targetValue_);
    } else if (t >= delay) {
      // Reached only with a positive duration: t lies in [delay, delay + incDuration).
      const float k = static_cast<float>((t - delay) / incDuration);
      // From 15 to 10 at k = 0.5, v is 12.5 and 12 shows; at k = 0.82, 10.9 already shows 10, so
      // this count ends early.
      const float v = engine::Mathf::Lerp(static_cast<float>(lastTargetChangeValue_),
                                          static_cast<float>(targetValue_), k);
      // A slow count shows the same number for several frames: written once.
      if (const int64_t shown = TruncateTowardZero(v); shown != currentValue_) Show(shown);
    }
  }
  if (currentValue_ == targetValue_) SetProcess(engine::Process::Update, false);
}

std::string UIIncrementableCounter::Format(int64_t value) const {
  if (strFormat.empty()) return std::to_string(value);
  const std::string format = localized ? LookupLocalizedText(strFormat) : strFormat;
  try {
    return FormatLocalizedValue(format, value);
  } catch (const FormatError& e) {
    // Compares the looked-up text, so a different bad format after a locale change is reported
    // too.
    if (reportedFormat_ != format) {
      reportedFormat_ = format;
      engine::Log::Warning("Counter format \"" + format + "\" does not fit a number (" + e.what() +
                               "); plain digits are shown",
                           this);
    }
    return std::to_string(value);
  }
}

void UIIncrementableCounter::Show(int64_t value) {
  currentValue_ = value;
  if (TextWrapper* t = text.Get()) t->SetText(Format(value));
}

}  // namespace toolkit
