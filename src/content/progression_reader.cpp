#include "content/progression_reader.h"

namespace tilerush::content {
namespace {

struct Reader {
  const SectionResolver& resolve;

  engine::Ref<Section> SectionNamed(const Json& j) const {
    const std::string name = AsString(j);
    engine::Ref<Section> s = resolve(name);
    if (!s) throw JsonError("", "no section named \"" + name + "\" (or its file has faults)");
    return s;
  }

  std::vector<engine::Ref<Section>> Sections(const Json& a) const {
    std::vector<engine::Ref<Section>> out;
    ForEach(a, [&](const Json& s, size_t) { out.push_back(SectionNamed(s)); });
    return out;
  }
};

std::vector<DifficultyPoolElem> AsPool(const Json& a) {
  std::vector<DifficultyPoolElem> pool;
  ForEach(a, [&](const Json& e, size_t) {
    toolkit::RejectUnknownMembers(e, {"element", "weight"});
    DifficultyPoolElem elem;
    elem.element = Member(e, "element", AsInt);
    Optional(e, "weight", elem.weight, AsInt);
    pool.push_back(elem);
  });
  return pool;
}

LevelDef AsLevel(const Json& j, const Reader& reader) {
  toolkit::RejectUnknownMembers(
      j, {"levelCount", "sectionCount", "randomDiffPool", "randomDiffPoolAlt", "forcedSections", "comment"});
  LevelDef level;
  level.levelCount = Member(j, "levelCount", AsInt);
  if (level.levelCount < 0) throw JsonError("/levelCount", "must be 0 or more");
  level.sectionCount = Member(j, "sectionCount", AsInt);
  if (level.sectionCount < 1) throw JsonError("/sectionCount", "a level needs at least one section");
  Optional(j, "randomDiffPool", level.randomDiffPool, AsPool);
  Optional(j, "randomDiffPoolAlt", level.randomDiffPoolAlt, AsPool);
  Optional(j, "forcedSections", level.forcedSections, [&](const Json& a) { return reader.Sections(a); });
  if (level.forcedSections.empty() && level.randomDiffPool.empty())
    throw JsonError("/randomDiffPool", "a level without forced sections needs a difficulty pool");
  return level;
}

}  // namespace

ProgressionDef ReadProgression(const Json& j, const SectionResolver& resolve, const SectionDirLister& list) {
  toolkit::RequireObject(j);
  toolkit::RejectUnknownMembers(j, {"replaySameLevelsAfterGameOver", "removePreviousSectionsForNextGame",
                                    "levels", "initialSection", "finalSection", "sections", "sectionDirs"});
  const Reader reader{resolve};
  ProgressionDef p;
  Optional(j, "replaySameLevelsAfterGameOver", p.replaySameLevelsAfterGameOver, AsBool);
  Optional(j, "removePreviousSectionsForNextGame", p.removePreviousSectionsForNextGame, AsBool);
  Optional(j, "sectionDirs", p.sectionDirs, [](const Json& a) {
    std::vector<std::string> dirs;
    ForEach(a, [&](const Json& d, size_t) { dirs.push_back(AsString(d)); });
    return dirs;
  });
  Optional(j, "initialSection", p.initialSection, [&](const Json& s) { return reader.SectionNamed(s); });
  Optional(j, "finalSection", p.finalSection, [&](const Json& s) { return reader.SectionNamed(s); });
  if (!Optional(j, "sections", p.sections, [&](const Json& a) { return reader.Sections(a); })) {
    for (size_t i = 0; i < p.sectionDirs.size(); ++i) {
      for (const std::string& name : list(p.sectionDirs[i])) {
        engine::Ref<Section> s = resolve(name);
        // A file with faults has been reported already; it just stays out of the pool.
        if (s && s != p.initialSection && s != p.finalSection) p.sections.push_back(s);
      }
    }
  }
  if (p.sections.empty()) throw JsonError("/sections", "the section pool is empty");
  p.levels = Member(j, "levels", [&](const Json& a) {
    std::vector<LevelDef> levels;
    ForEach(a, [&](const Json& l, size_t) { levels.push_back(AsLevel(l, reader)); });
    if (levels.empty()) throw JsonError("", "the progression needs at least one level definition");
    return levels;
  });
  return p;
}

}  // namespace tilerush::content
