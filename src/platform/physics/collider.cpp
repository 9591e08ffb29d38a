#include "platform/physics/collider.h"

#include <cmath>

#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace engine {

namespace {
Vector3 Abs(const Vector3& v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

/// Shapes placed through world-space round trips wobble in the last bits; rebuilding a
/// fixture for that would cost a broad-phase update every step.
bool Close(const ColliderShape& a, const ColliderShape& b) {
  constexpr float kTolerance = 1e-4f;
  auto near = [](float x, float y) { return std::fabs(x - y) <= kTolerance; };
  return a.type == b.type && near(a.center.x, b.center.x) && near(a.center.y, b.center.y) &&
         near(a.center.z, b.center.z) && near(a.halfExtents.x, b.halfExtents.x) &&
         near(a.halfExtents.y, b.halfExtents.y) && near(a.halfExtents.z, b.halfExtents.z) &&
         near(a.yaw, b.yaw) && near(a.radius, b.radius) && near(a.height, b.height);
}
}  // namespace

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

void Collider::OnEnable() {
  system_ = &PhysicsSystem::Of(Scene());
  GetGameObject().WatchTransform(true);
  AttachToWorld();
}

void Collider::OnDisable() {
  DetachFromWorld();
  GetGameObject().WatchTransform(false);
  system_ = nullptr;
}

void Collider::OnTransformChanged() {
  if (system_ != nullptr) system_->MarkDirty(*this);
}

void Collider::OnLayerChanged() {
  if (IsInWorld()) system_->World().SetLayer(id_, GetGameObject().Layer());
}

ColliderShape Collider::ShapeOnBody(Vector3& bodyPosition, float& bodyYaw) const {
  const Transform& t = GetTransform();
  const Vector3 scale = Abs(t.LossyScale());
  ColliderShape shape = LocalShape(scale);
  const float ownYaw = YawOf(t.Rotation());
  if (body_ == nullptr || &body_->GetGameObject() == &GetGameObject()) {
    // On its own body: the offset is the scaled centre, exactly, whatever the pose.
    bodyPosition = t.Position();
    bodyYaw = ownYaw;
    shape.center = Vector3::Scale(center_, scale);
    return shape;
  }
  // Under a body on another object: where the centre is relative to that body.
  const Vector3 worldCenter = t.Position() + RotateYaw(Vector3::Scale(center_, scale), ownYaw);
  const Transform& b = body_->GetTransform();
  bodyPosition = b.Position();
  bodyYaw = YawOf(b.Rotation());
  shape.center = RotateYaw(worldCenter - bodyPosition, -bodyYaw);
  shape.yaw = shape.type == ColliderType::Box ? ownYaw - bodyYaw : 0.0f;
  return shape;
}

PlacedShape Collider::WorldShape() const {
  const Transform& t = GetTransform();
  const Vector3 scale = Abs(t.LossyScale());
  ColliderShape shape = LocalShape(scale);
  shape.center = Vector3::Scale(center_, scale);
  return Place(shape, t.Position(), YawOf(t.Rotation()));
}

void Collider::AttachToWorld() {
  if (IsInWorld() || system_ == nullptr) return;
  PhysicsWorld& world = system_->World();
  body_ = system_->BodyFor(GetGameObject());
  Vector3 position;
  float yaw = 0.0f;
  const ColliderShape shape = ShapeOnBody(position, yaw);
  PhysicsBodyId bodyId = body_ != nullptr ? body_->WorldId() : PhysicsBodyId{};
  if (body_ == nullptr) {
    staticBody_ = world.CreateBody({BodyType::Static, position, yaw});
    bodyId = staticBody_;
  }
  id_ = world.AddCollider(bodyId, {shape, isTrigger_, GetGameObject().Layer(), Id().Key()});
  applied_ = shape;
  appliedScale_ = Abs(GetTransform().LossyScale());
  if (!id_) DetachFromWorld();  // a bad shape: the world has said why
}

void Collider::DetachFromWorld() {
  if (system_ == nullptr) return;
  system_->Unregister(*this);
  PhysicsWorld& world = system_->World();
  world.RemoveCollider(id_);
  world.DestroyBody(staticBody_);
  id_ = {};
  staticBody_ = {};
  body_ = nullptr;
}

bool Collider::StillOnBody() const {
  // Bodies that leave the world detach their colliders first, so a set `body_` lives.
  if (body_ == nullptr || !body_->IsInWorld()) return false;
  const GameObject& own = GetGameObject();
  const GameObject& bodyObject = body_->GetGameObject();
  if (&bodyObject == &own) return true;
  if (&bodyObject != own.ParentObject()) return false;
  const RigidBody* mine = own.GetComponent<RigidBody>();
  return mine == nullptr || !mine->IsInWorld();
}

void Collider::Sync() {
  if (!IsInWorld()) {
    if (IsActiveAndEnabled()) AttachToWorld();
    return;
  }
  const bool stillOnBody = StillOnBody();
  if (stillOnBody && &body_->GetGameObject() == &GetGameObject() &&
      Abs(GetTransform().LossyScale()) == appliedScale_) {
    return;  // on its own moving body: a new pose moves the body, and the shape rides along
  }
  if (!stillOnBody && system_->BodyFor(GetGameObject()) != body_) {
    // Moved under another body (or out from under one).
    DetachFromWorld();
    AttachToWorld();
    return;
  }
  ApplyShape(ShapeUpdate::IfChanged);
}

void Collider::ShapeChanged() {
  if (system_ == nullptr) return;
  if (!IsInWorld()) {
    AttachToWorld();
    return;
  }
  ApplyShape(ShapeUpdate::Always);
}

void Collider::ApplyShape(ShapeUpdate when) {
  Vector3 position;
  float yaw = 0.0f;
  const ColliderShape shape = ShapeOnBody(position, yaw);
  PhysicsWorld& world = system_->World();
  const bool changed = when == ShapeUpdate::Always || !Close(shape, applied_);
  if (!shape.IsValid()) {
    // The world refuses it and says so, once for each new broken shape; the old shape
    // (and its pose) stay rather than a broken one.
    if (changed) world.SetShape(id_, shape, isTrigger_);
    applied_ = shape;
    return;
  }
  if (staticBody_) world.SetPose(staticBody_, position, yaw);
  if (!changed) return;
  world.SetShape(id_, shape, isTrigger_);
  applied_ = shape;
  appliedScale_ = Abs(GetTransform().LossyScale());
}

}  // namespace engine
