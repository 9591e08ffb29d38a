// The bake: boxes -> triangles -> Recast heightfield -> regions -> polygons -> Detour.

#include "platform/navigation/nav_mesh_builder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/navigation/nav_mesh_internal.h"
#include "platform/physics/collider_shape.h"

namespace engine {

namespace {

// Turns a list of boxes into a Detour navigation mesh and keeps recent results for reuse.
// GetOrBuild looks an input up by its digest and calls BuildNavMesh on a miss. The bake checks its
// input, gathers triangles and bounds, derives a Recast configuration in cells, runs the Recast
// stages in a fixed order and packs the polygons into one Detour tile. Each stage stops the bake
// on failure, passing a reason out through the optional error string. The finished mesh is handed
// out as a shared pointer to const, so cache and callers can hold it together.
constexpr int kMaxGridSide = 4096;  // a thousand units at the default cell size

// Each Recast type has its own free function, hence one overload per type; a new type held in
// RecastPtr needs one too. This is what lets RunRecast return early from any stage without
// leaking.
struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

/// Corner i of a box: bit 0 picks +x, bit 1 +y, bit 2 +z.
Vector3 Corner(const NavBox& b, int i) {
  // Corner 5 is binary 101, so it takes +x, -y, +z: half extents (1, 2, 3) give (1, -2, 3). The
  // yaw is applied to this local offset before the centre is added, so the box turns about its own
  // middle.
  const Vector3 local{(i & 1) ? b.halfExtents.x : -b.halfExtents.x,
                      (i & 2) ? b.halfExtents.y : -b.halfExtents.y,
                      (i & 4) ? b.halfExtents.z : -b.halfExtents.z};
  return b.center + RotateYaw(local, b.yaw);
}

// Indices into Corner's numbering, three per triangle. Corners 2, 6, 7 and 3 are the four with bit
// 1 set, the +y ones. The winding makes each face point outwards: 2, 6, 7 has its normal along +y.
constexpr int kTopFace[6] = {2, 6, 7, 2, 7, 3};
constexpr int kAllFaces[36] = {0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2,
                               1, 3, 7, 1, 7, 5, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6};

/// Floor boxes give only their top (walkable); obstacles their whole surface (not walkable).
/// Recast fills no solid inside a closed surface, so the floor under a tall obstacle
/// would stay walkable: obstacles are also kept to mark their footprint (MarkObstacles).
struct Triangles {
  // Three floats per vertex, three indices per triangle and one area per triangle; Recast walks
  // these arrays in parallel, so they must grow together.
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  // Inverted infinite bounds let the first corner set both ends without a special case. They stay
  // infinite until a box is added.
  float bmin[3] = {INFINITY, INFINITY, INFINITY};
  float bmax[3] = {-INFINITY, -INFINITY, -INFINITY};
  bool anyFloor = false;

