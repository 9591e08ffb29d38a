#include "platform/physics/collider_shape.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace engine {

namespace {

bool Finite(float v) {
  return std::isfinite(v);
}

/// Closest point to `p` on the vertical segment of a capsule (or the centre of a sphere).
Vector3 ClosestOnAxis(const PlacedShape& s, const Vector3& p) {
  const float inner = std::max(0.0f, s.halfHeight - s.radius);
  return {s.center.x, Mathf::Clamp(p.y, s.center.y - inner, s.center.y + inner), s.center.z};
}

bool RaySphere(const Vector3& center, float radius, const Vector3& o, const Vector3& d, float& t) {
  const Vector3 oc = o - center;
  const float b = Vector3::Dot(oc, d);
  const float c = Vector3::Dot(oc, oc) - radius * radius;
  if (c < 0.0f) return false;  // starts inside
  const float h = b * b - c;
  if (h < 0.0f) return false;
  t = -b - std::sqrt(h);
  return t >= 0.0f;
}

bool RayBox(const PlacedShape& s, const Vector3& origin, const Vector3& direction, float maxDistance,
            RayResult& out) {
  // Work in the box's own frame, where it is axis-aligned.
  const Vector3 o = RotateYaw(origin - s.center, -s.yaw);
  const Vector3 d = RotateYaw(direction, -s.yaw);
  const float oc[3] = {o.x, o.y, o.z};
  const float dc[3] = {d.x, d.y, d.z};
  const float h[3] = {s.halfExtents.x, s.halfExtents.y, s.halfExtents.z};
  float tEnter = -std::numeric_limits<float>::infinity();
  float tExit = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  float enterSign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(dc[i]) < 1e-9f) {
      if (oc[i] < -h[i] || oc[i] > h[i]) return false;
      continue;
    }
    float t0 = (-h[i] - oc[i]) / dc[i];
    float t1 = (h[i] - oc[i]) / dc[i];
    float sign = -1.0f;  // entering through the negative face
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1.0f;
    }
    if (t0 > tEnter) {
      tEnter = t0;
      enterAxis = i;
      enterSign = sign;
    }
    tExit = std::min(tExit, t1);
    if (tEnter > tExit) return false;
  }
  if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) return false;  // inside, or too far
  Vector3 n;
  (enterAxis == 0 ? n.x : enterAxis == 1 ? n.y : n.z) = enterSign;
  out.distance = tEnter;
  out.normal = RotateYaw(n, s.yaw);
  return true;
}

bool RayCapsule(const PlacedShape& s, const Vector3& origin, const Vector3& direction, float maxDistance,
                RayResult& out) {
  const float inner = std::max(0.0f, s.halfHeight - s.radius);
  const float r = s.radius;
  const Vector3 rel = origin - s.center;
  // Starting inside: the closest axis point is within the radius.
  if ((origin - ClosestOnAxis(s, origin)).SqrMagnitude() < r * r) return false;
  float best = std::numeric_limits<float>::infinity();
  // Side of the cylinder between the cap centres.
  const float a = direction.x * direction.x + direction.z * direction.z;
  if (a > 1e-12f) {
    const float b = rel.x * direction.x + rel.z * direction.z;
    const float c = rel.x * rel.x + rel.z * rel.z - r * r;
    const float disc = b * b - a * c;
    if (disc >= 0.0f) {
      const float t = (-b - std::sqrt(disc)) / a;
      const float y = rel.y + t * direction.y;
      if (t >= 0.0f && y >= -inner && y <= inner) best = t;
    }
  }
  // The two caps.
  for (float capY : {-inner, inner}) {
    float t = 0.0f;
    const Vector3 cap = s.center + Vector3(0.0f, capY, 0.0f);
    if (RaySphere(cap, r, origin, direction, t) && t < best) best = t;
  }
  if (!(best <= maxDistance)) return false;
  const Vector3 p = origin + direction * best;
  out.distance = best;
  out.normal = (p - ClosestOnAxis(s, p)).Normalized();
  return true;
}

}  // namespace

