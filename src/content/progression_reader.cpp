/*
 * Turns the progression JSON into a ProgressionDef whose section names are already resolved to
 * Section handles. ReadProgression hands the document to ReadMembers, whose member readers lead
 * down through the levels to their difficulty pools and section lists. The first JsonError thrown
 * ends the read, so a caller gets a complete definition or none. The pool is filled from folders
 * only after the members are read, since that step needs the folder list and both fixed sections.
 */
#include "content/progression_reader.h"

#include "platform/storage/storage.h"

namespace tilerush::content {
namespace {

/// Far more sections than a level can be played with; building one costs a section each.
constexpr int32_t kMaxSectionsPerLevel = 50;
/// Ceilings that keep sums of counts and weights far from overflowing.
constexpr int32_t kMaxLevelCount = 1000000;
// At this ceiling up to 2147 weights still add up within an int32_t.
constexpr int32_t kMaxWeight = 1000000;

// Holds the resolver by reference, so a Reader must not outlive the one it was given.
struct Reader {
  const SectionResolver& resolve;

  engine::Ref<Section> SectionNamed(const Json& j) const {
    const std::string name = AsString(j);
    engine::Ref<Section> s = resolve(name);
    if (!s) throw JsonError("", "no section named \"" + name + "\" (or its file has faults)");
    return s;
  }

  std::vector<engine::Ref<Section>> Sections(const Json& a) const {
    return AsList(a, [&](const Json& s) { return SectionNamed(s); });
  }
};

// A weight of 0 is accepted; without the member the weight keeps DifficultyPoolElem's own default.
DifficultyPoolElem AsPoolElem(const Json& e) {
  DifficultyPoolElem elem;
  ReadMembers(e, {
                     Required("element", elem.element, AsInt),
                     Optional("weight", elem.weight, IntInRange(0, kMaxWeight)),
                 });
  return elem;
}

std::vector<DifficultyPoolElem> AsPool(const Json& a) {
  return AsList(a, AsPoolElem);
}

/// Folders of the content folder: a name that could leave it is a fault.
std::vector<std::string> AsFolderNames(const Json& a) {
  return AsList(a, [](const Json& e) {
    std::string dir = AsString(e);
    if (std::string fault = engine::Storage::InsideFolderFault(dir); !fault.empty())
      throw JsonError("", fault);
    return dir;
  });
}

LevelDef AsLevel(const Json& j, const Reader& reader) {
  LevelDef level;
  const auto sections = [&](const Json& a) { return reader.Sections(a); };
  ReadMembers(j, {
                     Required("levelCount", level.levelCount, IntInRange(0, kMaxLevelCount)),
                     Required("sectionCount", level.sectionCount, IntInRange(1, kMaxSectionsPerLevel)),
                     Optional("randomDiffPool", level.randomDiffPool, AsPool),
                     Optional("randomDiffPoolAlt", level.randomDiffPoolAlt, AsPool),
                     Optional("forcedSections", level.forcedSections, sections),
                     Ignored("comment"),
                 });
  // Checked after ReadMembers because it weighs two members together: either list alone will do,
  // but randomDiffPoolAlt does not count as a pool here.
  if (level.forcedSections.empty() && level.randomDiffPool.empty())
    throw JsonError("/randomDiffPool", "a level without forced sections needs a difficulty pool");
  return level;
}

std::vector<LevelDef> AsLevels(const Json& a, const Reader& reader) {
  return AsList(
      a, [&](const Json& l) { return AsLevel(l, reader); },
      "the progression needs at least one level definition");
}

}  // namespace

ProgressionDef ReadProgression(const Json& j, const SectionResolver& resolve, const SectionDirLister& list) {
  const Reader reader{resolve};
  ProgressionDef p;
  const auto section = [&](const Json& s) { return reader.SectionNamed(s); };
  // Tells a missing "sections" from a written one. An empty list sets it too, so the folders are
  // then not searched for sections.
  bool sectionsListed = false;
  // The fixed first and last sections come before the pool, which leaves them out.
  ReadMembers(j,
              {
                  Optional("replaySameLevelsAfterGameOver", p.replaySameLevelsAfterGameOver, AsBool),
                  Optional("removePreviousSectionsForNextGame", p.removePreviousSectionsForNextGame, AsBool),
                  Optional("sectionDirs", p.sectionDirs, AsFolderNames),
                  Optional("initialSection", p.initialSection, section),
                  Optional("finalSection", p.finalSection, section),
                  Optional("sections", p.sections,
                           [&](const Json& a) {
                             sectionsListed = true;
                             return reader.Sections(a);
                           }),
                  Required("levels", p.levels, [&](const Json& a) { return AsLevels(a, reader); }),
              });
  if (!sectionsListed) {
    for (const std::string& dir : p.sectionDirs) {
      for (const std::string& name : list(dir)) {
        // Unlike in SectionNamed, an empty handle is skipped here, not thrown. The fixed sections
        // are left out only on this path: a written "sections" list keeps them if it names them.
        engine::Ref<Section> s = resolve(name);
        // A file with faults has been reported already; it just stays out of the pool.
        if (s && s != p.initialSection && s != p.finalSection) p.sections.push_back(s);
      }
    }
  }
  // Covers both ways of filling the pool, for instance folders whose only files are the initial
  // and final sections.
  if (p.sections.empty()) throw JsonError("/sections", "the section pool is empty");
  return p;
}

}  // namespace tilerush::content
