/*
 * Fills a rectangle with pooled tiles, column by column along z, and hands each one to its zone.
 * Spawn places, activates and sets up a tile before recording it in the list; a decorative grid
 * then takes it out of play and colours it.
 */
#include "arena/generate_tile.h"

#include <cstdint>

#include "arena/tile.h"
#include "arena/zone.h"
#include "base/configuration_error.h"
#include "toolkit/pooling/pools_manager.h"

namespace tilerush {

int32_t GenerateTile::CalculateNbr() const {
  // Widened before multiplying: 70000 by 70000 is 4.9 billion, which would overflow 32 bits and is
  // capped at INT32_MAX instead.
  const int64_t n = static_cast<int64_t>(xCount) * zCount;
  return n > 0 ? static_cast<int32_t>(n > INT32_MAX ? INT32_MAX : n) : 0;
}

void GenerateTile::Spawn(Zone& zone) {
  const Tile* prefab = CoreDef().prefabTile.Get();
  if (prefab == nullptr) throw ConfigurationError("The definitions hold no tile template (prefabTile)");
  bool white = true;
  const engine::Vector3 origin = GetTransform().Position();
  tiles.reserve(tiles.size() + static_cast<size_t>(CalculateNbr()));
  for (int32_t i = 0; i < xCount; ++i) {
    for (int32_t j = 0; j < zCount; ++j) {
      Tile* tile = toolkit::PoolsManager::InstantiatePrefab(*prefab, &GetTransform());
      if (tile == nullptr) continue;
      if (engine::MeshRenderer* m = tile->mesh.Get()) {
        engine::Transform& meshTransform = m->GetTransform();
        meshTransform.SetLocalScale(SizeTile);
        engine::Vector3 p = meshTransform.LocalPosition();
        // Raises the mesh by half its height; a SizeTile.y of 0.2 gives 0.1.
        p.y = SizeTile.y * 0.5f;
        meshTransform.SetLocalPosition(p);
      }
      tile->GetTransform().SetPosition(
          {origin.x + spacing * static_cast<float>(i), origin.y, origin.z + spacing * static_cast<float>(j)});
      tile->GetGameObject().SetActive(true);
      tile->SetupTile(zone);
      if (endLevel) {
        tile->useInGameplay = false;
        tile->SetStartColor(white ? engine::Color::White() : engine::Color::Black());
        // The flag carries over from one column to the next: with zCount 3 the first column is
        // white, black, white and the second starts black.
        white = !white;
      }
      tiles.emplace_back(tile);
    }
  }
}

}  // namespace tilerush
