/*
 * Turns physics colliders into boxes in the surface's own frame, gets a mesh for them from the
 * shared cache and registers it with the scene's navigation world. A mesh and an enabled component
 * may come in either order, so both BuildNavMesh and OnEnable call Place, which does nothing until
 * a mesh exists. Place and Unplace set and clear world_ and surface_ together, and later movement
 * changes only the registered pose, without a new bake.
 */
#include "platform/navigation/nav_mesh_surface.h"

#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace engine {

namespace {

/// The collider's bounds as a box in the surface's frame, or false when it is left out.
bool ToNavBox(const Collider& c, const Vector3& origin, float originYaw, float climb, NavBox& out) {
  const PlacedShape s = c.WorldShape();
  // Undoes the surface's position and yaw: with the surface at (10, 0, 5) and yaw 0, a collider at
  // (12, 0, 5) lands at (2, 0, 0).
  out.center = RotateYaw(s.center - origin, -originYaw);
  if (s.type == ColliderType::Box) {
    out.halfExtents = s.halfExtents;
    out.yaw = s.yaw - originYaw;
  } else {
    out.halfExtents = {s.radius, s.halfHeight, s.radius};
    out.yaw = 0.0f;
  }
  // With climb 0.3, a slab centred at -0.5 with half height 0.5 tops out at 0 and is floor; a wall
  // reaching 2 is an obstacle.
  out.walkable = out.center.y + out.halfExtents.y <= climb;
  return out.walkable || !c.IsTrigger();
}

}  // namespace

NavBakeInput NavMeshSurface::CollectGeometry() const {
  NavBakeInput input;
  std::vector<Collider*> colliders;
  if (collectObjects_ == NavCollectObjects::Children) {
    GetGameObject().GetComponentsInChildren<Collider>(colliders);
  } else {
    for (const Transform* root : Scene().Roots()) {
      const GameObject& go = root->GetGameObject();
      if (!go.IsTemplate()) go.GetComponentsInChildren<Collider>(colliders);
    }
  }
  const Transform& t = GetTransform();
  const Vector3 origin = t.Position();
  const float yaw = YawOf(t.Rotation());
  input.boxes.reserve(colliders.size());
  for (const Collider* c : colliders) {
    if (!c->IsActiveAndEnabled() || !layerMask_.Contains(c->GetGameObject().Layer())) continue;
    NavBox box;
    if (ToNavBox(*c, origin, yaw, settings_.agentMaxClimb, box)) input.boxes.push_back(box);
  }
  return input;
}

bool NavMeshSurface::BuildNavMesh() {
  // The old mesh leaves the world before the bake, so a failure leaves nothing placed.
  Unplace();
  mesh_.reset();
  std::string error;
  mesh_ = NavMeshCache::Shared().GetOrBuild(CollectGeometry(), settings_, &error);
  if (mesh_ == nullptr) {
    Log::Error(error, this);
    return false;
  }
  if (IsActiveAndEnabled()) Place();
  return true;
}

void NavMeshSurface::OnEnable() {
  // The flag keeps the watch and unwatch calls paired.
  if (!watching_) {
    GetGameObject().WatchTransform(true);
    watching_ = true;
  }
  Place();
}

void NavMeshSurface::OnDisable() {
  Unplace();
  if (watching_) {
    GetGameObject().WatchTransform(false);
    watching_ = false;
  }
}

void NavMeshSurface::OnTransformChanged() {
  if (world_ == nullptr || !surface_) return;
  const Transform& t = GetTransform();
  world_->SetSurfacePose(surface_, t.Position(), YawOf(t.Rotation()));
}

void NavMeshSurface::Place() {
  if (mesh_ == nullptr || surface_) return;
  world_ = &NavigationSystem::Of(Scene()).World();
  const Transform& t = GetTransform();
  surface_ = world_->AddSurface(mesh_, t.Position(), YawOf(t.Rotation()));
}

void NavMeshSurface::Unplace() {
  if (world_ != nullptr) world_->RemoveSurface(surface_);
  surface_ = {};
  world_ = nullptr;
}

}  // namespace engine