ColliderShape ColliderShape::Box(const Vector3& center, const Vector3& size, float yaw) {
  ColliderShape s;
  s.type = ColliderType::Box;
  s.center = center;
  s.halfExtents = size * 0.5f;
  s.yaw = yaw;
  return s;
}

ColliderShape ColliderShape::Capsule(const Vector3& center, float radius, float height) {
  ColliderShape s;
  s.type = ColliderType::Capsule;
  s.center = center;
  s.radius = radius;
  s.height = std::max(height, 2.0f * radius);
  return s;
}

ColliderShape ColliderShape::Sphere(const Vector3& center, float radius) {
  ColliderShape s;
  s.type = ColliderType::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

float ColliderShape::HalfHeight() const {
  switch (type) {
    case ColliderType::Box:
      return halfExtents.y;
    case ColliderType::Capsule:
      return std::max(height, 2.0f * radius) * 0.5f;
    case ColliderType::Sphere:
      return radius;
  }
  return 0.0f;
}

bool ColliderShape::IsValid() const {
  if (!Finite(center.x) || !Finite(center.y) || !Finite(center.z) || !Finite(yaw)) return false;
  if (type == ColliderType::Box) {
    return Finite(halfExtents.x) && Finite(halfExtents.y) && Finite(halfExtents.z) && halfExtents.x > 0.0f &&
           halfExtents.y > 0.0f && halfExtents.z > 0.0f;
  }
  return Finite(radius) && radius > 0.0f && (type != ColliderType::Capsule || Finite(height));
}

Vector3 RotateYaw(const Vector3& v, float yaw) {
  // Most colliders stand square to the world (the floor tiles), and most shapes of a
  // turning body sit on its axis (a character's capsules): no sine nor cosine to work
  // out for them, and the turn gives the same vector.
  if (yaw == 0.0f || (v.x == 0.0f && v.z == 0.0f)) return v;
  const float c = std::cos(yaw);
  const float s = std::sin(yaw);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

float YawOf(const Quaternion& rotation) {
  const Vector3 right = rotation.Normalized() * Vector3::Right();
  if (right.x * right.x + right.z * right.z < 1e-12f) return 0.0f;
  // R(yaw) maps +x to (cos yaw, 0, -sin yaw).
  return std::atan2(-right.z, right.x);
}

PlacedShape Place(const ColliderShape& shape, const Vector3& bodyPosition, float bodyYaw) {
  PlacedShape p;
  p.type = shape.type;
  p.center = bodyPosition + RotateYaw(shape.center, bodyYaw);
  p.halfExtents = shape.halfExtents;
  p.yaw = bodyYaw + shape.yaw;
  p.radius = shape.radius;
  p.halfHeight = shape.HalfHeight();
  return p;
}

bool OverlapsSphere(const PlacedShape& shape, const Vector3& center, float radius) {
  switch (shape.type) {
    case ColliderType::Box: {
      // A prism: the nearest point is the clamp of the centre into the box's frame.
      const Vector3 local = RotateYaw(center - shape.center, -shape.yaw);
      const Vector3 h = shape.halfExtents;
      const Vector3 d{local.x - Mathf::Clamp(local.x, -h.x, h.x), local.y - Mathf::Clamp(local.y, -h.y, h.y),
                      local.z - Mathf::Clamp(local.z, -h.z, h.z)};
      return d.SqrMagnitude() <= radius * radius;
    }
    case ColliderType::Capsule:
    case ColliderType::Sphere: {
      const float reach = radius + shape.radius;
      return (center - ClosestOnAxis(shape, center)).SqrMagnitude() <= reach * reach;
    }
  }
  return false;
}

float FlatReach(const PlacedShape& shape) {
  if (shape.type == ColliderType::Box)
    return std::sqrt(shape.halfExtents.x * shape.halfExtents.x + shape.halfExtents.z * shape.halfExtents.z);
  return shape.radius;
}

bool IntersectRay(const PlacedShape& shape, const Vector3& origin, const Vector3& direction,
                  float maxDistance, RayResult& out) {
  if (shape.type == ColliderType::Box) return RayBox(shape, origin, direction, maxDistance, out);
  return RayCapsule(shape, origin, direction, maxDistance, out);  // a sphere is a capsule without a side
}

}  // namespace engine
