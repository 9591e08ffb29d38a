/*
 * Fetches a scene's navigation system from the scene itself: one lookup adds it when missing, the
 * other leaves the scene unchanged.
 */
#include "platform/navigation/navigation_system.h"

namespace engine {

NavigationSystem& NavigationSystem::Of(Scene& scene) {
  if (auto* existing = scene.GetSystem<NavigationSystem>()) return *existing;
  return scene.AddSystem<NavigationSystem>();
}

NavigationWorld* NavigationSystem::Find(const Scene& scene) {
  auto* system = scene.GetSystem<NavigationSystem>();
  return system != nullptr ? &system->World() : nullptr;
}

}  // namespace engine
