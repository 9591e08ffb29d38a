#pragma once
// Loading the designers' data into templates:
//
//   <data>/core/core_def.json      the definitions, palette, layers, tile and arena look
//   <data>/core/progression.json   levels, section pool, fixed first and last sections
//   <data>/sections/**.json        one file per section template
//
// Every file is checked; a bad one is reported by file, JSON pointer and reason and
// left out (a bad section file only costs that section). Templates are built with
// the scene not playing, so whatever must be torn down goes at once.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "base/core_def.h"
#include "content/arena_style.h"
#include "content/report.h"
#include "content/section_desc.h"
#include "core/section.h"
#include "platform/scene/scene.h"

namespace tilerush::content {

struct GameData {
  /// The definitions with their progression, tile template and section templates.
  /// The player, AI and stun-effect templates are left for the character content.
  std::shared_ptr<CoreDef> coreDef;
  ArenaContext arena;
  /// Every section that loaded, by name, with the desc it was built from.
  std::map<std::string, engine::Ref<Section>> sections;
  std::map<std::string, SectionDesc> descs;

  /// The section of that name, or nullptr.
  Section* FindSection(const std::string& name) const;
  /// The name of a section template, or "" when it is none of these.
  std::string NameOf(const Section& section) const;
};

inline constexpr const char* kCoreDefFile = "core/core_def.json";
inline constexpr const char* kProgressionFile = "core/progression.json";
inline constexpr const char* kSectionsDir = "sections";
inline constexpr const char* kABTestsDir = "abtests";

/// Loads everything under `dataDir` into `out`. Returns whether it loaded without
/// fault (false also when only some section files were bad; `out` then holds the rest).
bool LoadGameData(engine::Scene& scene, const std::filesystem::path& dataDir, Report& report, GameData& out);

/// The content folder: $TILERUSH_CONTENT_DIR when set, else the source tree's data/ folder.
/// (TILERUSH_DATA_DIR names the player's data folder, where the save file lives.)
std::filesystem::path DefaultDataDir();

}  // namespace tilerush::content
