/*
 * Blends a stepped object between the poses at the start and end of its latest fixed step, without
 * touching its Transform. FixedUpdate records the start, the next Update records the end and
 * decides whether to blend, and Offset turns the pair into a rigid move for the current step
 * fraction. The static functions apply that move to an object or anything below it.
 */
#include "platform/render/interpolated_pose.h"

#include "platform/render/render_registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace engine {

// Read right to left: `from` goes to the origin, the turn happens there, and the result lands on
// `to`.
Matrix4x4 PoseOffset::Apply(const Matrix4x4& m) const {
  if (identity) return m;
  return Matrix4x4::TRS(to, turn, Vector3::One()) * Matrix4x4::Translate(-from) * m;
}

void InterpolatedPose::OnEnable() {
  RenderRegistry& registry = RenderRegistry::Of(Scene());
  registry.Add(*this);
  registry.Join(*this);
  // SetDrawn reports only changes, so a pose enabled later has to pick up the current state here.
  FollowPicture(registry.Drawn());
}

void InterpolatedPose::FollowPicture(bool on) {
  // Appearing (or being drawn again) is a jump: nothing to blend from yet.
  Teleport();
  // Drops a step still waiting for its Update; otherwise a stale start could be blended.
  stepped_ = false;
  SetProcess(Process::FixedUpdate, on);
  SetProcess(Process::Update, on);
}

void InterpolatedPose::OnDisable() {
  if (RenderRegistry* registry = RenderRegistry::Find(Scene())) {
    registry->Remove(*this);
    registry->Leave(*this);
  }
}

void InterpolatedPose::Teleport() {
  const Transform& t = GetTransform();
  fromPosition_ = toPosition_ = t.Position();
  fromRotation_ = toRotation_ = t.Rotation();
  teleported_ = true;
  blending_ = false;
}

void InterpolatedPose::FixedUpdate() {
  const Transform& t = GetTransform();
  // With several steps in one frame, each overwrites the start, so the blend covers the last step
  // only.
  fromPosition_ = t.Position();
  fromRotation_ = t.Rotation();
  if (!stepped_) teleported_ = false;  // a jump before the step is already in its start
  stepped_ = true;
}

void InterpolatedPose::Update() {
  // A frame without a new step keeps the same pair and decision; only the fraction moves on.
  if (!stepped_) return;
  stepped_ = false;
  const Transform& t = GetTransform();
  toPosition_ = t.Position();
  toRotation_ = t.Rotation();
  const bool moved = !(toPosition_ == fromPosition_) || !(toRotation_ == fromRotation_);
  // Distances are compared squared: with a limit of 2, a step of 2 gives 4 <= 4 and blends, while
  // 2.5 gives 6.25 and jumps.
  blending_ = moved && !teleported_ &&
              (toPosition_ - fromPosition_).SqrMagnitude() <= maxStepDistance * maxStepDistance;
  teleported_ = false;
}

PoseOffset InterpolatedPose::Offset() const {
  PoseOffset offset;
  if (!blending_) return offset;
  const Transform& t = GetTransform();
  const Vector3 position = t.Position();
  const Quaternion rotation = t.Rotation();
  // Moved since the step by the frame's own code: that is where it is.
  if (!(position == toPosition_) || !(rotation == toRotation_)) return offset;
  const float f = Time().FixedStepFraction();
  offset.from = toPosition_;
  offset.to = Vector3::Lerp(fromPosition_, toPosition_, f);
  // Undoes the stepped rotation, then applies the blended one. Turning from 0 to 90 degrees with f
  // = 0.25 gives 22.5 - 90 = -67.5, which brings the stepped 90 back to 22.5.
  offset.turn = Quaternion::Slerp(fromRotation_, toRotation_, f) * toRotation_.Inverse();
  offset.identity = false;
  return offset;
}

InterpolatedPose* InterpolatedPose::Find(const Transform& transform) {
  const RenderRegistry* registry = RenderRegistry::Find(transform.Scene());
  if (registry == nullptr || registry->Poses().empty()) return nullptr;
  // Walks upwards from the transform itself, so the nearest pose wins and nested poses do not add
  // up.
  for (const Transform* t = &transform; t != nullptr; t = t->Parent())
    for (InterpolatedPose* pose : registry->Poses())
      if (&pose->GetTransform() == t) return pose;
  return nullptr;
}

Vector3 InterpolatedPose::RenderPositionOf(const Transform& transform) {
  const InterpolatedPose* pose = Find(transform);
  return pose != nullptr ? pose->Offset().Apply(transform.Position()) : transform.Position();
}

Quaternion InterpolatedPose::RenderRotationOf(const Transform& transform) {
  const InterpolatedPose* pose = Find(transform);
  return pose != nullptr ? pose->Offset().Apply(transform.Rotation()) : transform.Rotation();
}

Matrix4x4 InterpolatedPose::RenderMatrixOf(const Transform& transform) {
  const InterpolatedPose* pose = Find(transform);
  const Matrix4x4 m = transform.LocalToWorldMatrix();
  return pose != nullptr ? pose->Offset().Apply(m) : m;
}

}  // namespace engine
