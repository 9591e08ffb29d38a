// A section file: read against the starter definitions, then built into a template
// (colliders, grids, doors, bridges) and taken down again.

#include "content/core_def_reader.h"
#include "content/json_values.h"
#include "content/section_builder.h"
#include "content/section_reader.h"
#include "fuzz_support.h"
#include "platform/scene/scene.h"
#include "toolkit/pooling/pools_manager.h"

namespace {

// One scene and one arena context serve every input, so each run has to take down what it builds.
struct World {
  engine::Scene scene;
  tilerush::content::ArenaContext arena;
  World() {
    scene.CreateGameObject("Pools").AddComponent<toolkit::PoolsManager>();
    arena = tilerush::content::ReadCoreDef(
                tilerush::content::LoadJsonFile(tilerush::fuzz::StarterData() / "core/core_def.json"))
                .arena;
  }
};

World& TheWorld() {
  // Built on first use and kept for the life of the process: the definitions file is read once,
  // not once per input.
  static World world;
  return world;
}

}  // namespace

// Builds the world up front, so that loading the starter definitions is no part of the first
// input's run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tilerush::fuzz::QuietLog();
  (void)TheWorld();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& world = TheWorld();
  tilerush::fuzz::ReadParsed(tilerush::fuzz::Text(data, size), [&](const tilerush::content::Json& j) {
    const tilerush::content::SectionDesc desc =
        tilerush::content::ReadSection(j, "fuzz", "sections/fuzz.json", world.arena);
    tilerush::Section& section = tilerush::content::BuildSection(world.scene, desc, world.arena);
    // Taken down at once: no frame runs here, and sections would otherwise pile up in the shared
    // scene.
    world.scene.DestroyImmediate(section.GetGameObject());
  });
  return 0;
}
