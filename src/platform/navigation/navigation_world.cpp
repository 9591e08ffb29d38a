/*
 * Answers path and nearest-point queries over a set of placed meshes by running Detour in each
 * mesh's own frame. A query sets the area filter in the shared search buffers, turns its world
 * points into a surface's frame, lets that mesh's Detour query work there and turns the results
 * back to world space. Moving a surface therefore changes only its stored pose. Since filter and
 * buffers belong to the world object, one query must finish before the next begins.
 */
#include "platform/navigation/navigation_world.h"

#include <DetourCommon.h>

#include <cmath>
#include <limits>

#include "platform/navigation/nav_mesh_internal.h"
#include "platform/physics/collider_shape.h"

namespace engine {

namespace {
// Longest polygon corridor a path search may return; one cut off here does not end at the target's
// polygon and so counts as partial.
constexpr int kMaxPolys = 256;

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void ToArray(const Vector3& v, float out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
Vector3 FromArray(const float v[3]) {
  return {v[0], v[1], v[2]};
}
}  // namespace

/// Fixed buffers of the searches, so that a query allocates nothing.
struct NavigationWorld::Search {
  dtQueryFilter filter;
  dtPolyRef polys[kMaxPolys];
  float straight[NavMeshPath::kMaxCorners * 3];
  unsigned char straightFlags[NavMeshPath::kMaxCorners];
  dtPolyRef straightRefs[NavMeshPath::kMaxCorners];

  // Detour's polygon flags are 16 bits wide, so only the low 16 count: -1 becomes 0xFFFF and
  // admits polygons with any flag set, while 0 admits none.
  void SetAreas(int areaMask) {
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFF));
    filter.setExcludeFlags(0);
  }
};

// Defined here, where Search is a complete type: the header's unique_ptr could not delete it
// otherwise.
NavigationWorld::NavigationWorld() : search_(std::make_unique<Search>()) {}
NavigationWorld::~NavigationWorld() = default;

NavSurfaceId NavigationWorld::AddSurface(std::shared_ptr<const NavMeshData> mesh, const Vector3& position,
                                         float yaw) {
  if (mesh == nullptr) return {};
  return surfaces_.Insert(Surface{std::move(mesh), position, yaw});
}

void NavigationWorld::RemoveSurface(NavSurfaceId id) {
  surfaces_.Erase(id);
}

void NavigationWorld::SetSurfacePose(NavSurfaceId id, const Vector3& position, float yaw) {
  if (Surface* s = surfaces_.Get(id)) {
    s->position = position;
    s->yaw = yaw;
  }
}

bool NavigationWorld::IsValid(NavSurfaceId id) const {
  return surfaces_.Contains(id);
}

size_t NavigationWorld::SurfaceCount() const {
  return surfaces_.Size();
}

// Subtracts before turning, the reverse of ToWorld. With position (10, 0, 0) and yaw +pi/2, world
// (11, 0, 0) gives offset (1, 0, 0) and local (0, 0, 1).
Vector3 NavigationWorld::ToLocal(const Surface& s, const Vector3& p) const {
  return RotateYaw(p - s.position, -s.yaw);
}
Vector3 NavigationWorld::ToWorld(const Surface& s, const Vector3& p) const {
  return RotateYaw(p, s.yaw) + s.position;
}

bool NavigationWorld::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) {
  path.ClearCorners();
  if (!Finite(from) || !Finite(to)) return false;
  Search& q = *search_;
  q.SetAreas(areaMask);

  // The start decides the surface: the one whose mesh is nearest to it.
  const Surface* surface = nullptr;
  dtPolyRef startRef = 0;
  float start[3];
  float bestSqr = std::numeric_limits<float>::infinity();
  surfaces_.ForEach([&](NavSurfaceId, const Surface& s) {
    const NavBuildSettings& cfg = s.mesh->Settings();
    const float extents[3] = {2.0f * cfg.agentRadius, cfg.agentHeight, 2.0f * cfg.agentRadius};
    float local[3];
    ToArray(ToLocal(s, from), local);
    dtPolyRef ref = 0;
    float nearest[3];
    s.mesh->Internals().query->findNearestPoly(local, extents, &q.filter, &ref, nearest);
    if (ref == 0) return;
    // A pose only turns and shifts, so distances from different local frames compare directly; on
    // a tie the surface visited first stays.
    const float d = (FromArray(nearest) - FromArray(local)).SqrMagnitude();
    if (d < bestSqr) {
      bestSqr = d;
      surface = &s;
      startRef = ref;
      dtVcopy(start, nearest);
    }
  });
  if (surface == nullptr) return false;

  dtNavMeshQuery& query = *surface->mesh->Internals().query;
  const NavBuildSettings& cfg = surface->mesh->Settings();
  const float extents[3] = {2.0f * cfg.agentRadius, cfg.agentHeight, 2.0f * cfg.agentRadius};
  float localTo[3];
  ToArray(ToLocal(*surface, to), localTo);
  dtPolyRef endRef = 0;
  float end[3];
  // Looks only on the start's surface: a target within reach of another surface alone gives no
  // path, and the status stays PathInvalid.
  query.findNearestPoly(localTo, extents, &q.filter, &endRef, end);
  if (endRef == 0) return false;

  int polyCount = 0;
  const dtStatus found =
      query.findPath(startRef, endRef, start, end, &q.filter, q.polys, &polyCount, kMaxPolys);
  if (dtStatusFailed(found) || polyCount == 0) return false;
  // When the target cannot be reached, Detour returns the corridor to the polygon nearest to it,
  // so the last polygon differs from endRef and the end moves there.
  const bool partial = q.polys[polyCount - 1] != endRef;
  if (partial) query.closestPointOnPoly(q.polys[polyCount - 1], end, end, nullptr);

  int cornerCount = 0;
  const dtStatus pulled = query.findStraightPath(start, end, q.polys, polyCount, q.straight, q.straightFlags,
                                                 q.straightRefs, &cornerCount, NavMeshPath::kMaxCorners, 0);
  if (dtStatusFailed(pulled) || cornerCount == 0) return false;
  for (int i = 0; i < cornerCount; ++i)
    path.corners_.push_back(ToWorld(*surface, FromArray(&q.straight[i * 3])));
  // A corner list cut short by the buffer does not reach the end either.
  const bool truncated = dtStatusDetail(pulled, DT_BUFFER_TOO_SMALL);
  path.status_ = partial || truncated ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

bool NavigationWorld::SamplePosition(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit) {
  hit = {};
  if (!Finite(point) || !std::isfinite(maxDistance) || maxDistance < 0.0f) return false;
  Search& q = *search_;
  q.SetAreas(areaMask);
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  float best = std::numeric_limits<float>::infinity();
  surfaces_.ForEach([&](NavSurfaceId, const Surface& s) {
    const Vector3 localPoint = ToLocal(s, point);
    float local[3];
    ToArray(localPoint, local);
    dtPolyRef ref = 0;
    float nearest[3];
    s.mesh->Internals().query->findNearestPoly(local, extents, &q.filter, &ref, nearest);
    if (ref == 0) return;
    // The box search may find a corner farther than the radius: measure for real.
    const float d = (FromArray(nearest) - localPoint).Magnitude();
    // With maxDistance 2 the box may yield an offset of (1.5, 1.5, 1.5), about 2.6 away, which is
    // dropped here; exactly 2 counts.
    if (d <= maxDistance && d < best) {
      best = d;
      hit = {ToWorld(s, FromArray(nearest)), d, true};
    }
  });
  return hit.hit;
}

}  // namespace engine
