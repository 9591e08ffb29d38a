/*
 * Prepares a section for play in a fixed order, hiding nav parts, baking, then showing them and
 * setting up the zones, and forwards the editor's test request to the core controller.
 */
#include "core/section.h"

#include <algorithm>

#include "arena/zone.h"
#include "core/core_controller.h"
#include "platform/navigation/navigation.h"
#include "platform/scene/game_object.h"

namespace tilerush {

engine::NavMeshSurface* Section::NavMesh() const {
  return navMesh.Get();
}

void Section::Setup(const CoreDef& def) {
  for (const auto& zone : zonesTile)
    if (Zone* z = zone.Get()) z->DisableForNav(true);

  auto& surface = GetGameObject().AddComponent<engine::NavMeshSurface>();
  surface.SetLayerMask(def.layersNavMesh);
  surface.SetCollectObjects(engine::NavCollectObjects::Children);
  navMesh = &surface;
  // The mask and the Children setting have to be in place by now, and the zones' parts still
  // hidden, or the mesh would be baked from the wrong colliders.
  surface.BuildNavMesh();

  for (const auto& zone : zonesTile) {
    if (Zone* z = zone.Get()) {
      z->DisableForNav(false);
      z->Setup();
    }
  }
}

void Section::Test() {
  TestSection(*this, 1);
}

void Section::TestSection(Section& section, int32_t count) {
  // The level loop belongs to the app above this folder: ask through the core's event.
  if (CoreController* core = section.Scene().FindObjectOfType<CoreController>())
    core->onSectionTestRequested.Invoke(section, count);
}

}  // namespace tilerush
