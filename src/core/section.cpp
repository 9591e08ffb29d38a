#include "core/section.h"

#include "arena/zone.h"
#include "platform/navigation/navigation.h"
#include "platform/scene/game_object.h"

namespace tilerush {

engine::NavMeshSurface* Section::NavMesh() const { return navMesh.Get(); }

void Section::Setup(const CoreDef& def) {
  for (const auto& zone : zonesTile)
    if (Zone* z = zone.Get()) z->DisableForNav(true);

  auto& surface = GetGameObject().AddComponent<engine::NavMeshSurface>();
  surface.SetLayerMask(def.layersNavMesh);
  surface.SetCollectObjects(engine::NavCollectObjects::Children);
  navMesh = &surface;
  surface.BuildNavMesh();

  for (const auto& zone : zonesTile) {
    if (Zone* z = zone.Get()) {
      z->DisableForNav(false);
      z->Setup();
    }
  }
}

}  // namespace tilerush
