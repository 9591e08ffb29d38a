/*
 * Writes the character collision rules into a layer matrix; the scene version then refilters its
 * physics world.
 */
#include "characters/character_layers.h"

#include "platform/physics/physics_system.h"

namespace tilerush {

void SetupCharacterLayers(engine::LayerMatrix& matrix) {
  for (int a = kFirstCharacterLayer; a < engine::kLayerCount; ++a) {
    matrix.SetCollides(a, kBlockEveryoneLayer, true);
    // Layer 12 meets 13 but not itself, which lets owners through their doors.
    for (int b = kFirstCharacterLayer; b < engine::kLayerCount; ++b) matrix.SetCollides(a, b, a != b);
  }
}

void SetupCharacterLayers(engine::Scene& scene) {
  engine::PhysicsSystem& physics = engine::PhysicsSystem::Of(scene);
  SetupCharacterLayers(physics.World().Layers());
  physics.World().RefilterAll();
}

}  // namespace tilerush
