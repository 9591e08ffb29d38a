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
    if (start <= index) found = &level;
    start += level.levelCount;
  }
  return found != nullptr ? *found : levels.front();
}

}  // namespace tilerush
