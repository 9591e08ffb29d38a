#pragma once
// PhysicsSystem: a scene's physics world, stepped by the frame loop.
//
// The first rigid body or collider enabled in a scene adds the system (Of); a
// game that wants to set the layer matrix up front calls Of itself. Each fixed step,
// after the FixedUpdate list:
//   1. transforms changed by game code since the last step reach the world
//      (unless SetAutoSyncTransforms(true) asked for it, there is no syncing in
//      between: a query sees the poses of the last step)
//   2. the world steps
//   3. bodies that moved write their poses back to their transforms
//   4. trigger enter and exit calls go to the components of both sides (below)
//
// A trigger pair is delivered once when it begins and once when it ends, to every
// active and enabled component of each side's collider object and, when the
// collider belongs to a rigid body on another object, of that body's object; each
// hears the collider of the other side. A collider that left the world (its object
// deactivated or destroyed) hears nothing more, but its partner hears the exit.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/physics/physics_world.h"
#include "platform/scene/scene.h"

namespace engine {

class Collider;
class RigidBody;

/// What a ray met.
struct RaycastHit {
  Collider* collider = nullptr;  ///< valid for this frame
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
};

class PhysicsSystem final : public SceneSystem {
 public:
  /// Keeps room for the queries of a typical frame (a few hundred results each).
  PhysicsSystem() {
    scratch_.reserve(kQueryRoom);
    // Room for the colliders and bodies moved in a frame: the first move in a race
    // (perhaps well after its start, as unchanged poses tell nobody) allocates nothing.
    dirtyBodies_.reserve(kDirtyRoom);
    dirtyColliders_.reserve(kDirtyRoom);
  }

  /// The scene's physics system, added on first use.
  static PhysicsSystem& Of(Scene& scene);

  PhysicsWorld& World() { return world_; }
  const PhysicsWorld& World() const { return world_; }

  void FixedStep(Scene& scene, float step) override;

  /// On: transforms changed by game code reach the world before every query made
  /// through this system as well as at each step. Off (the default, what the game
  /// asks for): only at the next step. Queries on World() itself never sync.
  void SetAutoSyncTransforms(bool on) { autoSyncTransforms_ = on; }
  bool AutoSyncTransforms() const { return autoSyncTransforms_; }
  /// Hands the transforms changed by game code to the world now.
  void SyncTransforms() { FlushDirty(); }

  /// Colliders on layers of `mask` reached by the sphere, written to `results` (at most its
  /// size). Returns the count written. More than fit are dropped with a warning (the first
  /// time for this scene): a query that may reach many uses the vector form. Allocates
  /// nothing once warmed up.
  int OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results, LayerMask mask,
                    QueryTriggers triggers = QueryTriggers::Collide);
  /// Every collider reached, `results` sized to the need (its capacity is kept, so a
  /// warmed-up buffer allocates nothing). Returns the count.
  int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results, LayerMask mask,
                    QueryTriggers triggers = QueryTriggers::Collide);

  /// The nearest collider on a layer of `mask` met by the ray within `maxDistance`.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
               RaycastHit* hit = nullptr, QueryTriggers triggers = QueryTriggers::Collide);
  /// Sets whether two layers meet (both ways); contacts already made are filtered again.
  void SetLayerCollision(int a, int b, bool collide);

  /// The collider whose world id is `id`, or nullptr.
  Collider* ColliderOf(ColliderId id) const;

  // Registration, for the components themselves.
  void Register(RigidBody& body);
  void Unregister(RigidBody& body);
  void Unregister(Collider& collider);
  void MarkDirty(RigidBody& body);
  void MarkDirty(Collider& collider);
  /// The enabled rigid body a collider on `object` belongs to: the nearest on it or above it.
  RigidBody* BodyFor(const GameObject& object) const;

 private:
  /// Queries into scratch_, grown to hold everything reached; returns how many it holds.
  size_t QueryAll(const Vector3& center, float radius, LayerMask mask, QueryTriggers triggers);
  void FlushDirty();
  void WriteBack();
  void DeliverTriggers();
  void Deliver(Collider& self, Collider& other, bool entered);

  PhysicsWorld world_;
  /// The scene's registry tag: the world keeps its colliders' ids within the scene (Key()).
  uint32_t sceneTag_ = 0;
  std::vector<RigidBody*> bodies_;
  std::unordered_map<const GameObject*, RigidBody*> bodyByObject_;  ///< the bodies of bodies_, by object
  std::vector<RigidBody*> dirtyBodies_;
  std::vector<Collider*> dirtyColliders_;
  static constexpr size_t kQueryRoom = 1024;
  static constexpr size_t kDirtyRoom = 256;
  std::vector<ColliderId> scratch_;
  bool warnedOfDrops_ = false;
  bool autoSyncTransforms_ = false;
};

}  // namespace engine
