/*
 * Assembles a level's section list by framing a middle part with the optional fixed first and last
 * sections. The middle is a caller's forced list, the level's own forced sections, or a run of
 * weighted draws, tried in that order. For draws, GetLevelSectionList builds one candidate pool
 * and hands it by reference to DrawSection for each position, so a pick made early narrows the
 * later ones. List order and the number of draws both affect the result for a given seed.
 */
#include "core/level_generator.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/configuration_error.h"
#include "base/random_pool.h"
#include "core/random_extensions.h"
#include "core/section.h"
#include "platform/log/log.h"

namespace tilerush {
namespace {

bool Contains(const SectionList& list, const engine::Ref<Section>& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// `list` and `index` serve only the error text, so that whoever set up the lists can find the
// empty entry.
const Section& Live(const engine::Ref<Section>& s, const char* list, size_t index) {
  const Section* section = s.Get();
  if (section == nullptr)
    throw ConfigurationError(fmt::format("Section template {} of {} is missing", index, list));
  return *section;
}

// Every entry is resolved, so a missing template throws even when its difficulty would not have
// matched. Order and duplicates are kept, which keeps a drawn index pointing at the same section
// for the same seed.
SectionList OfDifficulty(const SectionList& list, int32_t diff, const char* name) {
  SectionList out;
  for (size_t i = 0; i < list.size(); ++i)
    if (Live(list[i], name, i).difficulty == diff) out.push_back(list[i]);
  return out;
}

}  // namespace

SectionList LevelGenerator::GenerateLevel(const CoreDef& def, int64_t levelIdx, engine::Random& random,
                                          const SectionList& forceLevel,
                                          const SectionList& previousSections) {
  const ProgressionDef& progression = def.GetProgression();
  SectionList level;
  if (progression.initialSection) level.push_back(progression.initialSection);
  // A forced list replaces the middle part only and leaves `random` untouched.
  if (!forceLevel.empty()) {
    level.insert(level.end(), forceLevel.begin(), forceLevel.end());
  } else {
    const SectionList drawn = GetLevelSectionList(def, levelIdx, random, previousSections);
    level.insert(level.end(), drawn.begin(), drawn.end());
  }
  if (progression.finalSection) level.push_back(progression.finalSection);
  return level;
}

SectionList LevelGenerator::GetLevelSectionList(const CoreDef& def, int64_t levelIdx, engine::Random& random,
                                                const SectionList& sectionsToAvoid) {
  const LevelDef& level = def.GetLevel(levelIdx);
  if (!level.forcedSections.empty()) return level.forcedSections;
  const ProgressionDef& progression = def.GetProgression();
  SectionList pool;
  for (const auto& s : progression.sections)
    if (!Contains(sectionsToAvoid, s)) pool.push_back(s);
  // Positions count within the whole level, fixed sections included. With sectionCount 5 and both
  // fixed sections, positions 1, 2 and 3 are drawn; with neither, 0 to 4. A sectionCount of 1 with
  // both gives the empty range 1 to 0, so nothing is drawn.
  const int32_t first = progression.initialSection ? 1 : 0;
  const int32_t last = progression.finalSection ? level.sectionCount - 1 : level.sectionCount;
  SectionList drawn;
  for (int32_t position = first; position < last; ++position)
    drawn.push_back(DrawSection(level, def, position, levelIdx, pool, random));
  return drawn;
}

engine::Ref<Section> LevelGenerator::DrawSection(const LevelDef& level, const CoreDef& coreDef, int32_t index,
                                                 int64_t levelIdx, SectionList& pool,
                                                 engine::Random& random) {
  const ProgressionDef& progression = coreDef.GetProgression();
  if (progression.sections.empty()) throw ConfigurationError("The progression lists no section");
  const bool alt = index % 2 == 1 && !level.randomDiffPoolAlt.empty();
  const std::vector<DifficultyPoolElem>& diffPool = alt ? level.randomDiffPoolAlt : level.randomDiffPool;
  const int32_t diff = RandomPoolUtils::DrawElementFromPool(random, diffPool);

  SectionList candidates = OfDifficulty(pool, diff, "the candidate pool");
  if (candidates.empty()) {
    engine::Log::Info(fmt::format("No more section with diff {0}", diff));
    // The refill ignores the sections to avoid, so those of the previous level can come back here.
    // If A and B are the only ones of a difficulty and both are used, the third draw puts both
    // back, takes one and leaves the other in the pool.
    candidates = OfDifficulty(progression.sections, diff, "progression.sections");
    if (!candidates.empty()) {
      pool.insert(pool.end(), candidates.begin(), candidates.end());
    } else {
      engine::Log::Warning(fmt::format(
          "No section with difficulty {0} found, referenced in level {1}. Will use random other difficulty",
          diff, levelIdx));
      // Any section will do, and none can be missing, since OfDifficulty has just resolved the
      // whole list. The pool is not refilled in this case.
      candidates = progression.sections;
    }
  }
  const engine::Ref<Section> chosen = RandomExtensions::ListElem(random, candidates);
  // A fallback pick may not be in the pool, hence the test. One occurrence is erased, so a section
  // listed twice can be drawn twice before a refill.
  if (const auto it = std::find(pool.begin(), pool.end(), chosen); it != pool.end()) pool.erase(it);
  return chosen;
}

}  // namespace tilerush
