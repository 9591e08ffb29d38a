/*
 * Looks up the rules for a level index, mapping indices past the configured lists back onto
 * existing entries.
 */
#include "base/core_def.h"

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
    // The last entry starting at or before the index wins. With counts 3 and 2, the starts are 0
    // and 3: index 2 gets the first entry, index 3 or 9 the second.
    if (start <= index) found = &level;
    start += level.levelCount;
  }
  return found != nullptr ? *found : levels.front();
}

int32_t AiCurve::StepFor(int64_t levelIdx) const {
  const auto count = static_cast<int64_t>(steps.size());
  if (count == 0) return -1;
  int64_t i = levelIdx < 0 ? 0 : levelIdx;
  if (i >= count) {
    const int64_t from = repeatFrom < 0 || repeatFrom >= count ? count - 1 : repeatFrom;
    // With 5 steps and repeatFrom 2, the tail is 3 long: level 5 gives 2, level 7 gives 4, level 8
    // gives 2 again.
    i = from + (i - count) % (count - from);
  }
  return steps[static_cast<size_t>(i)];
}

const AiDef& CoreDef::AiFor(int64_t levelIdx) const {
  const int32_t step = aiCurve.StepFor(levelIdx);
  return step >= 0 && step < static_cast<int32_t>(aiSteps.size()) ? aiSteps[static_cast<size_t>(step)] : ai;
}

}  // namespace tilerush