  void Add(const NavBox& box) {
    // Must be read before this box's corners are pushed. The third box starts at vertex 16, so its
    // corner 7 is index 23.
    const int base = static_cast<int>(verts.size() / 3);
    for (int i = 0; i < 8; ++i) {
      const Vector3 c = Corner(box, i);
      const float v[3] = {c.x, c.y, c.z};
      for (int k = 0; k < 3; ++k) {
        verts.push_back(v[k]);
        bmin[k] = std::min(bmin[k], v[k]);
        bmax[k] = std::max(bmax[k], v[k]);
      }
    }
    // All eight corners were pushed even for a floor box, so the bounds take in its underside
    // although only its top is rasterised.
    const int* faces = box.walkable ? kTopFace : kAllFaces;
    const int count = box.walkable ? 6 : 36;
    for (int i = 0; i < count; ++i) tris.push_back(base + faces[i]);
    // One area per triangle: 2 for a floor box, 12 for an obstacle.
    areas.insert(areas.end(), static_cast<size_t>(count / 3), box.walkable ? RC_WALKABLE_AREA : RC_NULL_AREA);
    anyFloor = anyFloor || box.walkable;
    if (!box.walkable) obstacles.push_back(box);
  }
  std::vector<NavBox> obstacles;
};

/// Floor spans within an obstacle's footprint and height (less a climb) become unwalkable.
void MarkObstacles(rcContext& ctx, const Triangles& t, float climb, rcCompactHeightfield& chf) {
  for (const NavBox& box : t.obstacles) {
    float corners[12];
    const int order[4] = {0, 1, 5, 4};  // the bottom face, round its edge
    for (int i = 0; i < 4; ++i) {
      const Vector3 c = Corner(box, order[i]);
      corners[i * 3 + 0] = c.x;
      corners[i * 3 + 1] = c.y;
      corners[i * 3 + 2] = c.z;
    }
    // The range starts a climb below the box so that an obstacle hovering just above the floor
    // still blocks it. With a climb of 0.3 and a bottom at 0.2, marking starts at -0.1 and catches
    // a floor at 0.
    const float bottom = box.center.y - box.halfExtents.y;
    const float top = box.center.y + box.halfExtents.y;
    rcMarkConvexPolyArea(&ctx, corners, 4, bottom - climb, top, RC_NULL_AREA, chf);
  }
}

// Returns false so that a bool stage can fail in one statement; functions returning a pointer call
// it and then return nullptr. The string is written only on failure, so a caller's old text
// survives a successful bake.
bool Fail(std::string* error, const char* why) {
  if (error != nullptr) *error = why;
  return false;
}

// One NaN or infinity would spoil the bounds that size the whole grid. Zero extents pass, so a
// flat box is allowed; negative ones would turn the faces inside out.
bool ValidBox(const NavBox& b) {
  const float v[7] = {b.center.x,      b.center.y,      b.center.z, b.halfExtents.x,
                      b.halfExtents.y, b.halfExtents.z, b.yaw};
  for (float f : v)
    if (!std::isfinite(f)) return false;
  return b.halfExtents.x >= 0.0f && b.halfExtents.y >= 0.0f && b.halfExtents.z >= 0.0f;
}

rcConfig MakeConfig(const NavBuildSettings& s, const Triangles& t) {
  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Recast wants whole cells here. Height rounds up and climb rounds down, so rounding never lets
  // the agent through a lower gap or up a higher step: the defaults give 20 and 3 cells.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  // The small subtraction absorbs float error in the division: 0.5 / 0.25 gives 1.9999 and rounds
  // up to 2, whereas a quotient a hair above 2 would otherwise become 3 and narrow every gap.
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize - 1e-4f));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
  cfg.maxSimplificationError = s.edgeMaxError;
  // Recast compares areas in cells, so the side lengths are squared: 4 becomes 16 and 20 becomes
  // 400.
  cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
  cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
  cfg.maxVertsPerPoly = s.vertsPerPoly;
  // The floor of 1 keeps a setting of 0 from switching detail sampling off. Both detail values go
  // from cells to world units: 6 becomes 1.5 and 1 becomes 0.1 by default.
  cfg.detailSampleDist = s.cellSize * std::max(s.detailSampleDistance, 1.0f);
  cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
  // A border of one agent radius round the geometry, and headroom above the highest top.
  const float pad = s.agentRadius + s.cellSize;
  cfg.bmin[0] = t.bmin[0] - pad;
  cfg.bmin[1] = t.bmin[1] - s.cellHeight;
  cfg.bmin[2] = t.bmin[2] - pad;
  cfg.bmax[0] = t.bmax[0] + pad;
  cfg.bmax[1] = t.bmax[1] + s.agentHeight;
  cfg.bmax[2] = t.bmax[2] + pad;
  // The padding counts towards the grid: a 60 by 20 floor grows to 61.5 by 21.5, which is 246 by
  // 86 columns at the default cell size.
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

// MakeConfig divides by both cell sizes, so they need a lower bound. A NaN in any field compared
// here fails its comparison and is refused too.
bool ValidSettings(const NavBuildSettings& s) {
  return s.cellSize > 0.01f && s.cellHeight > 0.01f && s.agentHeight > 0.0f && s.agentRadius >= 0.0f &&
         s.agentMaxClimb >= 0.0f && s.vertsPerPoly >= 3 && s.vertsPerPoly <= DT_VERTS_PER_POLYGON;
}

/// Recast from triangles to a polygon mesh and its detail mesh.
bool RunRecast(const rcConfig& cfg, const NavBuildSettings& s, const Triangles& t,
               RecastPtr<rcPolyMesh>& pmesh, RecastPtr<rcPolyMeshDetail>& dmesh, std::string* error) {
  rcContext ctx(false);
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return Fail(error, "navigation bake: out of memory for the heightfield");
  if (!rcRasterizeTriangles(&ctx, t.verts.data(), static_cast<int>(t.verts.size() / 3), t.tris.data(),
                            t.areas.data(), static_cast<int>(t.areas.size()), *solid, cfg.walkableClimb))
    return Fail(error, "navigation bake: rasterising the geometry failed");
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return Fail(error, "navigation bake: building the compact heightfield failed");
  solid.reset();
  // Has to come before the erosion, which keeps the agent's radius clear of whatever is unwalkable
  // by then; marked later, obstacles would cut holes with no margin.
  MarkObstacles(ctx, t, s.agentMaxClimb, *chf);
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
    return Fail(error, "navigation bake: eroding the walkable area failed");
  // Only the watershed method needs the distance field, so the monotone branch skips it. The
  // border size is 0 in both because the mesh is a single tile with no neighbours.
  if (s.monotonePartition) {
    if (!rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
      return Fail(error, "navigation bake: building regions failed");
  } else if (!rcBuildDistanceField(&ctx, *chf) ||
             !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return Fail(error, "navigation bake: building regions failed");
  }

  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return Fail(error, "navigation bake: building contours failed");
  pmesh.reset(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh))
    return Fail(error, "navigation bake: building polygons failed");
  dmesh.reset(rcAllocPolyMeshDetail());
  if (!dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return Fail(error, "navigation bake: building the detail mesh failed");
  if (pmesh->npolys == 0)
    return Fail(error, "navigation bake: no walkable area is left once walls are kept clear");
  return true;
}

/// Detour from Recast's meshes: a single-tile navigation mesh and its query.
std::unique_ptr<NavMeshData::Detour> MakeDetour(const NavBuildSettings& s, rcPolyMesh& pmesh,
                                                const rcPolyMeshDetail& dmesh, std::string* error) {
  // Swaps Recast's area number for the navigation module's own, in place, and must run before the
  // arrays go to Detour. A polygon's flag is the bit of its area, which query filters test.
  for (int i = 0; i < pmesh.npolys; ++i) {
    const bool walkable = pmesh.areas[i] == RC_WALKABLE_AREA;
    pmesh.areas[i] = walkable ? kWalkableArea : RC_NULL_AREA;
    pmesh.flags[i] =
        walkable ? static_cast<unsigned short>(1u << kWalkableArea) : 0;  // zero flags: never found
  }
  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof(params));
  params.verts = pmesh.verts;
  params.vertCount = pmesh.nverts;
  params.polys = pmesh.polys;
  params.polyAreas = pmesh.areas;
  params.polyFlags = pmesh.flags;
  params.polyCount = pmesh.npolys;
  params.nvp = pmesh.nvp;
  params.detailMeshes = dmesh.meshes;
  params.detailVerts = dmesh.verts;
  params.detailVertsCount = dmesh.nverts;
  params.detailTris = dmesh.tris;
  params.detailTriCount = dmesh.ntris;
  // These are in world units, unlike the cell counts in rcConfig, so they come straight from the
  // settings.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh.bmin);
  rcVcopy(params.bmax, pmesh.bmax);
  params.cs = pmesh.cs;
  params.ch = pmesh.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    Fail(error, "navigation bake: the polygon mesh is too large for one navigation tile");
    return nullptr;
  }
  auto detour = std::make_unique<NavMeshData::Detour>();
  detour->mesh = dtAllocNavMesh();
  // The flag makes the mesh own the data, but only once init succeeds; until then it is freed
  // here.
  if (detour->mesh == nullptr || dtStatusFailed(detour->mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    Fail(error, "navigation bake: Detour refused the navigation tile");
    return nullptr;
  }
  detour->query = dtAllocNavMeshQuery();
  if (detour->query == nullptr || dtStatusFailed(detour->query->init(detour->mesh, kQueryNodes))) {
    Fail(error, "navigation bake: out of memory for the path search");
    return nullptr;
  }
  detour->polygons = pmesh.npolys;
  return detour;
}

}  // namespace

