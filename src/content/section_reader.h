#pragma once
// Reading a section file into a SectionDesc, with every fault named by JSON pointer.
// Structural rules are checked here (sizes, counts, known zone ids, distinct ids);
// whether the layout can be played is the validator's business.

#include <string>

#include "content/arena_style.h"
#include "content/json_values.h"
#include "content/section_desc.h"

namespace tilerush::content {

/// Throws JsonError for the first fault found.
SectionDesc ReadSection(const Json& document, const std::string& name, const std::string& file,
                        const ArenaContext& context);

}  // namespace tilerush::content
