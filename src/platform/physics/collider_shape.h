#pragma once
// Collider shapes and the exact 3D tests that queries and rays use.
//
// The game is planar: bodies move in the world's x/z plane and Box2D carries them
// there (world x -> Box2D x, world z -> Box2D y). A shape keeps its vertical extent
// beside its footprint, so that a query or a ray can tell a character's capsule,
// two units tall, from the floor tile under it.
//
//   ColliderShape      a box, an upright capsule or a sphere in its body's frame
//   PlacedShape        the same shape placed in the world (body pose applied)
//   Place              body pose + shape -> placed shape
//   OverlapsSphere     exact sphere test (boxes as prisms, capsules as swept spheres)
//   IntersectRay       exact ray test; a ray that starts inside a shape does not hit it
//
// Yaw is a turn about +y in radians, with the same sense as Quaternion::AngleAxis
// about Vector3::Up(): a yaw of +pi/2 turns +z (forward) onto +x.

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace engine {

enum class ColliderType : uint8_t { Box, Capsule, Sphere };

/// A collider's shape in its body's frame, already scaled.
struct ColliderShape {
  ColliderType type = ColliderType::Box;
  Vector3 center;  ///< x, z turn with the body; y is the height above the body's origin
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};  ///< box only
  float yaw = 0.0f;                       ///< box only: turn relative to the body
  float radius = 0.5f;                    ///< capsule and sphere
  float height = 2.0f;  ///< capsule only: full height, caps included (never below 2 * radius)

  static ColliderShape Box(const Vector3& center, const Vector3& size, float yaw = 0.0f);
  static ColliderShape Capsule(const Vector3& center, float radius, float height);
  static ColliderShape Sphere(const Vector3& center, float radius);

  /// Half of the vertical extent.
  float HalfHeight() const;
  bool operator==(const ColliderShape&) const = default;
  /// True when every size is finite and positive (a zero-sized collider is refused).
  bool IsValid() const;
};

/// A shape placed in the world.
struct PlacedShape {
  ColliderType type = ColliderType::Box;
  Vector3 center;
  Vector3 halfExtents;
  float yaw = 0.0f;
  float radius = 0.0f;
  float halfHeight = 0.0f;  ///< vertical half extent for every type

  float Bottom() const { return center.y - halfHeight; }
  float Top() const { return center.y + halfHeight; }
};

/// Rotates a flat offset by `yaw` (world = R(yaw) * local).
Vector3 RotateYaw(const Vector3& v, float yaw);
/// The world yaw of a rotation: the turn of its right axis projected on the floor.
float YawOf(const Quaternion& rotation);

/// The shape placed by a body standing at `bodyPosition` turned by `bodyYaw`.
PlacedShape Place(const ColliderShape& shape, const Vector3& bodyPosition, float bodyYaw);

/// True when the open vertical extents of the two shapes overlap (touching is not enough).
inline bool VerticalOverlap(const PlacedShape& a, const PlacedShape& b) {
  return a.Bottom() < b.Top() && b.Bottom() < a.Top();
}

/// True when the sphere at `center` of `radius` reaches the shape (touching counts).
bool OverlapsSphere(const PlacedShape& shape, const Vector3& center, float radius);

/// How far the shape reaches from its centre on the floor plane (a box's half
/// diagonal, a capsule's radius): a sphere whose centre lies farther than this plus
/// its radius from the shape's centre, on the plane alone, cannot reach it.
float FlatReach(const PlacedShape& shape);

struct RayResult {
  float distance = 0.0f;
  Vector3 normal;
};

/// Ray from `origin` along the unit `direction`, up to `maxDistance`. Fills `out` with the
/// entry point's distance and the surface normal there. A ray starting inside the shape misses.
bool IntersectRay(const PlacedShape& shape, const Vector3& origin, const Vector3& direction,
                  float maxDistance, RayResult& out);

}  // namespace engine
