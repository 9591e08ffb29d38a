#pragma once
// The progression: which sections a level is built from.
//
//   ProgressionDef      the level list, the section pool and the fixed first and last sections
//   LevelDef            one run of level indices: section count, difficulty pools, forced sections
//   DifficultyPoolElem  a weighted difficulty (matched against Section::difficulty)
//
// Sections are engine templates referenced by handle; two entries name the same
// section when their handles are equal.

#include <cstdint>
#include <string>
#include <vector>

#include "base/random_pool.h"
#include "platform/core/ref.h"

namespace tilerush {

class Section;

struct DifficultyPoolElem : RandomPoolElement<int32_t> {
  using RandomPoolElement<int32_t>::RandomPoolElement;
};

struct LevelDef {
  int32_t levelCount = 0;
  /// Every section of the level, the fixed first and last ones included when set.
  int32_t sectionCount = 0;
  std::vector<DifficultyPoolElem> randomDiffPool;
  /// When not empty, used instead of randomDiffPool for odd positions (1, 3, 5 ...).
  std::vector<DifficultyPoolElem> randomDiffPoolAlt;
  /// When not empty, the drawn part of the level is exactly these, in order.
  std::vector<engine::Ref<Section>> forcedSections;
};

struct ProgressionDef {
  bool replaySameLevelsAfterGameOver = true;
  bool removePreviousSectionsForNextGame = false;
  std::vector<LevelDef> levels;
  engine::Ref<Section> initialSection;
  engine::Ref<Section> finalSection;
  std::vector<engine::Ref<Section>> sections;
  /// Where editor tooling looks for sections; not read while the game runs.
  std::vector<std::string> sectionDirs{"Assets/Prefabs/Sections"};
};

}  // namespace tilerush
