/*
 * Turns input into a wanted velocity and drives the rigid body to it in the physics step. Awake
 * switches that step on, InputMove and StopMove write moveSpeed_, and FixedUpdate applies it and
 * turns the body towards it. A walker starts frozen, so InputMove has no effect until
 * CanMove(true).
 */
#include "characters/walker.h"

#include <cmath>

#include "platform/time/time.h"

namespace tilerush {

namespace {
constexpr float kStopRatio = 0.01f;
constexpr const char* kMoveSpeedParam = "MoveSpeed";
}  // namespace

void Walker::Awake() {
  SetProcess(engine::Process::FixedUpdate, true);
  if (engine::Animator* a = anim.Get()) a->ReserveRecord();  // walking in play allocates nothing
}

void Walker::Setup(float maxMoveSpeed, const toolkit::AnimationCurve& moveSpeedCurve) {
  maxMoveSpeed_ = maxMoveSpeed;
  moveSpeedCurve_ = moveSpeedCurve;
}

void Walker::SetAnimSpeed(float speed) {
  if (engine::Animator* a = anim.Get()) a->SetFloat(kMoveSpeedParam, speed);
}

void Walker::InputMove(const engine::Vector3& moveDir, float ratio, float maxMoveSpeed) {
  if (!canMove_) return;
  if (!(ratio > kStopRatio)) {  // also stops on a ratio that is not a number
    moveSpeed_ = engine::Vector3::Zero();
    SetAnimSpeed(0.0f);
    return;
  }
  const engine::Vector3 dir = moveDir.Normalized();
  const float s = speedRatio_ * maxMoveSpeed * moveSpeedCurve_.Evaluate(ratio);
  // The flat direction's y becomes world z: (0, 1, 0) with s = 4 gives (0, 0, 4).
  moveSpeed_ = engine::Vector3(dir.x * s, 0.0f, dir.y * s);
  SetAnimSpeed(maxMoveSpeed != 0.0f ? moveSpeed_.Magnitude() / maxMoveSpeed : 0.0f);
}

void Walker::StopMove() {
  moveSpeed_ = engine::Vector3::Zero();
  SetAnimSpeed(moveSpeed_.Magnitude());
}

void Walker::CanMove(bool active) {
  // Clearing the wanted velocity here means a later release starts from rest, since input is
  // ignored while frozen.
  if (canMove_ && !active) StopMove();
  canMove_ = active;
  if (engine::RigidBody* b = body.Get()) b->SetKinematic(!active);
}

void Walker::FixedUpdate() {
  engine::RigidBody* b = body.Get();
  if (b == nullptr) return;
  if (moveSpeed_ != engine::Vector3::Zero()) {
    // Adding the difference overrides whatever collisions did to the velocity: wanted 4, measured
    // 3 adds 1.
    b->AddVelocityChange(moveSpeed_ - b->Velocity());
    engine::Transform& t = b->GetTransform();
    // At 10 per second a 0.02 s step covers 0.2 of the remaining angle; the clamp prevents
    // overshoot on long steps.
    const float turn = engine::Mathf::Clamp01(rotationSpeed * Time().DeltaTime());
    const engine::Vector3 forward = SlerpDirection(t.Forward(), moveSpeed_, turn);
    if (forward.SqrMagnitude() > 0.0f) t.SetRotation(engine::Quaternion::LookRotation(forward));
  } else {
    b->SetVelocity(engine::Vector3::Zero());
  }
  const engine::Vector3 p = b->Position();
  if (p.y != 0.0f) b->MovePosition(engine::Vector3(p.x, 0.0f, p.z));
}

engine::Vector3 SlerpDirection(const engine::Vector3& from, const engine::Vector3& to, float t) {
  const engine::Vector3 a = from.Normalized();
  const engine::Vector3 b = to.Normalized();
  if (a == engine::Vector3::Zero()) return b;
  if (b == engine::Vector3::Zero()) return a;
  t = engine::Mathf::Clamp01(t);
  const float angle = engine::Vector3::Angle(a, b);
  if (angle < 1e-4f || t >= 1.0f) return b;
  engine::Vector3 axis = engine::Vector3::Cross(a, b);
  // Opposite directions have a zero cross product, which gives no axis to turn about.
  if (axis.SqrMagnitude() < 1e-12f) axis = engine::Vector3::Up();
  return (engine::Quaternion::AngleAxis(angle * t, axis) * a).Normalized();
}

}  // namespace tilerush
