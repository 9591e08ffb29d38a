#pragma once
// GenerateTile: a rectangular grid of tiles, spawned once from the definitions'
// tile template (through the pools) when its zone is set up.
//
// Tile (i, j), for i < xCount along world x and j < zCount along world z, stands
// at the generator's world position + (spacing * i, 0, spacing * j); its mesh gets
// the local scale SizeTile and rests on the tile's origin. An end-of-level grid is
// decorative: its tiles do not count in play and alternate white and black in
// spawn order (a checkerboard for an odd zCount, stripes along z for an even one).

#include <cstdint>
#include <vector>

#include "base/core_behaviour.h"
#include "platform/math/vector.h"

namespace tilerush {

class Tile;
class Zone;

class GenerateTile : public CoreBehaviour {
  ENGINE_COMPONENT(GenerateTile)

 public:
  GenerateTile() = default;
  GenerateTile(const GenerateTile& other) = default;

  // Editor-set.
  bool endLevel = false;
  engine::Vector3 SizeTile{1.0f, 0.2f, 1.0f};
  int32_t xCount = 0;
  int32_t zCount = 0;
  float spacing = 1.0f;

  int32_t total = 0;                     ///< xCount * zCount, as last computed
  std::vector<engine::Ref<Tile>> tiles;  ///< what Spawn made, in spawn order

  /// Spawns the grid's tiles for `zone`. Throws ConfigurationError when the
  /// definitions hold no tile template.
  void Spawn(Zone& zone);
  void UpdateTotal() { total = CalculateNbr(); }
  int32_t CalculateNbr() const;
};

}  // namespace tilerush
