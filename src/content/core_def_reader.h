#pragma once
// Reading data/core/core_def.json: every value of CoreDef and its records, the
// palette, the named physics layers, the tile template's look and the arena's
// default look. Templates the file cannot describe (player, AI, stun effect) are
// left empty for the character content to fill.

#include <memory>

#include "base/core_def.h"
#include "content/arena_style.h"
#include "content/json_values.h"

namespace tilerush::content {

struct CoreDefData {
  std::shared_ptr<CoreDef> def;
  ArenaContext arena;
};

/// Throws JsonError for the first fault found.
CoreDefData ReadCoreDef(const Json& document);

}  // namespace tilerush::content
