#pragma once
// Collider: the base of BoxCollider, CapsuleCollider and SphereCollider (primitive_colliders.h).
//
//   IsTrigger(), SetTrigger(bool)   a trigger reports overlaps and blocks nothing
//   Center(), SetCenter(v)          the shape's centre in the object's local frame
//   AttachedRigidBody()             the body it moves with, nullptr for a static collider
//   IsInWorld()                     in the physics world (enabled on an active object)
//   SetOwner(c), Owner<T>()         the component the collider stands for (a floor tile,
//                                   a character), named by it: contact and query handlers
//                                   find it at once instead of searching up the parents
//
// The collider's layer is its object's layer; changing the object's layer applies to
// contacts and overlaps from the next step on (a door opening for its owner). The
// shape follows the object's world position, yaw and scale: transform changes reach
// physics at the next step, changes of the collider's own values at once. Only the
// yaw of a rotation counts (the game is planar) and capsules always stand upright.

#include "platform/math/vector.h"
#include "platform/physics/collider_shape.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/component.h"

namespace engine {

class PhysicsSystem;
class RigidBody;

class Collider : public Component {
 public:
  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  const Vector3& Center() const { return center_; }
  void SetCenter(const Vector3& center);
  RigidBody* AttachedRigidBody() const { return body_; }
  bool IsInWorld() const { return static_cast<bool>(id_); }
  /// The shape where the transform has it now (not where physics saw it at the last step).
  PlacedShape WorldShape() const;
  /// The collider's id in the physics world; empty while it is out of it.
  ColliderId WorldId() const { return id_; }

  /// `owner` must live on this collider's object or above it, and outlive the
  /// collider's use. A clone starts without an owner (its owner names itself).
  template <class T>
  void SetOwner(T* owner) {
    owner_ = owner;
    ownerType_ = owner != nullptr ? &OwnerTag<T>::tag : nullptr;
  }
  /// The owner when it was set as a T; nullptr otherwise (no owner, or another type).
  template <class T>
  T* Owner() const {
    return ownerType_ == &OwnerTag<T>::tag ? static_cast<T*>(owner_) : nullptr;
  }
  bool HasOwner() const { return ownerType_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformChanged() override;
  void OnLayerChanged() override;

  /// A clone is in no world until it is enabled on an active object, and has no owner.
  static constexpr auto Fields() {
    return FieldsOf<Collider>(
        Designer<&Collider::isTrigger_>("isTrigger"), Designer<&Collider::center_>("center"),
        RunTime<&Collider::owner_>("owner"), RunTime<&Collider::ownerType_>("ownerType"),
        RunTime<&Collider::system_>("system"), RunTime<&Collider::body_>("body"),
        RunTime<&Collider::staticBody_>("staticBody"), RunTime<&Collider::id_>("id"),
        RunTime<&Collider::applied_>("applied"), RunTime<&Collider::appliedScale_>("appliedScale"),
        RunTime<&Collider::dirty_>("dirty"));
  }

 protected:
  Collider() = default;
  /// The shape in the object's own frame, scaled by `scale` (the object's lossy scale).
  virtual ColliderShape LocalShape(const Vector3& scale) const = 0;
  /// For subclasses whose size changed: the world sees it at once.
  void ShapeChanged();

 private:
  template <class T>
  struct OwnerTag {
    static inline const char tag = 0;  ///< one address per owner type, without RTTI
  };

  friend class PhysicsSystem;
  friend class RigidBody;
  void AttachToWorld();
  void DetachFromWorld();
  /// Brings pose and shape in the world up to date with the transform.
  void Sync();
  /// True when `body_` is surely still the body this collider sits on: on its own
  /// object, or on the parent with none on its own (losing a body detaches first).
  bool StillOnBody() const;
  /// The shape relative to the body it sits on (own static body or rigid body).
  ColliderShape ShapeOnBody(Vector3& bodyPosition, float& bodyYaw) const;
  enum class ShapeUpdate { Always, IfChanged };
  /// Hands the world the current shape (and a static body its pose): the one place that
  /// does it, for Sync (IfChanged) and ShapeChanged (Always).
  void ApplyShape(ShapeUpdate when);

  bool isTrigger_ = false;
  Vector3 center_;
  void* owner_ = nullptr;
  const char* ownerType_ = nullptr;
  PhysicsSystem* system_ = nullptr;
  RigidBody* body_ = nullptr;
  PhysicsBodyId staticBody_;
  ColliderId id_;
  ColliderShape applied_;
  Vector3 appliedScale_;  ///< the object's scale when `applied_` was made
  bool dirty_ = false;
};

/// The T a collider stands for: its owner when it has one (nullptr when that owner is
/// not a T), else the nearest T on its object or above.
template <class T>
T* OwnerOf(const Collider& collider) {
  return collider.HasOwner() ? collider.Owner<T>() : collider.GetComponentInParent<T>();
}

}  // namespace engine
