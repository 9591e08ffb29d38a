/*
 * Assembles tile objects from components in a scene. One shared helper gives a root its layer, its
 * Tile and Animator, and the two children that show the tile and its owner's mark, then stores
 * pointers to them in the Tile. Both builders create their own root, run that helper, and only
 * then set what differs: the template is marked as pooled and has its state captured, while a
 * bridge tile receives its zone id and neutral colour.
 */
#include "content/tile_builder.h"

#include "arena/blink_color.h"
#include "platform/animation/animator.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/renderer.h"
#include "toolkit/pooling/pooled_object.h"

namespace tilerush::content {
namespace {

// Size and colour are parameters of their own because bridge tiles override them; layer, blink and
// flip settings still come from `desc`.
void Furnish(engine::Scene& scene, engine::GameObject& root, const TileDesc& desc,
             const engine::Vector3& size, const engine::Color& color) {
  root.SetLayer(desc.layer);
  Tile& tile = root.AddComponent<Tile>();
  engine::Animator& animator = root.AddComponent<engine::Animator>();
  for (const char* trigger : {"Flip", "FlipSpecial", "UnFlip"})
    animator.AddParameter(trigger, engine::AnimatorParameterType::Trigger);
  animator.SetEnabled(false);

  engine::GameObject& meshObject = scene.CreateChild("Mesh", root.GetTransform());
  meshObject.SetLayer(desc.layer);
  meshObject.GetTransform().SetLocalScale(size);
  // Lifted by half its height so the box rests on the root: a tile 0.2 high has its centre at 0.1
  // and its top at 0.2.
  meshObject.GetTransform().SetLocalPosition({0.0f, size.y * 0.5f, 0.0f});
  auto& mesh = meshObject.AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box);
  mesh.SetMaterial(engine::Material{"Tile", color});
  auto& blink = meshObject.AddComponent<BlinkColor>();
  blink.timeAnimColor = desc.blinkTime;
  blink.colorAnim = desc.blinkAnim;
  // No size is set here: the collider sits on the scaled child, so the scale that shapes the mesh
  // shapes it too.
  auto& collider = meshObject.AddComponent<engine::BoxCollider>();
  collider.SetTrigger(true);

  // The owner's mark on the tile's top, for the colour-blind palette (hidden until owned).
  engine::GameObject& markObject = scene.CreateChild("Mark", root.GetTransform());
  markObject.SetLayer(desc.layer);
  // The small lift above the top face keeps the mark from flickering against it.
  markObject.GetTransform().SetLocalPosition({0.0f, size.y + 0.004f, 0.0f});
  markObject.GetTransform().SetLocalScale({size.x * 0.55f, 1.0f, size.z * 0.55f});
  auto& mark = markObject.AddComponent<engine::SpriteRenderer>();
  mark.color = engine::Color(0.06f, 0.07f, 0.12f, 0.55f);
  markObject.SetActive(false);
  tile.mark = &mark;

  tile.mesh = &mesh;
  tile.animator = &animator;
  tile.blinkColor = &blink;
  tile.timeAnimColor = desc.timeAnimColor;
  tile.colorAnim = desc.colorAnim;
}

}  // namespace

Tile& BuildTileTemplate(engine::Scene& scene, const TileDesc& desc) {
  engine::GameObject& root = scene.CreateTemplate("Tile");
  // Pools hand clones out inactive; the template itself stays active so that a
  // plain clone (no pool manager) is usable at once.
  root.AddComponent<toolkit::PooledObject>();
  Furnish(scene, root, desc, desc.size, desc.color);
  Tile& tile = *root.GetComponent<Tile>();
  tile.useInGameplay = true;
  // Comes last, so the capture sees the furnished tile with its gameplay flag set.
  tile.CaptureTemplateState();
  return tile;
}

Tile& BuildBridgeTile(engine::Scene& scene, engine::Transform& parent, const TileDesc& desc,
                      const engine::Vector3& localPosition, const engine::Vector3& size,
                      const engine::Color& neutral, int zoneId, bool useInGameplay) {
  engine::GameObject& root = scene.CreateChild("BridgeTile", parent);
  root.GetTransform().SetLocalPosition(localPosition);
  Furnish(scene, root, desc, size, neutral);
  Tile& tile = *root.GetComponent<Tile>();
  tile.useInGameplay = useInGameplay;
  tile.SetSceneData(zoneId, neutral);
  return tile;
}

}  // namespace tilerush::content
