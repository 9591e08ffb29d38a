#pragma once
// NavigationSystem: a scene's navigation surfaces (a NavigationWorld), added to the
// scene by the first NavMeshSurface that is enabled in it, or by Of.

#include "platform/navigation/navigation_world.h"
#include "platform/scene/scene.h"

namespace engine {

class NavigationSystem final : public SceneSystem {
 public:
  /// The scene's navigation system, added on first use.
  static NavigationSystem& Of(Scene& scene);
  /// The scene's navigation world, or nullptr when nothing has added one yet.
  static NavigationWorld* Find(const Scene& scene);

  NavigationWorld& World() { return world_; }
  const NavigationWorld& World() const { return world_; }

 private:
  NavigationWorld world_;
};

}  // namespace engine
