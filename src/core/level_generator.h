#pragma once
// LevelGenerator: a level's ordered list of section templates, from the
// progression and the level's seeded generator.
//
//   GenerateLevel(def, levelIdx, random, forceLevel, previousSections)
//       [initialSection] + (forceLevel when not empty, else the drawn part) + [finalSection]
//
// The drawn part: the level definition's forcedSections when not empty (no draw);
// otherwise, for each position between the fixed sections, a weighted difficulty
// (randomDiffPoolAlt at odd positions when it has entries) and a section of that
// difficulty from a shrinking candidate pool (the progression's sections minus
// `previousSections`). A difficulty that runs out is refilled from the whole list
// ("No more section with diff {0}"); a difficulty no section has falls back to any
// section (a warning).
//
// Draws per position, in order: one for the difficulty, then one for the section
// when there are two candidates or more. The same seed and inputs give the same list.
//
// Configuration faults throw: an empty section list or level list, a missing
// section template in the lists (ConfigurationError naming the list and index).

#include <cstdint>
#include <vector>

#include "base/core_def.h"
#include "platform/random/random.h"

namespace tilerush {

class Section;

using SectionList = std::vector<engine::Ref<Section>>;

class LevelGenerator {
 public:
  static SectionList GenerateLevel(const CoreDef& def, int64_t levelIdx, engine::Random& random,
                                   const SectionList& forceLevel, const SectionList& previousSections);

 private:
  static SectionList GetLevelSectionList(const CoreDef& def, int64_t levelIdx, engine::Random& random,
                                         const SectionList& sectionsToAvoid);
  static engine::Ref<Section> DrawSection(const LevelDef& level, const CoreDef& coreDef, int32_t index,
                                          int64_t levelIdx, SectionList& currentSectionsPool,
                                          engine::Random& random);
};

}  // namespace tilerush
