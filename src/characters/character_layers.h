#pragma once
// The physics layers of the race, in one place.
//
// Every character's body sits on a layer of its own, 12 + its id (the player is 0,
// so layer 12; the AI characters 13, 14 ...). A door lets only its owner through by
// moving its blocking colliders between layer 0, which blocks every character, and
// the owner's layer, which blocks every character but the owner. For that to work
// the collision matrix must say:
//
//   - each character layer (12 to 31) meets layer 0 and every other character layer:
//     walls and closed doors block everyone, characters push each other;
//   - a character layer does NOT meet itself: a barrier moved onto the owner's layer
//     no longer touches the owner, and a character's own colliders never pair up.
//
// Every other pair keeps the engine's default (everything meets everything), so the
// tiles' colliders and the level's triggers reach every character. Call
// SetupCharacterLayers once per scene at start-up, before the first character is
// created. Twenty layers from 12 to 31 cap a level at twenty characters.

#include <cstdint>

#include "platform/physics/layer_matrix.h"

namespace engine {
class Scene;
}

namespace tilerush {

/// Layer of closed door colliders and walls: it blocks every character.
inline constexpr int kBlockEveryoneLayer = 0;
/// Layer of the character whose id is 0; character n is on kFirstCharacterLayer + n.
inline constexpr int kFirstCharacterLayer = 12;
/// How many characters can have a layer of their own.
inline constexpr int kMaxCharacters = engine::kLayerCount - kFirstCharacterLayer;

/// The physics layer of the character `idChara` (0 for the player). Ids outside
/// [0, kMaxCharacters) have no layer: -1.
constexpr int CharacterLayer(int32_t idChara) {
  return idChara >= 0 && idChara < kMaxCharacters ? kFirstCharacterLayer + idChara : -1;
}

/// Every character layer.
constexpr engine::LayerMask AllCharacterLayers() {
  uint32_t bits = 0;
  for (int layer = kFirstCharacterLayer; layer < engine::kLayerCount; ++layer) bits |= uint32_t{1} << layer;
  return engine::LayerMask(bits);
}

/// Applies the rules above to a layer matrix.
void SetupCharacterLayers(engine::LayerMatrix& matrix);
/// Applies the rules above to the scene's physics world (created if needed).
void SetupCharacterLayers(engine::Scene& scene);

}  // namespace tilerush
