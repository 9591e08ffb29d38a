#pragma once
// UIIncrementableGauge: a fill bar from 0 to 1 that moves toward its target at set
// speeds and can roll over whole levels (fill to the top, restart from empty).
//
//   SetTargetValue(v, level)      new target (v limited to 0..1) and level
//   QuickResetToLevel(level, v)   jumps there at once (v not limited)
//   (a value that is not a number counts as 0)
//   CurrentValue()                the value shown
//
// Each frame, on game time: a rise of level fills to 1 at `levelincSpeed` and
// restarts from 0 one level up (or, without `smoothLevelUp`, goes up a level and
// shows the target at once); a fall empties to 0 and restarts from 1 one level
// down (or jumps likewise without `smoothLevelDown`); one level per frame at most.
// Once the levels agree the value moves to the target at `incSpeed` (rising) or
// `decSpeed` (otherwise). The value drives the upper anchor of `gaugeRect` on the
// axes `x`/`y` and the fill of `gaugeImage` (times `imageMaxFillRatio`). The gauge
// is in the per-frame list only until value and level reach their targets.

#include "platform/scene/component.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace toolkit {

class UIIncrementableGauge : public engine::Component {
  ENGINE_COMPONENT(UIIncrementableGauge)

 public:
  float incSpeed = 1.0f;
  float decSpeed = 1.0f;
  float levelincSpeed = 1.0f;
  engine::Ref<engine::RectTransform> gaugeRect;
  engine::Ref<engine::Image> gaugeImage;
  float imageMaxFillRatio = 1.0f;
  bool x = false;
  bool y = false;
  bool smoothLevelUp = false;
  bool smoothLevelDown = false;

  UIIncrementableGauge() = default;
  UIIncrementableGauge(const UIIncrementableGauge& other) = default;

  /// New target value (limited to 0..1) and level.
  void SetTargetValue(float value, int level);
  /// Level and target level become `level`, and `value` shows at once.
  void QuickResetToLevel(int level, float value);

  float CurrentValue() const { return currentValue_; }
  float TargetValue() const { return targetValue_; }
  int CurrentLevel() const { return currentLevel_; }
  int TargetLevel() const { return targetLevel_; }

  void Awake() override;
  void Update() override;

 private:
  void Show(float value);
  /// One frame's step toward `target`; answers whether it was reached.
  bool StepToward(float target, float speed);
  bool Settled() const { return currentLevel_ == targetLevel_ && currentValue_ == targetValue_; }

  int currentLevel_ = 0;
  int targetLevel_ = 0;
  float currentValue_ = 0.0f;
  float targetValue_ = 0.0f;
};

}  // namespace toolkit
