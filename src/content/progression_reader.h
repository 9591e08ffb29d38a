#pragma once
// Reading data/core/progression.json. Sections are named by their file's path
// under sections/ without ".json" ("meadow", "fixed/podium"). When the file lists
// no "sections", the pool is every section file directly inside the folders of
// "sectionDirs" (relative to the data folder), in file-name order, so that a
// designer adds a section to the game by writing its file.

#include <functional>
#include <string>
#include <vector>

#include "base/progression_def.h"
#include "content/json_values.h"
#include "core/section.h"

namespace tilerush::content {

/// Finds a section template by name; an empty handle when there is none.
using SectionResolver = std::function<engine::Ref<Section>(const std::string& name)>;
/// The names of the section files found in one folder of sectionDirs.
using SectionDirLister = std::function<std::vector<std::string>(const std::string& dir)>;

/// Throws JsonError for the first fault found (an unknown section name included).
ProgressionDef ReadProgression(const Json& document, const SectionResolver& resolve,
                               const SectionDirLister& list);

}  // namespace tilerush::content
