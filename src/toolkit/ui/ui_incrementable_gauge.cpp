/*
 * Walks a shown value and level to their targets a step per frame, levels first and the value
 * last. The setters join the per-frame pass only if something is left to move, and Show both
 * stores the value and drives the rect and image.
 */
#include "toolkit/ui/ui_incrementable_gauge.h"

#include <cmath>

#include "platform/math/vector.h"
#include "platform/time/time.h"

namespace toolkit {
namespace {

// A value that is not a number would never be reached and keep the gauge busy forever.
float Sane(float v) {
  return std::isnan(v) ? 0.0f : v;
}

}  // namespace

void UIIncrementableGauge::Awake() {
  currentLevel_ = 0;
  targetLevel_ = 0;
  targetValue_ = 0.0f;
  Show(0.0f);
}

void UIIncrementableGauge::SetTargetValue(float value, int level) {
  targetValue_ = engine::Mathf::Clamp01(Sane(value));
  targetLevel_ = level;
  SetProcess(engine::Process::Update, !Settled());
}

void UIIncrementableGauge::QuickResetToLevel(int level, float value) {
  currentLevel_ = level;
  targetLevel_ = level;
  targetValue_ = Sane(value);
  Show(targetValue_);
  SetProcess(engine::Process::Update, false);
}

void UIIncrementableGauge::Show(float value) {
  currentValue_ = value;
  // Only the drawing is limited: after QuickResetToLevel(2, 1.3) CurrentValue() is 1.3 while the
  // anchor uses 1.
  const float c = engine::Mathf::Clamp01(value);
  if (engine::RectTransform* rect = gaugeRect.Get()) {
    const engine::Vector2 old = rect->AnchorMax();
    rect->SetAnchorMax({x ? c : old.x, y ? c : old.y});
  }
  if (engine::Image* image = gaugeImage.Get()) image->SetFillAmount(c * imageMaxFillRatio);
}

bool UIIncrementableGauge::StepToward(float target, float speed) {
  const float s = target >= currentValue_ ? 1.0f : -1.0f;
  const float n = currentValue_ + s * Time().DeltaTime() * speed;
  // An overshoot lands on the target: from 0.95 at speed 1, a 0.1 second frame gives 1.05 and
  // shows 1. Settled compares floats exactly, so without this the gauge could swing around its
  // target.
  const bool reached = (s > 0.0f && n >= target) || (s < 0.0f && n <= target);
  Show(reached ? target : n);
  return reached;
}

void UIIncrementableGauge::Update() {
  // With smoothLevelUp, going from level 1 at 0.6 to level 3 at 0.2 fills to 1 twice, restarting
  // from 0 each time, then rises to 0.2.
  if (currentLevel_ < targetLevel_) {
    if (!smoothLevelUp) {
      ++currentLevel_;
      Show(targetValue_);
    } else if (StepToward(1.0f, levelincSpeed)) {
      ++currentLevel_;
      Show(0.0f);
    }
  } else if (currentLevel_ > targetLevel_) {
    if (!smoothLevelDown) {
      --currentLevel_;
      Show(targetValue_);
    } else if (StepToward(0.0f, levelincSpeed)) {
      --currentLevel_;
      Show(1.0f);
    }
  } else {
    StepToward(targetValue_, currentValue_ < targetValue_ ? incSpeed : decSpeed);
  }
  if (Settled()) SetProcess(engine::Process::Update, false);
}

}  // namespace toolkit