// ---- NavBakeInput / NavMeshData ----------------------------------------------------

uint64_t NavBakeInput::Hash(const NavBuildSettings& settings) const {
  // Box order counts: the same boxes listed differently are another input. Fields are mixed one by
  // one, so padding bytes never enter. A new setting belongs here too, or inputs differing only in
  // it would share a key and keep evicting each other.
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  auto mix = [&h](const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  };
  auto mixFloat = [&mix](float f) {
    f += 0.0f;  // -0 and +0 hash alike
    mix(&f, sizeof f);
  };
  for (const NavBox& b : boxes) {
    for (float f :
         {b.center.x, b.center.y, b.center.z, b.halfExtents.x, b.halfExtents.y, b.halfExtents.z, b.yaw})
      mixFloat(f);
    const unsigned char w = b.walkable ? 1 : 0;
    mix(&w, 1);
  }
  for (float f : {settings.cellSize, settings.cellHeight, settings.agentHeight, settings.agentRadius,
                  settings.agentMaxClimb, settings.agentMaxSlope, settings.edgeMaxLength,
                  settings.edgeMaxError, settings.detailSampleDistance, settings.detailSampleMaxError})
    mixFloat(f);
  const int ints[4] = {settings.regionMinSize, settings.regionMergeSize, settings.vertsPerPoly,
                       settings.monotonePartition ? 1 : 0};
  mix(ints, sizeof ints);
  return h;
}

