/*
 * Builds a section template in the scene as a tree of objects from a SectionDesc, and wires the
 * components to one another. BuildSection makes the root with its spawn points and boxes, then
 * calls BuildZone for each zone, which calls BuildDoor for each of its doors. Components refer to
 * objects built here, so a target is created before it is assigned, and links between zones wait
 * until all zones exist. The desc is taken as already checked: nothing here reports a fault.
 */
#include "content/section_builder.h"

#include <string>

#include "arena/door.h"
#include "arena/generate_tile.h"
#include "arena/reset_collider_layer.h"
#include "arena/win_zone.h"
#include "arena/zone.h"
#include "content/tile_builder.h"
#include "platform/animation/animator.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/renderer.h"

namespace tilerush::content {
namespace {

engine::GameObject& Child(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                          const engine::Vector3& position = {}) {
  engine::GameObject& go = scene.CreateChild(name, parent);
  go.GetTransform().SetLocalPosition(position);
  return go;
}

/// Boxes reaching this high over their floor (walls, posts, lintels) may hide a character;
/// lower ones (ponds, kerbs) never do.
constexpr float kCutAwayTop = 1.0f;

// The size becomes the object's scale, so neither the mesh nor the collider is given a size of its
// own. cutAway is only a request: the box's top, measured in its parent's frame, must also reach
// kCutAwayTop. A wall 2 high centred at y 1 tops out at 2 and qualifies; a kerb 0.2 high centred
// at y 0.1 stops at 0.2 and does not.
engine::GameObject& BuildBox(engine::Scene& scene, engine::Transform& parent, const BoxDesc& box,
                             const std::string& fallbackName, bool cutAway = false) {
  engine::GameObject& go = Child(scene, parent, box.name.empty() ? fallbackName : box.name, box.position);
  go.GetTransform().SetLocalEulerAngles({0.0f, box.yawDegrees, 0.0f});
  go.GetTransform().SetLocalScale(box.size);
  go.SetLayer(box.layer);
  if (box.visible) {
    auto& mesh = go.AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box);
    mesh.SetMaterial(engine::Material{go.Name(), box.color});
    // What stands as tall as a character opens where it would hide one from the camera.
    mesh.cutAway = cutAway && box.position.y + 0.5f * box.size.y >= kCutAwayTop;
  }
  // Independent of the mesh, so an invisible box can still be solid.
  if (box.collider) go.AddComponent<engine::BoxCollider>();
  return go;
}

void BuildBoxes(engine::Scene& scene, engine::Transform& parent, const std::vector<BoxDesc>& boxes,
                const std::string& group, const std::string& item, bool cutAway = false) {
  // An empty list leaves no group object behind. Otherwise the holder sits at the parent's origin,
  // so box positions still read as local to the parent.
  if (boxes.empty()) return;
  engine::GameObject& holder = Child(scene, parent, group);
  for (size_t i = 0; i < boxes.size(); ++i)
    BuildBox(scene, holder.GetTransform(), boxes[i], item + std::to_string(i), cutAway);
}

/// A door collider object standing on the floor: its object sits at the collider's
/// floor position (so it can be moved onto a bridge tile) and the box keeps its height.
engine::BoxCollider& BuildBlocking(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                                   const ColliderDesc& desc, int layer, bool trigger) {
  engine::GameObject& go = Child(scene, parent, name, {desc.center.x, 0.0f, desc.center.z});
  go.SetLayer(layer);
  auto& collider = go.AddComponent<engine::BoxCollider>();
  // Splitting the centre leaves the box where the desc puts it: for (0, 1.5, 2) the object goes to
  // (0, 0, 2) and the collider's centre to (0, 1.5, 0).
  collider.SetCenter({0.0f, desc.center.y, 0.0f});
  collider.SetSize(desc.size);
  collider.SetTrigger(trigger);
  return collider;
}

Door& BuildDoor(engine::Scene& scene, engine::Transform& zoneTransform, const ZoneDesc& zone,
                const DoorDesc& desc, size_t index, const ArenaContext& ctx) {
  const ArenaStyle& style = ctx.style;
  engine::GameObject& root = Child(scene, zoneTransform, "Door_" + std::to_string(index), desc.position);
  root.GetTransform().SetLocalEulerAngles({0.0f, desc.yawDegrees, 0.0f});
  // The door's own trigger collider is on this root, so the root carries the trigger layer; the
  // barrier and blocker are children with layer 0 of their own.
  root.SetLayer(style.triggerLayer);
  Door& door = root.AddComponent<Door>();
  auto& trigger = root.AddComponent<engine::BoxCollider>();
  trigger.SetCenter(desc.trigger.center);
  trigger.SetSize(desc.trigger.size);
  trigger.SetTrigger(true);
  auto& anim = root.AddComponent<engine::Animator>();
  anim.AddParameter("OpenDoor", engine::AnimatorParameterType::Trigger);
  anim.AddParameter("CloseDoor", engine::AnimatorParameterType::Trigger);
  door.anim = &anim;
  door.bridgeFillStep = ctx.tile.bridgeFillStep;

  door.StartDoor = &Child(scene, root.GetTransform(), "Approach", desc.approach);
  engine::BoxCollider& barrier = BuildBlocking(scene, root.GetTransform(), "Barrier", desc.barrier, 0, false);
  engine::BoxCollider& blocker = BuildBlocking(scene, root.GetTransform(), "Blocker", desc.blocker, 0, false);
  // The same two colliders are handed to the ResetColliderLayer below; keep both lists in step so
  // that the two components refer to one pair.
  door.colliderChara = {&barrier, &blocker};
  door.disableForNav = {&barrier.GetGameObject(), &blocker.GetGameObject()};

  engine::GameObject& bridge = Child(scene, root.GetTransform(), "Bridge");
  // A door in zone 2 whose bridge names no zone gets tiles of zone 2; a bridge that names zone 3
  // gets tiles of zone 3.
  const int tileZone = desc.bridge.zone.value_or(zone.id);
  for (size_t i = 0; i < desc.bridge.tiles.size(); ++i) {
    Tile& tile = BuildBridgeTile(scene, bridge.GetTransform(), ctx.tile, desc.bridge.tiles[i],
                                 desc.bridge.size, desc.bridge.color, tileZone, desc.bridge.useInGameplay);
    tile.GetGameObject().SetName("BridgeTile_" + std::to_string(i));
    // Appended in desc order, so entry i is BridgeTile_i and the walking order is kept.
    door.listTileAnim.emplace_back(tile);
  }

  engine::BoxCollider& resetCollider =
      BuildBlocking(scene, root.GetTransform(), "Reset", desc.reset, style.triggerLayer, true);
  auto& reset = resetCollider.GetGameObject().AddComponent<ResetColliderLayer>();
  reset.colliderChara = {&barrier, &blocker};
  door.resetColliderLayer = &reset;

  for (size_t i = 0; i < desc.parts.size(); ++i) {
    engine::GameObject& part =
        BuildBox(scene, root.GetTransform(), desc.parts[i], "Part_" + std::to_string(i), true);
    // An invisible part has no renderer: it is still built, but does not join door.doors.
    if (auto* mesh = part.GetComponent<engine::MeshRenderer>()) door.doors.emplace_back(mesh);
  }
  BuildBoxes(scene, root.GetTransform(), desc.walls, "Walls", "Wall_", true);
  BuildBoxes(scene, root.GetTransform(), desc.floors, "Floors", "Floor_");
  if (!desc.hiddenForNav.empty()) {
    // Each box is registered on its own here, whereas a zone registers just the holder of its
    // hidden boxes.
    engine::GameObject& hidden = Child(scene, root.GetTransform(), "NavHidden");
    for (size_t i = 0; i < desc.hiddenForNav.size(); ++i)
      door.disableForNav.emplace_back(
          &BuildBox(scene, hidden.GetTransform(), desc.hiddenForNav[i], "Hidden_" + std::to_string(i)));
  }
  if (!desc.shownForNav.empty()) {
    engine::GameObject& navOnly = Child(scene, root.GetTransform(), "NavOnly");
    for (size_t i = 0; i < desc.shownForNav.size(); ++i) {
      engine::GameObject& box =
          BuildBox(scene, navOnly.GetTransform(), desc.shownForNav[i], "NavOnly_" + std::to_string(i));
      // The reverse of the hidden boxes: these start inactive, so they take no part in the section
      // until something turns them on.
      box.SetActive(false);
      door.stayDisable.emplace_back(&box);
    }
  }
  return door;
}

Zone& BuildZone(engine::Scene& scene, engine::Transform& sectionTransform, const ZoneDesc& desc,
                const ArenaContext& ctx) {
  engine::GameObject& root = Child(scene, sectionTransform, "Zone_" + std::to_string(desc.id), desc.position);
  Zone& zone = root.AddComponent<Zone>();
  zone.idZone = desc.id;
  zone.nbrTileNeed = desc.nbrTileNeed;

  // Made even when there are no grids, so parentGenerateTiles is set for every zone; the NavHidden
  // holder below follows the same rule.
  engine::GameObject& grids = Child(scene, root.GetTransform(), "Grids");
  zone.parentGenerateTiles = &grids;
  for (size_t i = 0; i < desc.grids.size(); ++i) {
    const GridDesc& g = desc.grids[i];
    auto& generator = Child(scene, grids.GetTransform(), "Grid_" + std::to_string(i), g.position)
                          .AddComponent<GenerateTile>();
    generator.endLevel = g.endLevel;
    generator.SizeTile = g.sizeTile;
    generator.xCount = g.xCount;
    generator.zCount = g.zCount;
    generator.spacing = g.spacing;
    // Stays after the assignments, so that it works from the desc's values and not the component's
    // defaults.
    generator.UpdateTotal();
  }
  engine::GameObject& hidden = Child(scene, root.GetTransform(), "NavHidden");
  zone.disableForNav = &hidden;
  for (size_t i = 0; i < desc.hiddenForNav.size(); ++i)
    BuildBox(scene, hidden.GetTransform(), desc.hiddenForNav[i], "Hidden_" + std::to_string(i));

  BuildBoxes(scene, root.GetTransform(), desc.floors, "Floors", "Floor_");
  BuildBoxes(scene, root.GetTransform(), desc.walls, "Walls", "Wall_", true);
  BuildBoxes(scene, root.GetTransform(), desc.decor, "Decor", "Decor_", true);
  for (size_t i = 0; i < desc.doors.size(); ++i)
    zone.doors.emplace_back(BuildDoor(scene, root.GetTransform(), desc, desc.doors[i], i, ctx));
  if (desc.winZone)
    zone.winZone = &Child(scene, root.GetTransform(), "WinZone", *desc.winZone).AddComponent<WinZone>();
  return zone;
}

}  // namespace

