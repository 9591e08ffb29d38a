#pragma once
// Baking a navigation mesh with Recast and Detour from boxes.
//
//   NavBox          one box of geometry: its centre, half extents and yaw, and whether
//                   its top is floor to walk on or it is an obstacle
//   NavBakeInput    the boxes of one surface, in the surface's own frame (the frame of
//                   the section root, so one bake serves every instance of a section)
//   NavMeshData     the baked mesh; immutable and shared by every surface that uses it
//   BuildNavMesh    the bake; nullptr and a reason when it fails
//   NavMeshCache    bakes once per distinct input, then hands the same mesh out
//
// Obstacles are rasterised as unwalkable solids, so they cut holes in the floor under
// them and their own tops never become islands of mesh. The walkable area keeps the
// agent radius away from obstacles and from the floor's outer edges.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/vector.h"
#include "platform/navigation/nav_build_settings.h"

namespace engine {

struct NavBox {
  Vector3 center;
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};
  float yaw = 0.0f;      ///< radians about +y, as in physics
  bool walkable = true;  ///< floor (its top is walked on) or obstacle

  bool operator==(const NavBox&) const = default;
};

struct NavBakeInput {
  std::vector<NavBox> boxes;

  bool operator==(const NavBakeInput&) const = default;
  /// A 64-bit digest of the boxes and the settings: the cache's key.
  uint64_t Hash(const NavBuildSettings& settings) const;
};

/// A baked navigation mesh. Detour's types stay inside the navigation module.
class NavMeshData {
 public:
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  int PolygonCount() const;
  const NavBuildSettings& Settings() const { return settings_; }

  /// Opaque: defined in nav_mesh_internal.h.
  struct Detour;
  Detour& Internals() const { return *detour_; }

 private:
  friend std::shared_ptr<const NavMeshData> BuildNavMesh(const NavBakeInput&, const NavBuildSettings&,
                                                         std::string*);
  NavMeshData(std::unique_ptr<Detour> detour, const NavBuildSettings& settings);
  std::unique_ptr<Detour> detour_;
  NavBuildSettings settings_;
};

/// Bakes `input`. On failure returns nullptr and, when `error` is given, says why
/// (no floor at all, too large, a Recast step that failed).
std::shared_ptr<const NavMeshData> BuildNavMesh(const NavBakeInput& input, const NavBuildSettings& settings,
                                                std::string* error = nullptr);

/// Keeps the last `capacity` distinct bakes. A section's mesh depends only on its
/// template, so every later instance of the same template gets the mesh at once.
/// Main thread only.
class NavMeshCache {
 public:
  explicit NavMeshCache(size_t capacity = 32) : capacity_(capacity) {}

  /// The mesh for `input`: from the cache when the very same input was baked before.
  std::shared_ptr<const NavMeshData> GetOrBuild(const NavBakeInput& input, const NavBuildSettings& settings,
                                                std::string* error = nullptr);
  size_t Size() const { return entries_.size(); }
  size_t Hits() const { return hits_; }
  void Clear();
  /// The cache shared by all navigation surfaces of the program.
  static NavMeshCache& Shared();

 private:
  struct Entry {
    uint64_t key;
    NavBakeInput input;
    NavBuildSettings settings;
    std::shared_ptr<const NavMeshData> mesh;
  };
  size_t capacity_;
  size_t hits_ = 0;
  std::list<Entry> entries_;  ///< most recently used first
  std::unordered_map<uint64_t, std::list<Entry>::iterator> index_;
};

}  // namespace engine
