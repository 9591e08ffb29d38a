#pragma once
// Section: the root of a section template, one piece of a level. It holds the
// spawn points (entry 0 is the player's) and the zones in order (entry 0 is the
// start zone). When an instance is set up it bakes its own navigation mesh from
// the colliders of the definitions' navigation layers under it (with each zone's
// and door's nav-hidden parts taken out), then sets its zones up (tiles, doors).
//
// A section's mesh depends only on its template, so the bake of a second instance
// of the same template is taken from the shared navigation cache.

#include <cstdint>
#include <vector>

#include "base/core_def.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace engine {
class NavMeshSurface;
}

namespace tilerush {

class Zone;

class Section : public engine::Component {
  ENGINE_COMPONENT(Section)

 public:
  Section() = default;
  Section(const Section& other) = default;

  std::vector<engine::Ref<engine::Transform>> listSpawn;  ///< spawn points; 0 is the player's
  std::vector<engine::Ref<Zone>> zonesTile;               ///< zones in order; 0 is the start zone
  int32_t difficulty = 0;

  /// Bakes the navigation mesh, then sets the zones up. Called once on a fresh instance.
  void Setup(const CoreDef& def);

  /// The surface added by Setup (nullptr before).
  engine::NavMeshSurface* NavMesh() const;
  /// Editor tool: plays a level made of this section alone (TestSection(*this, 1)).
  void Test();
  /// Editor tool: when the scene has an app controller (listening to the core
  /// controller's onSectionTestRequested), its next level is `section` `count` times
  /// over, restarted on the app's next frame; otherwise nothing happens.
  static void TestSection(Section& section, int32_t count);

  int32_t TestRepeatCount() const { return testRepeatCount; }
  void SetTestRepeatCount(int32_t count) { testRepeatCount = count; }

 private:
  int32_t testRepeatCount = 5;
  engine::Ref<engine::NavMeshSurface> navMesh;
};

}  // namespace tilerush
