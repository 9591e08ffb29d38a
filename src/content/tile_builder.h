#pragma once
// Building tile objects: the definitions' tile template (pooled, from which grids
// spawn) and the hand-placed tiles of door bridges (plain scene objects).
//
// A tile is a root holding Tile (and the flip Animator, off until a flip), with one
// child "Mesh": the unit box MeshRenderer scaled to the tile's size and resting on
// the root, its BlinkColor, and a trigger BoxCollider that characters touch.

#include "arena/tile.h"
#include "content/arena_style.h"
#include "platform/scene/scene.h"

namespace tilerush::content {

/// The tile template (a pooled template root named "Tile").
Tile& BuildTileTemplate(engine::Scene& scene, const TileDesc& desc);

/// A bridge tile under `parent` (part of a template or live), at `localPosition`,
/// with its own size, neutral colour, zone id and gameplay flag.
Tile& BuildBridgeTile(engine::Scene& scene, engine::Transform& parent, const TileDesc& desc,
                      const engine::Vector3& localPosition, const engine::Vector3& size,
                      const engine::Color& neutral, int zoneId, bool useInGameplay);

}  // namespace tilerush::content
