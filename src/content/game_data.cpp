/*
 * Loads the game's data folder into a GameData, turning JSON faults into report entries. The order
 * is fixed: the core definitions supply the arena context used to build the tile template and the
 * sections, and the progression then looks those sections up by name. A fault in the core file
 * ends the load, while a bad section costs only that section.
 */
#include "content/game_data.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "content/core_def_reader.h"
#include "content/json_values.h"
#include "content/progression_reader.h"
#include "content/section_builder.h"
#include "content/section_reader.h"
#include "content/tile_builder.h"

namespace tilerush::content {
namespace fs = std::filesystem;

namespace {

/// Builds templates with destruction immediate, and restores the scene's state after.
class NotPlaying {
 public:
  // The destructor puts the old state back on every way out, early returns included. Copying is
  // disabled because a second copy would restore it twice.
  explicit NotPlaying(engine::Scene& scene) : scene_(scene), was_(scene.IsPlaying()) {
    scene.SetPlaying(false);
  }
  ~NotPlaying() { scene_.SetPlaying(was_); }
  NotPlaying(const NotPlaying&) = delete;
  NotPlaying& operator=(const NotPlaying&) = delete;

 private:
  engine::Scene& scene_;
  bool was_;
};

std::string Relative(const fs::path& file, const fs::path& base) {
  std::error_code ec;
  const fs::path rel = fs::relative(file, base, ec);
  // If no relative path can be formed, the path is used as given. Forward slashes keep section
  // names the same on every platform.
  return (ec || rel.empty() ? file : rel).generic_string();
}

/// Section files under `dir`, sorted by path.
std::vector<fs::path> SectionFiles(const fs::path& dir, bool recursive) {
  // A missing folder gives an empty list, not a fault.
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return files;
  auto add = [&](const fs::directory_entry& e) {
    if (e.is_regular_file(ec) && e.path().extension() == ".json") files.push_back(e.path());
  };
  if (recursive) {
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) add(*it);
  } else {
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) add(*it);
  }
  // Directory iteration has no set order, so sorting keeps the load order and listed names
  // repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

std::string SectionName(const fs::path& file, const fs::path& sectionsDir) {
  fs::path rel = fs::path(Relative(file, sectionsDir));
  // A file world/03.json under the sections folder gets the name "world/03".
  rel.replace_extension();
  return rel.generic_string();
}

bool LoadCore(const fs::path& dataDir, Report& report, GameData& out) {
  try {
    CoreDefData core = ReadCoreDef(LoadJsonFile(dataDir / kCoreDefFile));
    // Reached only after a complete read, so a fault leaves the output untouched.
    out.coreDef = std::move(core.def);
    out.arena = std::move(core.arena);
    return true;
  } catch (const JsonError& e) {
    report.Fault(kCoreDefFile, e.Pointer(), e.Reason());
    return false;
  }
}

void LoadSections(engine::Scene& scene, const fs::path& dataDir, Report& report, GameData& out) {
  const fs::path sectionsDir = dataDir / kSectionsDir;
  for (const fs::path& file : SectionFiles(sectionsDir, true)) {
    const std::string rel = Relative(file, dataDir);
    const std::string name = SectionName(file, sectionsDir);
    try {
      SectionDesc desc = ReadSection(LoadJsonFile(file), name, rel, out.arena);
      // The section is built before its desc is moved away. A fault in either step leaves no entry
      // in the two maps, and the loop goes on with the next file.
      Section& section = BuildSection(scene, desc, out.arena);
      out.sections[name] = engine::Ref<Section>(section);
      out.descs[name] = std::move(desc);
    } catch (const JsonError& e) {
      report.Fault(rel, e.Pointer(), e.Reason());
    }
  }
}

bool LoadProgression(const fs::path& dataDir, Report& report, GameData& out) {
  const SectionResolver resolve = [&](const std::string& name) {
    const auto it = out.sections.find(name);
    // An unknown name gives an empty reference, leaving the progression reader to deal with it.
    return it != out.sections.end() ? it->second : engine::Ref<Section>();
  };
  const SectionDirLister list = [&](const std::string& dir) {
    std::vector<std::string> names;
    // The folder is given relative to the data folder and searched without its subfolders, but
    // names are formed relative to the sections folder so that they match the keys of the sections
    // map.
    for (const fs::path& file : SectionFiles(dataDir / dir, false))
      names.push_back(SectionName(file, dataDir / kSectionsDir));
    return names;
  };
  try {
    auto progression = std::make_shared<ProgressionDef>(
        ReadProgression(LoadJsonFile(dataDir / kProgressionFile), resolve, list));
    out.coreDef->SetProgression(std::move(progression));
    return true;
  } catch (const JsonError& e) {
    report.Fault(kProgressionFile, e.Pointer(), e.Reason());
    return false;
  }
}

}  // namespace

Section* GameData::FindSection(const std::string& name) const {
  const auto it = sections.find(name);
  return it != sections.end() ? it->second.Get() : nullptr;
}

std::string GameData::NameOf(const Section& section) const {
  // Sections are compared by address, and one that was not loaded here gives an empty name.
  for (const auto& [name, ref] : sections)
    if (ref.Get() == &section) return name;
  return {};
}

bool LoadGameData(engine::Scene& scene, const fs::path& dataDir, Report& report, GameData& out) {
  // The report may already hold faults from elsewhere, so success means that this load added none.
  const size_t faultsBefore = report.FaultCount();
  std::error_code ec;
  if (!fs::is_directory(dataDir, ec)) {
    report.Fault(dataDir.generic_string(), "", "is not a folder");
    return false;
  }
  NotPlaying building(scene);
  if (!LoadCore(dataDir, report, out)) return false;
  out.coreDef->prefabTile = &BuildTileTemplate(scene, out.arena.tile);
  LoadSections(scene, dataDir, report, out);
  LoadProgression(dataDir, report, out);
  return report.FaultCount() == faultsBefore;
}

fs::path DefaultDataDir() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("TILERUSH_CONTENT_DIR"); env != nullptr && *env != '\0') return env;
  return TILERUSH_SOURCE_DATA_DIR;
}

}  // namespace tilerush::content
