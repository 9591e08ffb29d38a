/*
 * Finds the level definition and the AI rules that apply to a level index. AiFor turns the index
 * into a step through AiStepFor, which lowers the curve's step by the easing for the losing
 * streak. That step then indexes aiSteps, with ai as the fallback.
 */
#include "base/core_def.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/configuration_error.h"

namespace tilerush {

const ProgressionDef& CoreDef::GetProgression() const {
  if (progression == nullptr) throw ConfigurationError("CoreDef has no progression");
  return *progression;
}

ProgressionDef& CoreDef::GetProgression() {
  if (progression == nullptr) throw ConfigurationError("CoreDef has no progression");
  return *progression;
}

const LevelDef& CoreDef::GetLevel(int64_t index) const {
  const std::vector<LevelDef>& levels = GetProgression().levels;
  if (levels.empty()) throw ConfigurationError("GetLevel: the progression has no level definition");
  const LevelDef* found = nullptr;
  int64_t start = 0;
  for (const LevelDef& level : levels) {
    // The last entry starting at or before the index wins: with counts 3, 0 and 5, index 3 gets
    // the third entry.
    if (start <= index) found = &level;
    start += level.levelCount;
  }
  return found != nullptr ? *found : levels.front();
}

int32_t AiCurve::StepFor(int64_t levelIdx) const {
  const auto count = static_cast<int64_t>(steps.size());
  if (count == 0) return -1;
  const int64_t i = levelIdx < 0 ? 0 : levelIdx;
  if (i < count) return steps[static_cast<size_t>(i)];
  const int64_t from = repeatFrom < 0 || repeatFrom >= count ? count - 1 : repeatFrom;
  const int64_t period = count - from;
  const int32_t step = steps[static_cast<size_t>(from + (i - count) % period)];
  if (risePerRepeat <= 0.0f) return step;
  const int32_t tailTop = *std::max_element(steps.begin() + from, steps.end());
  // With steps 0, 1, 2, 3, repeatFrom 2, risePerRepeat 0.5 and topStep 5, index 6 lands on step 2
  // in round 2: the rise is 1, the room 2, the result 3.
  const double rounds = static_cast<double>((i - count) / period + 1);
  const double rise = std::floor(rounds * static_cast<double>(risePerRepeat));
  const double room = std::max(0, topStep - tailTop);
  return step + static_cast<int32_t>(std::min(rise, room));
}

int32_t EasingDef::StepsDownAfter(int32_t losses) const {
  if (losses <= 0 || stepsDown.empty()) return 0;
  const auto at = std::min(static_cast<size_t>(losses), stepsDown.size()) - 1;
  return std::max(0, stepsDown[at]);
}

int32_t CoreDef::AiStepFor(int64_t levelIdx, int32_t losses) const {
  const int32_t step = aiCurve.StepFor(levelIdx);
  // The -1 of an empty curve must pass unclamped, or AiFor would take step 0 instead of ai.
  return step < 0 ? step : std::max(0, step - easing.StepsDownAfter(losses));
}

const AiDef& CoreDef::AiFor(int64_t levelIdx, int32_t losses) const {
  const int32_t step = AiStepFor(levelIdx, losses);
  return step >= 0 && step < static_cast<int32_t>(aiSteps.size()) ? aiSteps[static_cast<size_t>(step)] : ai;
}

}  // namespace tilerush
