/*
 * Sizes are kept unscaled: each setter stores its value and calls ShapeChanged(), and LocalShape()
 * multiplies in the scale it is handed.
 */
#include "platform/physics/primitive_colliders.h"

#include <algorithm>

namespace engine {

void BoxCollider::SetSize(const Vector3& size) {
  size_ = size;
  ShapeChanged();
}

ColliderShape BoxCollider::LocalShape(const Vector3& scale) const {
  return ColliderShape::Box({}, Vector3::Scale(size_, scale));
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

ColliderShape CapsuleCollider::LocalShape(const Vector3& scale) const {
  return ColliderShape::Capsule({}, radius_ * std::max(scale.x, scale.z), height_ * scale.y);
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

ColliderShape SphereCollider::LocalShape(const Vector3& scale) const {
  return ColliderShape::Sphere({}, radius_ * std::max({scale.x, scale.y, scale.z}));
}

}  // namespace engine