Section& BuildSection(engine::Scene& scene, const SectionDesc& desc, const ArenaContext& ctx) {
  engine::GameObject& root = scene.CreateTemplate(desc.name);
  Section& section = root.AddComponent<Section>();
  section.difficulty = desc.difficulty;
  section.SetTestRepeatCount(desc.testRepeatCount);

  engine::GameObject& spawns = Child(scene, root.GetTransform(), "Spawns");
  for (size_t i = 0; i < desc.spawnPoints.size(); ++i)
    section.listSpawn.emplace_back(
        Child(scene, spawns.GetTransform(), "Spawn_" + std::to_string(i), desc.spawnPoints[i])
            .GetTransform());
  BuildBoxes(scene, root.GetTransform(), desc.floors, "Floors", "Floor_");
  BuildBoxes(scene, root.GetTransform(), desc.walls, "Walls", "Wall_", true);
  BuildBoxes(scene, root.GetTransform(), desc.decor, "Decor", "Decor_", true);

  // Zones are built in one pass and linked in a second, because nextZone may name a zone later in
  // the list.
  std::vector<Zone*> zones;
  for (const ZoneDesc& z : desc.zones) zones.push_back(&BuildZone(scene, root.GetTransform(), z, ctx));
  for (size_t i = 0; i < desc.zones.size(); ++i) {
    // nextZone is an id, not an index: with zones of ids 10 and 20, a nextZone of 20 gives
    // ZoneIndex 1 and so zones[1]. ZoneIndex returns -1 for an unknown id, which is no valid index
    // here, so the desc must hold only known zone ids.
    if (desc.zones[i].nextZone)
      zones[i]->nextZone = zones[static_cast<size_t>(desc.ZoneIndex(*desc.zones[i].nextZone))];
    section.zonesTile.emplace_back(zones[i]);
  }
  return section;
}

}  // namespace tilerush::content
