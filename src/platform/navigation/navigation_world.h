#pragma once
// NavigationWorld: the navigation surfaces of one scene and the queries over them.
//
//   AddSurface / RemoveSurface / SetSurfacePose   a baked mesh placed in the world (one
//                                                 per section instance; meshes are shared)
//   CalculatePath(from, to, areaMask, path)       status and corner points (below)
//   SamplePosition(point, maxDistance, mask, hit) the nearest navigable point within reach
//
// Paths: both ends are first placed on the navigation mesh. An end that lies within
// (2 x agent radius) sideways and one agent height up or down of the mesh counts as on
// it, at the nearest point of the mesh. The search runs on the surface under the start.
//   NavMeshPathStatus::PathComplete   the path reaches the end
//   NavMeshPathStatus::PathPartial    the end is cut off: the path goes as near as it can
//   NavMeshPathStatus::PathInvalid    the start or the end is off the mesh: no corners
// Corners start at the start point (on the mesh) and end at the path's last point; in
// between are the turns of the string-pulled path.
//
// Queries allocate nothing: search buffers are fixed, and NavMeshPath keeps its own
// room for kMaxCorners corners. Main thread only.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/slot_map.h"
#include "platform/math/vector.h"
#include "platform/navigation/nav_mesh_builder.h"

namespace engine {

enum class NavMeshPathStatus : uint8_t { PathComplete, PathPartial, PathInvalid };

/// All navigation areas (there is one, "walkable", bit 0).
inline constexpr int kAllNavAreas = -1;

class NavMeshPath {
 public:
  static constexpr int kMaxCorners = 256;
  NavMeshPath() { corners_.reserve(kMaxCorners); }

  NavMeshPathStatus Status() const { return status_; }
  std::span<const Vector3> Corners() const { return corners_; }
  void ClearCorners() {
    corners_.clear();
    status_ = NavMeshPathStatus::PathInvalid;
  }

 private:
  friend class NavigationWorld;
  std::vector<Vector3> corners_;
  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
};

struct NavMeshHit {
  Vector3 position;
  float distance = 0.0f;
  bool hit = false;
};

struct NavSurfaceId {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr explicit operator bool() const { return generation != 0; }
  constexpr bool operator==(const NavSurfaceId&) const = default;
};

class NavigationWorld {
 public:
  NavigationWorld();
  ~NavigationWorld();
  NavigationWorld(const NavigationWorld&) = delete;
  NavigationWorld& operator=(const NavigationWorld&) = delete;

  /// Places `mesh` (baked in its own frame) at `position`, turned by `yaw` radians.
  NavSurfaceId AddSurface(std::shared_ptr<const NavMeshData> mesh, const Vector3& position, float yaw);
  void RemoveSurface(NavSurfaceId id);
  void SetSurfacePose(NavSurfaceId id, const Vector3& position, float yaw);
  bool IsValid(NavSurfaceId id) const;
  size_t SurfaceCount() const;

  /// Fills `path`; true when there is a path at all (complete or partial).
  bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path);
  /// The nearest point of any surface within `maxDistance` of `point`.
  bool SamplePosition(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit);

 private:
  struct Surface {
    std::shared_ptr<const NavMeshData> mesh;
    Vector3 position;
    float yaw = 0.0f;
  };
  struct Search;
  Vector3 ToLocal(const Surface& s, const Vector3& p) const;
  Vector3 ToWorld(const Surface& s, const Vector3& p) const;

  SlotMap<Surface, NavSurfaceId> surfaces_;
  std::unique_ptr<Search> search_;
};

}  // namespace engine
