#pragma once
// InterpolatedPose: draws an object that moves in fixed steps (a body, a camera rig
// following one) where it stands between its last two steps, so that its motion is
// smooth whatever the display rate. Drawing and what sits over the drawn world
// (world-anchored interface) read the render pose; game logic, physics and headless
// runs never do, and see exactly the stepped poses.
//
//   add it to the object that the fixed step moves; its children follow it
//   maxStepDistance        a step that moves it further is a jump, drawn at once
//   Teleport()             the object jumps (respawn, revive, new level): no blend
//                          from where it was; anything that moves it outside a fixed
//                          step is taken as a jump too
//   Offset()               this frame's move from the stepped pose to the drawn one
//   InterpolatedPose::Find(transform)   the one on the object or its nearest parent
//   RenderPositionOf / RenderRotationOf / RenderMatrixOf(transform)
//                          where a transform is drawn (its own pose when none applies)
//
// The pose at the start of a step is taken first thing in the step (the lowest
// execution order in FixedUpdate), the one at its end first thing in the frame's
// Update; the blend is Time::FixedStepFraction between the two. It takes them only
// once something draws the scene (RenderRegistry::SetDrawn): a headless
// run has it out of the update lists, drawn at its own pose.

#include <climits>

#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/render/render_registry.h"
#include "platform/scene/component.h"

namespace engine {

class Transform;

/// A rigid move: a point p of the stepped world goes to to + turn * (p - from).
struct PoseOffset {
  Vector3 from;
  Vector3 to;
  Quaternion turn = Quaternion::Identity();
  bool identity = true;

  Vector3 Apply(const Vector3& p) const { return identity ? p : to + turn * (p - from); }
  Quaternion Apply(const Quaternion& q) const { return identity ? q : turn * q; }
  Matrix4x4 Apply(const Matrix4x4& m) const;
};

class InterpolatedPose : public Component, public PictureWork {
  ENGINE_COMPONENT(InterpolatedPose)

 public:
  InterpolatedPose() = default;
  InterpolatedPose(const InterpolatedPose& other) = default;

  float maxStepDistance = 2.0f;  ///< world units in one step; further is a jump

  void Teleport();
  /// Takes the poses it blends (on) or stands idle at the object's own pose (off);
  /// the scene's render registry switches it.
  void FollowPicture(bool on) override;
  PoseOffset Offset() const;
  /// Whether this frame draws it between two steps (false: at its own pose).
  bool Blending() const { return blending_; }

  static InterpolatedPose* Find(const Transform& transform);
  static Vector3 RenderPositionOf(const Transform& transform);
  static Quaternion RenderRotationOf(const Transform& transform);
  static Matrix4x4 RenderMatrixOf(const Transform& transform);

  int ExecutionOrder() const override { return INT_MIN; }
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  Vector3 fromPosition_, toPosition_;
  Quaternion fromRotation_ = Quaternion::Identity(), toRotation_ = Quaternion::Identity();
  bool stepped_ = false;     ///< a step began since the last Update
  bool teleported_ = false;  ///< a jump since the step began
  bool blending_ = false;
};

}  // namespace engine
