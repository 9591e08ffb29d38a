#pragma once
// PhysicsWorld: the planar rigid-body world behind the physics components.
//
// Box2D carries the bodies in the world's x/z plane (world x -> Box2D x, world z ->
// Box2D y). Each body also keeps a height of its own and every collider keeps its
// vertical extent, so that solid contacts, trigger overlaps, sphere queries and rays
// all respect height: a character standing on a floor tile touches neither the tile
// nor its trigger, a ray raised above the floor meets characters and walls only.
//
// This layer knows nothing of scenes: the components (rigid_body.h, collider.h) keep
// one world per scene in step with their objects. It can be used alone in tests.
//
//   Bodies      CreateBody / DestroyBody, type (static, kinematic, dynamic), pose,
//               velocity, velocity change, MovePosition (applied at the next step)
//   Colliders   AddCollider / RemoveCollider, shape, trigger flag, layer (changes at once)
//   Layers      Layers(): the 32-by-32 matrix, read by every later contact and overlap
//   Step        Step(dt): pending moves, the Box2D step, then the trigger pairs;
//               TriggerEvents() lists the pairs that began or ended in that step
//   Queries     OverlapSphere into a caller's buffer, Raycast for the nearest hit
//
// Rules:
// - Nothing is called back during a step; trigger events are read after it.
// - Handles carry a generation: a handle to a removed body or collider is refused
//   (getters return defaults, setters do nothing), never undefined behaviour.
// - Trigger pairs form between a trigger and any other collider whose layers meet,
//   whose shapes overlap on the floor and whose vertical extents overlap, as long as
//   at least one of the two bodies is not static. Kinematic bodies count: a frozen
//   character standing in a door trigger stays in it.
// - A collider removed from the world ends its pairs; the next step reports them as
//   ended, so the other side hears an exit.
// - After the world is built, Step and the queries allocate nothing in steady state.

#include <cstdint>
#include <memory>
#include <span>

#include "platform/math/vector.h"
#include "platform/physics/collider_shape.h"
#include "platform/physics/layer_matrix.h"

namespace engine {

enum class BodyType : uint8_t { Static, Kinematic, Dynamic };

struct PhysicsBodyId {
  uint32_t index = 0;
  uint32_t generation = 0;  ///< 0 means "no body"
  constexpr explicit operator bool() const { return generation != 0; }
  constexpr bool operator==(const PhysicsBodyId&) const = default;
};

struct ColliderId {
  uint32_t index = 0;
  uint32_t generation = 0;  ///< 0 means "no collider"
  constexpr explicit operator bool() const { return generation != 0; }
  constexpr bool operator==(const ColliderId&) const = default;
  constexpr auto operator<=>(const ColliderId&) const = default;
};

struct BodyDesc {
  BodyType type = BodyType::Static;
  Vector3 position;
  float yaw = 0.0f;            ///< radians about +y (see collider_shape.h)
  bool freezeRotation = true;  ///< contacts do not turn the body; game code turns it through its pose
  uint64_t userData = 0;
};

struct ColliderDesc {
  ColliderShape shape;
  bool isTrigger = false;
  int layer = 0;  ///< 0-31
  uint64_t userData = 0;
};

/// A trigger pair that began (`entered`) or ended in the last step. At least one of
/// `a` and `b` is a trigger; `a` < `b`. The user data are the colliders' own, kept with
/// the pair, so that an ended pair still names a collider removed since.
struct TriggerEvent {
  ColliderId a;
  ColliderId b;
  uint64_t userDataA = 0;
  uint64_t userDataB = 0;
  bool entered = true;
};

/// Whether queries report trigger colliders.
enum class QueryTriggers : uint8_t { Collide, Ignore };

struct RayHit {
  ColliderId collider;
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // ---- Layers --------------------------------------------------------------------
  /// The collision matrix. Changes apply to contacts and overlaps from the next step on.
  LayerMatrix& Layers();
  const LayerMatrix& Layers() const;
  /// Call after changing the matrix while bodies are in contact, so that Box2D refilters them.
  void RefilterAll();

