#pragma once
// Transform: position, rotation and scale of an object, local to its parent, and
// the parent/children hierarchy.
//
//   LocalPosition / LocalRotation / LocalScale      relative to the parent
//   Position / Rotation / LossyScale                 in the world
//   Forward / Right / Up                             world directions of +z, +x, +y
//   TransformPoint / InverseTransformPoint / TransformDirection / InverseTransformDirection
//   LocalToWorldMatrix / WorldToLocalMatrix          the same mappings as matrices (for drawing)
//   Parent, SetParent(parent, worldPositionStays)    re-parenting cascades activation
//   ChildCount, GetChild(i), Find("a/b"), SiblingIndex, SetSiblingIndex
//
// World values are worked out from the chain of parents when asked, and kept until
// the object or one of its ancestors changes. A change made by game code tells the
// watchers of the moved subtree (physics syncs at its next step).

#include <string_view>

#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/scene/child_list.h"
#include "platform/scene/component.h"

namespace engine {

class Transform : public Component {
  ENGINE_COMPONENT(Transform)

 public:
  Transform() = default;
  ~Transform() override = default;
  bool IsBehaviour() const override { return false; }

  const Vector3& LocalPosition() const { return localPosition_; }
  const Quaternion& LocalRotation() const { return localRotation_; }
  const Vector3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& r);
  void SetLocalScale(const Vector3& s);
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 Position() const;
  Quaternion Rotation() const;
  Vector3 LossyScale() const;
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& r);
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
  /// For the physics step writing a body's pose back: watchers are not told.
  void SetPoseFromPhysics(const Vector3& p, const Quaternion& r);

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  void LookAt(const Vector3& worldTarget, const Vector3& up = Vector3::Up());

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const { return Rotation().Inverse() * world; }

  /// Maps this object's local space into the world (scale, rotation and position of
  /// the whole chain of parents); kept with the world pose.
  Matrix4x4 LocalToWorldMatrix() const;
  /// The inverse of LocalToWorldMatrix (zero when a scale of 0 makes it singular).
  Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

  Transform* Parent() const { return parent_; }
  /// Moves this object under `parent` (nullptr: the top level of its scene). With
  /// `worldPositionStays` the world pose is kept, otherwise the local values.
  /// Parenting across live scene and templates, or under one's own subtree, is
  /// refused with an error.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  /// Room for `count` children, so that parenting that many here allocates nothing
  /// (an object that carries passing effects keeps room for them).
  void ReserveChildren(int count) { children_.reserve(count > 0 ? static_cast<size_t>(count) : 0); }
  /// Throws std::out_of_range for an index outside [0, ChildCount()).
  Transform* GetChild(int index) const;
  /// A direct child by name, or a path of names separated by '/'; nullptr if none.
  Transform* Find(std::string_view path) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Transform& ancestor) const;
  Transform& Root();

  /// A clone copies the local pose; the hierarchy is rebuilt by whoever clones, and
  /// the world pose is worked out again.
  static constexpr auto Fields() {
    return FieldsOf<Transform>(
        Designer<&Transform::localPosition_>("localPosition"),
        Designer<&Transform::localRotation_>("localRotation"),
        Designer<&Transform::localScale_>("localScale"), RunTime<&Transform::parent_>("parent"),
        RunTime<&Transform::children_>("children"), RunTime<&Transform::world_>("world"),
        RunTime<&Transform::worldValid_>("worldValid"), RunTime<&Transform::axesValid_>("axesValid"));
  }

 private:
  friend class Scene;
  friend class GameObject;
  /// The world pose, worked out once and kept until this object or an ancestor
  /// changes (most objects of a level never move: asking where a tile is costs a
  /// look-up, not a walk up its parents).
  struct WorldPose {
    Vector3 axisX, axisY, axisZ;  ///< the local axes in world space, scale included
    Vector3 origin;               ///< the world position
    Quaternion rotation;
    Vector3 lossyScale;
    Vector3 Apply(const Vector3& local) const {
      return origin + axisX * local.x + axisY * local.y + axisZ * local.z;
    }
  };

  /// The kept world pose: its origin, rotation and scale (the axes may be stale).
  const WorldPose& World() const;
  /// The kept world pose with its axes.
  const WorldPose& WorldWithAxes() const;
  /// Forgets the world pose of this object and of its subtree.
  void InvalidateWorld();
  void Changed();
  /// Tells the transform watchers of `o` and of its subtree (colliders) that it moved.
  static void TellWatchers(const GameObject& o);
  void LinkChild(Transform& child, int index);
  void UnlinkChild(Transform& child);

  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  ChildList children_;
  // A kept pose implies a kept pose on every ancestor: forgetting one stops at
  // descendants that hold none.
  mutable WorldPose world_{};
  mutable bool worldValid_ = false;
  /// The axes of `world_` are worked out only when asked for (a child's pose, a point
  /// carried into the world): most questions (where is it, which way does it face)
  /// need the origin and the rotation alone.
  mutable bool axesValid_ = false;
};

}  // namespace engine
