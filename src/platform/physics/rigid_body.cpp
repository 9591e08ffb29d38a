/*
 * Ties a component to one body in its scene's physics world. OnEnable creates the body from the
 * transform and the stored flags, then takes over colliders; OnDisable hands them back and
 * destroys it. In between, calls go to the world through id_. Outside the world, velocities and
 * moves are dropped, while the kinematic and freeze flags are kept for the next OnEnable.
 */
#include "platform/physics/rigid_body.h"

#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace engine {

Vector3 RigidBody::Velocity() const {
  return IsInWorld() ? system_->World().Velocity(id_) : Vector3{};
}

void RigidBody::SetVelocity(const Vector3& velocity) {
  if (IsInWorld()) system_->World().SetVelocity(id_, velocity);
}

void RigidBody::AddVelocityChange(const Vector3& delta) {
  if (IsInWorld()) system_->World().AddVelocityChange(id_, delta);
}

void RigidBody::SetKinematic(bool kinematic) {
  isKinematic_ = kinematic;
  if (IsInWorld()) system_->World().SetType(id_, kinematic ? BodyType::Kinematic : BodyType::Dynamic);
}

void RigidBody::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (IsInWorld()) system_->World().SetFreezeRotation(id_, freeze);
}

void RigidBody::MovePosition(const Vector3& position) {
  if (IsInWorld()) system_->World().MovePosition(id_, position);
}

Vector3 RigidBody::Position() const {
  return IsInWorld() ? system_->World().Position(id_) : GetTransform().Position();
}

void RigidBody::OnEnable() {
  system_ = &PhysicsSystem::Of(Scene());
  GetGameObject().WatchTransform(true);
  const Transform& t = GetTransform();
  BodyDesc desc;
  desc.type = isKinematic_ ? BodyType::Kinematic : BodyType::Dynamic;
  desc.position = t.Position();
  desc.yaw = YawOf(t.Rotation());
  desc.freezeRotation = freezeRotation_;
  desc.userData = Id().Key();
  id_ = system_->World().CreateBody(desc);
  system_->Register(*this);
  ReattachColliders(false);
}

// A null system_ means there is nothing to undo, so a second call returns at once. It is cleared
// last because ReattachColliders still reaches the world through it.
void RigidBody::OnDisable() {
  if (system_ == nullptr) return;
  system_->Unregister(*this);
  ReattachColliders(true);
  GetGameObject().WatchTransform(false);
  system_ = nullptr;
}

void RigidBody::OnTransformChanged() {
  if (IsInWorld()) system_->MarkDirty(*this);
}

void RigidBody::ReattachColliders(bool leaving) {
  std::vector<Collider*> colliders;
  GetGameObject().GetComponentsInChildren<Collider>(colliders, /*includeInactive=*/true);
  if (!leaving) {
    // Colliders enabled before this body sat on static bodies (or a body further up).
    for (Collider* c : colliders) {
      // A collider moves only if BodyFor now names this body, so those belonging to another body
      // stay put.
      if (c->IsInWorld() && c->body_ != this && system_->BodyFor(c->GetGameObject()) == this) {
        c->DetachFromWorld();
        c->AttachToWorld();
      }
    }
    return;
  }
  // The search covers children too, including colliders held by other bodies, which must stay
  // attached.
  std::erase_if(colliders, [&](Collider* c) { return c->body_ != this; });
  // Destroying a body removes its colliders with it, so they are detached first, while their ids
  // still hold.
  for (Collider* c : colliders) c->DetachFromWorld();
  system_->World().DestroyBody(id_);
  id_ = {};
  // When the whole object goes inactive its colliders are about to leave as well.
  if (!GetGameObject().ActiveInHierarchy()) return;
  for (Collider* c : colliders) {
    if (c->IsActiveAndEnabled()) c->AttachToWorld();
  }
}

}  // namespace engine
