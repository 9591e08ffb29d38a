#pragma once
// Physics: the module's public header. Game code includes this one and nothing
// below it (no Box2D types leak through).
//
//   RigidBody                      a moving body (rigid_body.h)
//   BoxCollider, CapsuleCollider,  shapes with a trigger flag (primitive_colliders.h); without a
//   SphereCollider                 rigid body above them they are static
//   LayerMask                      a set of layers (layer_matrix.h)
//   Physics::OverlapSphereNonAlloc colliders reached by a sphere, into a fixed buffer
//   Physics::OverlapSphere         every collider reached by a sphere, into a vector
//   Physics::Raycast               the nearest collider on a ray
//   Physics::IgnoreLayerCollision  the layer matrix of the scene's world
//
// The world of a scene steps after the FixedUpdate list (physics_system.h); trigger
// calls come after the step. Queries see the poses of the last step: a transform
// moved since then reaches physics at the next one (unless the scene's
// PhysicsSystem was asked to SetAutoSyncTransforms(true)).

#include <span>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/layer_matrix.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"

namespace engine::Physics {

/// Colliders on layers of `mask` whose shape the sphere reaches, written to `results`;
/// returns how many (at most `results.size()`: more are dropped with a warning, so a
/// query that may reach many uses OverlapSphere). Allocates nothing once the buffer
/// size has been seen.
inline int OverlapSphereNonAlloc(Scene& scene, const Vector3& position, float radius,
                                 std::span<Collider*> results, LayerMask mask,
                                 QueryTriggers triggers = QueryTriggers::Collide) {
  return PhysicsSystem::Of(scene).OverlapSphere(position, radius, results, mask, triggers);
}

/// Every collider on layers of `mask` the sphere reaches, `results` sized to the need;
/// returns the count. A buffer kept from call to call allocates nothing once it has
/// held the most a query reaches.
inline int OverlapSphere(Scene& scene, const Vector3& position, float radius, std::vector<Collider*>& results,
                         LayerMask mask, QueryTriggers triggers = QueryTriggers::Collide) {
  return PhysicsSystem::Of(scene).OverlapSphere(position, radius, results, mask, triggers);
}

/// True when the ray from `origin` along `direction` meets a collider on a layer of `mask`
/// within `maxDistance`; the nearest one goes to `hit`. A ray starting inside a collider
/// does not see that collider.
inline bool Raycast(Scene& scene, const Vector3& origin, const Vector3& direction, float maxDistance,
                    LayerMask mask, RaycastHit* hit = nullptr,
                    QueryTriggers triggers = QueryTriggers::Collide) {
  return PhysicsSystem::Of(scene).Raycast(origin, direction, maxDistance, mask, hit, triggers);
}

/// Makes layers `a` and `b` ignore each other (or meet again). A layer may ignore itself.
inline void IgnoreLayerCollision(Scene& scene, int a, int b, bool ignore = true) {
  PhysicsSystem::Of(scene).SetLayerCollision(a, b, !ignore);
}

inline bool GetIgnoreLayerCollision(Scene& scene, int a, int b) {
  return !PhysicsSystem::Of(scene).World().Layers().Collides(a, b);
}

}  // namespace engine::Physics
