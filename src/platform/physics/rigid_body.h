#pragma once
// RigidBody: makes its object (and the colliders on it and below it) a moving body.
//
//   Velocity(), SetVelocity(v)          world units per second; y moves the height
//   AddVelocityChange(dv)               adds dv whatever the mass (a "velocity change")
//   IsKinematic(), SetKinematic(bool)   kinematic: moved only by its pose, never pushed,
//                                       velocities ignored; still meets triggers
//   MovePosition(p)                     moves the body to p at the start of the next step
//   Position()                          where physics has the body now
//   FreezeRotation(), SetFreezeRotation contacts never turn a frozen body (the default:
//                                       game code turns characters through their transform)
//
// Colliders without a rigid body in their parents are static. The body exists while
// the component is enabled on an active object; before that, and after, velocities
// read zero and moves are ignored. The step writes the body's pose back to the
// transform; a transform moved by game code reaches the body at the next step.

#include "platform/math/vector.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/component.h"

namespace engine {

class PhysicsSystem;
class Collider;

class RigidBody final : public Component {
  ENGINE_COMPONENT(RigidBody)

 public:
  RigidBody() = default;

  Vector3 Velocity() const;
  void SetVelocity(const Vector3& velocity);
  void AddVelocityChange(const Vector3& delta);
  bool IsKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  bool FreezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);
  void MovePosition(const Vector3& position);
  Vector3 Position() const;

  /// True while the body is in the world.
  bool IsInWorld() const { return static_cast<bool>(id_); }
  /// The body's id in the physics world; empty while it is out of it.
  PhysicsBodyId WorldId() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformChanged() override;

  /// A clone is out of the world until it is enabled.
  static constexpr auto Fields() {
    return FieldsOf<RigidBody>(Designer<&RigidBody::isKinematic_>("isKinematic"),
                               Designer<&RigidBody::freezeRotation_>("freezeRotation"),
                               RunTime<&RigidBody::system_>("system"), RunTime<&RigidBody::id_>("id"),
                               RunTime<&RigidBody::listIndex_>("listIndex"),
                               RunTime<&RigidBody::dirty_>("dirty"));
  }

 private:
  friend class PhysicsSystem;
  /// Re-seats the colliders that belong (or belonged) to this body.
  void ReattachColliders(bool leaving);

  bool isKinematic_ = false;
  bool freezeRotation_ = true;
  PhysicsSystem* system_ = nullptr;
  PhysicsBodyId id_;
  int32_t listIndex_ = -1;
  bool dirty_ = false;
};

}  // namespace engine
