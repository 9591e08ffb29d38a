#pragma once
// Building a section template from its checked desc: the Section root with its
// spawn points, floors, walls and decorations, and one object per zone with its
// grid generators, nav-hidden parts, doors (barrier, bridge blocker, bridge tiles,
// approach point, reset trigger, own trigger, visible parts) and win zone.
//
//   Section
//     Spawns/Spawn_i          Floors/, Walls/, Decor/   (boxes: collider and/or mesh)
//     Zone_<id>   (Zone)
//       Grids/Grid_j   (GenerateTile)      NavHidden/ (the zone's disableForNav)
//       Floors/, Walls/, Decor/            WinZone (WinZone), final zone only
//       Door_k   (Door, trigger BoxCollider, Animator; trigger layer)
//         Approach   Barrier (BoxCollider, layer 0)   Blocker (BoxCollider, layer 0)
//         Bridge/BridgeTile_n (Tile)   Reset (ResetColliderLayer, trigger)
//         Part_m (mesh)   Walls/, Floors/, NavHidden/, NavOnly/
//
// The barrier and the blocker are hidden during the navigation bake with the
// door's other nav-hidden parts, so the mesh runs through every door.

#include "content/arena_style.h"
#include "content/section_desc.h"
#include "core/section.h"
#include "platform/scene/scene.h"

namespace tilerush::content {

/// A new template named after the section. The scene should not be playing.
Section& BuildSection(engine::Scene& scene, const SectionDesc& desc, const ArenaContext& context);

}  // namespace tilerush::content