  // ---- Bodies --------------------------------------------------------------------
  /// A new body; the pose is clamped to finite values.
  PhysicsBodyId CreateBody(const BodyDesc& desc);
  /// Removes the body and all of its colliders (their trigger pairs end at the next step).
  void DestroyBody(PhysicsBodyId body);
  bool IsValid(PhysicsBodyId body) const;
  BodyType Type(PhysicsBodyId body) const;
  /// Switches between static, kinematic and dynamic. Becoming kinematic stops the body.
  void SetType(PhysicsBodyId body, BodyType type);
  uint64_t UserData(PhysicsBodyId body) const;

  Vector3 Position(PhysicsBodyId body) const;
  float Yaw(PhysicsBodyId body) const;
  /// Teleports the body now (call between steps). Height changes refilter its contacts.
  /// A pending MovePosition still applies at the next step, after this pose.
  void SetPose(PhysicsBodyId body, const Vector3& position, float yaw);
  /// Moves the body to `position` at the start of the next step.
  void MovePosition(PhysicsBodyId body, const Vector3& position);

  /// The body's velocity in world units per second (y is the height's rate of change).
  Vector3 Velocity(PhysicsBodyId body) const;
  /// Sets the velocity of a dynamic body; ignored for static and kinematic bodies.
  void SetVelocity(PhysicsBodyId body, const Vector3& velocity);
  /// Adds `delta` to the velocity of a dynamic body, whatever its mass.
  void AddVelocityChange(PhysicsBodyId body, const Vector3& delta);
  /// Whether contacts may turn the body (Box2D's fixed rotation).
  void SetFreezeRotation(PhysicsBodyId body, bool freeze);
  /// False once a dynamic body has come to rest and fallen asleep; static bodies are never awake.
  bool IsAwake(PhysicsBodyId body) const;

  // ---- Colliders -----------------------------------------------------------------
  /// Attaches a collider; an empty id (and an error in the log) for a bad body or shape.
  ColliderId AddCollider(PhysicsBodyId body, const ColliderDesc& desc);
  void RemoveCollider(ColliderId collider);
  bool IsValid(ColliderId collider) const;
  PhysicsBodyId BodyOf(ColliderId collider) const;
  uint64_t UserData(ColliderId collider) const;
  int Layer(ColliderId collider) const;
  bool IsTrigger(ColliderId collider) const;
  /// Moves the collider to `layer`; contacts and overlaps see the new layer from the next step on.
  void SetLayer(ColliderId collider, int layer);
  /// Replaces the shape (and trigger flag) of a collider; its id stays.
  void SetShape(ColliderId collider, const ColliderShape& shape, bool isTrigger);
  /// The collider's shape placed in the world by its body's current pose.
  PlacedShape Placed(ColliderId collider) const;

  // ---- Step ----------------------------------------------------------------------
  /// Advances the world by `dt` seconds and records the trigger pairs that began or ended.
  void Step(float dt);
  /// The trigger pairs that began or ended during the last step.
  std::span<const TriggerEvent> TriggerEvents() const;

  // ---- Queries -------------------------------------------------------------------
  /// Colliders on layers of `mask` reached by the sphere, written to `results`; returns how
  /// many were written (at most `results.size()`). With `reached` the search goes on past a
  /// full buffer and `*reached` is the count of all it reached, so a caller can size its
  /// buffer to the need; without it a full buffer ends the search. Allocates nothing.
  int OverlapSphere(const Vector3& center, float radius, LayerMask mask, std::span<ColliderId> results,
                    QueryTriggers triggers = QueryTriggers::Collide, size_t* reached = nullptr) const;
  /// The nearest collider on a layer of `mask` met by the ray within `maxDistance`. A zero
  /// direction or a negative distance hits nothing. Without `hit` only whether something
  /// is met counts, and the search ends at the first collider met.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
               RayHit* hit = nullptr, QueryTriggers triggers = QueryTriggers::Collide) const;

  // ---- Diagnostics ---------------------------------------------------------------
  size_t BodyCount() const;
  size_t ColliderCount() const;
  /// Trigger pairs overlapping after the last step.
  size_t TriggerPairCount() const;

  /// Opaque: defined in physics_world_internal.h for the world's own .cpp files.
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
