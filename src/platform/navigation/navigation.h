#pragma once
// Navigation: the module's public header. Game code includes this one (no Recast or
// Detour types leak through).
//
//   NavMeshSurface              bakes a section's mesh from its colliders (nav_mesh_surface.h)
//   NavMesh::CalculatePath      status (complete, partial, invalid) and corner points
//   NavMesh::SamplePosition     the nearest navigable point within a radius
//   NavMeshPath, NavMeshHit     the results (navigation_world.h)
//   NavBuildSettings            the bake's tuning, explained (nav_build_settings.h)
//
// Every surface of a scene takes part in the queries; a path runs on the surface
// under its start. Surfaces go away with their objects.

#include "platform/navigation/nav_build_settings.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation_system.h"
#include "platform/navigation/navigation_world.h"

namespace engine::NavMesh {

inline constexpr int AllAreas = kAllNavAreas;

/// Path from `source` to `target` over the areas of `areaMask`; true when there is one,
/// complete or partial. See NavigationWorld::CalculatePath.
inline bool CalculatePath(Scene& scene, const Vector3& source, const Vector3& target, int areaMask,
                          NavMeshPath& path) {
  return NavigationSystem::Of(scene).World().CalculatePath(source, target, areaMask, path);
}

/// The nearest navigable point within `maxDistance` of `sourcePosition`.
inline bool SamplePosition(Scene& scene, const Vector3& sourcePosition, float maxDistance, int areaMask,
                           NavMeshHit& hit) {
  return NavigationSystem::Of(scene).World().SamplePosition(sourcePosition, maxDistance, areaMask, hit);
}

}  // namespace engine::NavMesh
