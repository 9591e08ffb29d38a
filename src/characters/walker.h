#pragma once
// Walker: moves a character on the floor plane under rigid-body physics.
//
//   Setup(maxSpeed, curve)             top speed and the ratio -> speed-fraction curve
//   InputMove(dir, ratio, maxSpeed)    wanted velocity from a flat direction (x, z, 0)
//                                      and an input ratio; the argument's top speed wins
//   StopMove()                         wanted velocity zero
//   CanMove(active)                    freeze (kinematic body, input ignored) or release
//   GetVelocity()                      the wanted velocity, not the measured one
//
// Every physics step the body's velocity is made exactly the wanted one, the body
// turns towards it and is kept at height 0. The wanted velocity persists between
// input calls. The animator's float "MoveSpeed" follows the speed fraction.
//
// Directions are given as (x, z, 0): the joystick's (right, up) and the AI's world
// (x, z) alike; the third component is ignored.

#include "base/core_behaviour.h"
#include "platform/animation/animator.h"
#include "platform/math/vector.h"
#include "platform/physics/rigid_body.h"
#include "toolkit/animation/animation_curve.h"

namespace tilerush {

class Walker : public CoreBehaviour {
  ENGINE_COMPONENT(Walker)

 public:
  Walker() = default;
  Walker(const Walker& other) = default;

  // Editor-set.
  engine::Ref<engine::Animator> anim;   ///< the character's animator
  engine::Ref<engine::RigidBody> body;  ///< the character's rigid body
  float rotationSpeed = 10.0f;          ///< fraction of the remaining turn done per second

  float SpeedRatio() const { return speedRatio_; }
  /// The wanted velocity, world units per second; y is always 0.
  const engine::Vector3& MoveSpeed() const { return moveSpeed_; }
  bool canMove() const { return canMove_; }
  float maxMoveSpeed() const { return maxMoveSpeed_; }
  const toolkit::AnimationCurve& moveSpeedCurve() const { return moveSpeedCurve_; }

  /// Stores the top speed and the speed curve.
  void Setup(float maxMoveSpeed, const toolkit::AnimationCurve& moveSpeedCurve);
  /// Freezes (`active` false: stops, body kinematic, input ignored) or releases.
  void CanMove(bool active);
  /// Sets the wanted velocity; ignored while frozen. A ratio of 0.01 or less stops.
  void InputMove(const engine::Vector3& moveDir, float ratio, float maxMoveSpeed);
  /// Wanted velocity zero.
  void StopMove();
  /// The wanted velocity (MoveSpeed).
  engine::Vector3 GetVelocity() const { return moveSpeed_; }

  void Awake() override;
  void FixedUpdate() override;

 private:
  void SetAnimSpeed(float speed);

  float speedRatio_ = 1.0f;
  engine::Vector3 moveSpeed_;
  bool canMove_ = false;
  float maxMoveSpeed_ = 0.0f;
  toolkit::AnimationCurve moveSpeedCurve_;
};

/// Spherical interpolation between two directions by `t` (clamped to [0, 1]); the
/// result has unit length. Opposite directions turn about the world's up axis.
engine::Vector3 SlerpDirection(const engine::Vector3& from, const engine::Vector3& to, float t);

}  // namespace tilerush
