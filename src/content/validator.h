#pragma once
// ValidateData: checks the designers' data the way the game will use it. Every
// file is loaded as the game loads it (definitions, progression, sections and the
// character files); then every section is instantiated, its
// navigation mesh baked and its zones set up, and real path queries on that mesh
// check that it can be played:
//
//   - zone ids are distinct; the zones chain from the start zone to a win zone
//   - each zone has at least as many doors as characters can enter it (one per
//     spawn point in the start zone, one fewer after each zone that eliminates)
//   - the palette holds at least as many colours as the section has spawn points
//   - each zone holds at least the tiles it asks for
//   - every spawn point stands on the mesh and can walk to every door of its zone
//   - every door leads on: approach point, barrier, own trigger, bridge in walking
//     order, reset trigger further on, the door's own position placed so that an AI
//     walking to it stops inside its trigger, and a walkable way from its approach
//     through the door into the next zone, without a detour
//   - the win zone can be reached from the first spawn point
//   - (a warning) every difficulty the levels draw has sections in the pool
//   - the A/B files under abtests/ load, with the loader's warnings (ab_tests_loader.h)
//   - every screen layout under layouts/ builds: known components, actions and
//     references, anchors in place (layout_loader.h)
//   - the locales load, and their translations agree with the default locale
//     (locales_check.h)
//   - the characters' figures read (figure_reader.h), and each character's figure is one of them
//
// Each fault is named by file, JSON pointer and reason. Returns 0 when nothing is
// wrong, 1 otherwise (warnings do not count).

#include <filesystem>

#include "base/core_def.h"
#include "base/progression_def.h"
#include "content/report.h"

namespace tilerush::content {

int ValidateData(const std::filesystem::path& dataDir, Report& report);

/// Warns of difficulties the levels draw that no section of the pool has: the
/// generator then falls back on any section, with a warning at every draw.
void CheckProgression(const ProgressionDef& progression, Report& report);
/// The difficulty a player can climb: no AI step (nor the base AI without steps) runs
/// faster than the player can with a good line (its top speed over its input ratios,
/// against the player's over the whole joystick). How steep the steps are is measured
/// (the balance tool's journey), not checked here.
void CheckDifficulty(const CoreDef& def, Report& report);

}  // namespace tilerush::content