NavMeshData::NavMeshData(std::unique_ptr<Detour> detour, const NavBuildSettings& settings)
    : detour_(std::move(detour)), settings_(settings) {}
// Defined here because the unique_ptr needs the complete Detour type to destroy it, and the header
// only declares that type.
NavMeshData::~NavMeshData() = default;
int NavMeshData::PolygonCount() const {
  return detour_->polygons;
}

std::shared_ptr<const NavMeshData> BuildNavMesh(const NavBakeInput& input, const NavBuildSettings& settings,
                                                std::string* error) {
  if (!ValidSettings(settings)) {
    Fail(error, "navigation bake: the build settings are out of range");
    return nullptr;
  }
  Triangles tris;
  for (const NavBox& b : input.boxes) {
    if (!ValidBox(b)) {
      Fail(error, "navigation bake: a box has a size or position that is not a finite number");
      return nullptr;
    }
    tris.Add(b);
  }
  // An empty box list ends here as well, before MakeConfig could compute a grid from infinite
  // bounds.
  if (!tris.anyFloor) {
    Fail(error, "navigation bake: there is no floor to walk on");
    return nullptr;
  }
  const rcConfig cfg = MakeConfig(settings, tris);
  // Checked before RunRecast, which allocates storage for every column of the grid.
  if (cfg.width > kMaxGridSide || cfg.height > kMaxGridSide) {
    Fail(error, "navigation bake: the geometry is too large for one navigation mesh");
    return nullptr;
  }
  RecastPtr<rcPolyMesh> pmesh;
  RecastPtr<rcPolyMeshDetail> dmesh;
  if (!RunRecast(cfg, settings, tris, pmesh, dmesh, error)) return nullptr;
  std::unique_ptr<NavMeshData::Detour> detour = MakeDetour(settings, *pmesh, *dmesh, error);
  if (detour == nullptr) return nullptr;
  // The constructor is private and open to this friend only, so make_shared could not call it.
  return std::shared_ptr<const NavMeshData>(new NavMeshData(std::move(detour), settings));
}

// ---- NavMeshCache -----------------------------------------------------------------------

std::shared_ptr<const NavMeshData> NavMeshCache::GetOrBuild(const NavBakeInput& input,
                                                            const NavBuildSettings& settings,
                                                            std::string* error) {
  const uint64_t key = input.Hash(settings);
  const auto found = index_.find(key);
  if (found != index_.end()) {
    Entry& e = *found->second;
    // The digest only finds the entry; the full comparison makes sure it is the same geometry.
    if (e.settings == settings && e.input == input) {
      // Splicing moves the node to the front without invalidating iterators, so the one in index_
      // stays good.
      entries_.splice(entries_.begin(), entries_, found->second);
      ++hits_;
      return e.mesh;
    }
  }
  std::shared_ptr<const NavMeshData> mesh = BuildNavMesh(input, settings, error);
  // Failures are not cached, so the same bad input is baked again on the next call. With capacity
  // 0 the mesh is returned but not kept.
  if (mesh == nullptr || capacity_ == 0) return mesh;
  // Reached when another input has the same digest. Its entry goes first, because the index holds
  // one entry per key and would otherwise lose track of the old node.
  if (found != index_.end()) {
    entries_.erase(found->second);
    index_.erase(found);
  }
  entries_.push_front({key, input, settings, mesh});
  index_[key] = entries_.begin();
  // Drops the least recently used entries from the back; the key is read before the node is
  // popped. Holders of an evicted mesh keep it alive through their shared pointer.
  while (entries_.size() > capacity_) {
    index_.erase(entries_.back().key);
    entries_.pop_back();
  }
  return mesh;
}

// Meshes already handed out stay valid, and the hit count carries on.
void NavMeshCache::Clear() {
  entries_.clear();
  index_.clear();
}

// Each calling thread gets its own cache, so no lock is needed, but an input used on two threads
// is baked once on each.
NavMeshCache& NavMeshCache::Shared() {
  // The thread's: its templates are its scenes' (one scene runs on one thread).
  static thread_local NavMeshCache cache;
  return cache;
}

}  // namespace engine
