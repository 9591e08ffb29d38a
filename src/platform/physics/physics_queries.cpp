// Sphere overlaps and rays. Box2D's broad phase finds the candidates on the floor
// plane; the exact test is done in 3D on the collider's own shape, so height counts.

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_internal.h"

namespace engine {

namespace {

/// The index of the collider of a proxy of `tree`; kNone for the fixture of a removed
/// static collider.
uint32_t SlotOf(const b2BroadPhase& tree, int32 proxyId) {
  const auto* proxy = static_cast<const b2FixtureProxy*>(tree.GetUserData(proxyId));
  return PhysicsWorld::Impl::IndexOf(proxy->fixture);
}

/// Whether static colliders of one kind (solid ones, in the main tree, or triggers, in
/// theirs) lie on a layer of `mask`.
bool AsksStatic(const PhysicsWorld::Impl& impl, LayerMask mask, bool triggers) {
  return (mask.value & impl.StaticLayers(triggers).value) != 0;
}

bool Accepts(const ColliderSlot& c, LayerMask mask, QueryTriggers triggers) {
  return mask.Contains(c.layer) && !(c.isTrigger && triggers == QueryTriggers::Ignore);
}

class SphereVisitor {
 public:
  /// `countAll`: the search goes on past a full buffer, counting what it cannot write.
  SphereVisitor(const PhysicsWorld::Impl& impl, const Vector3& center, float radius, LayerMask mask,
                QueryTriggers triggers, std::span<ColliderId> out, bool countAll)
      : impl_(impl),
        center_(center),
        radius_(radius),
        mask_(mask),
        triggers_(triggers),
        out_(out),
        countAll_(countAll) {}

  /// The tree the next callbacks come from.
  void From(const b2BroadPhase& tree) { tree_ = &tree; }
  bool Done() const { return !countAll_ && reached_ >= out_.size(); }

  bool QueryCallback(int32 proxyId) {
    const uint32_t index = SlotOf(*tree_, proxyId);
    if (index == kNone) return true;
    const ColliderSlot& c = impl_.colliders[index];
    if (!Accepts(c, mask_, triggers_)) return true;
    if (!OverlapsSphere(impl_.Placed(c), center_, radius_)) return true;
    if (reached_ < out_.size()) out_[reached_] = impl_.IdOf(index);
    ++reached_;
    return !Done();
  }
  int Written() const { return static_cast<int>(std::min(reached_, out_.size())); }
  size_t Reached() const { return reached_; }

 private:
  const PhysicsWorld::Impl& impl_;
  const b2BroadPhase* tree_ = nullptr;
  Vector3 center_;
  float radius_;
  LayerMask mask_;
  QueryTriggers triggers_;
  std::span<ColliderId> out_;
  bool countAll_;
  size_t reached_ = 0;
};

/// From this many moving bodies on, a ray looks among them through their boxes sorted
/// along x (PhysicsWorld::Impl::movingBoxes) rather than trying each.
constexpr size_t kRayMovingBodiesSorted = 12;

class RayVisitor {
 public:
  /// `anyHit`: only whether something is hit counts (no hit asked for), so the search
  /// stops at the first collider the ray meets within its length, nearest or not.
  RayVisitor(const PhysicsWorld::Impl& impl, const Vector3& origin, const Vector3& direction,
             float maxDistance, LayerMask mask, QueryTriggers triggers, bool anyHit)
      : impl_(impl),
        origin_(origin),
        direction_(direction),
        maxDistance_(maxDistance),
        mask_(mask),
        triggers_(triggers),
        anyHit_(anyHit),
        best_(maxDistance) {
    // The box of the whole ray on the plane, widened a little: a collider whose own
    // box misses it cannot be hit, and is turned away before its shape is placed.
    constexpr float kMargin = 1e-3f;
    const b2Vec2 p1(origin.x, origin.z);
    const b2Vec2 p2(origin.x + direction.x * maxDistance, origin.z + direction.z * maxDistance);
    rayBox_.lowerBound = b2Min(p1, p2) - b2Vec2(kMargin, kMargin);
    rayBox_.upperBound = b2Max(p1, p2) + b2Vec2(kMargin, kMargin);
  }

  /// The tree the next callbacks come from.
  void From(const b2BroadPhase& tree) { tree_ = &tree; }

  /// Tree ray cast: returns the new clip fraction (the input's to go on unchanged).
  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    Visit(proxyId);
    if (found_ && anyHit_) return 0.0f;  // ends the cast
    return found_ ? best_ / maxDistance_ : input.maxFraction;
  }
  /// AABB query, used for rays that are (nearly) vertical.
  bool QueryCallback(int32 proxyId) {
    Visit(proxyId);
    return !Done();
  }
  /// Nothing left to look for.
  bool Done() const { return found_ && anyHit_; }
  /// The colliders of the moving bodies whose boxes meet the ray's, without the tree,
  /// in the order of the bodies (ties keep the first found): `impl` was refreshed.
  void VisitMoving(PhysicsWorld::Impl& impl) {
    if (impl.moving.size() < kRayMovingBodiesSorted) {
      // A few bodies: each tried in turn costs less than sorting their boxes.
      for (uint32_t body : impl.moving)
        for (uint32_t c = impl.bodies[body].firstCollider; c != kNone && !Done();
             c = impl.colliders[c].nextInBody)
          if (impl.colliders[c].fixture != nullptr) Visit(c);
      return;
    }
    impl.RefreshMovingBoxes();
    const std::vector<PhysicsWorld::Impl::MovingBox>& boxes = impl.movingBoxes;
    const float from = rayBox_.lowerBound.x - impl.movingBoxesWidest;
    auto it = std::lower_bound(
        boxes.begin(), boxes.end(), from,
        [](const PhysicsWorld::Impl::MovingBox& m, float x) { return m.box.lowerBound.x < x; });
    std::vector<PhysicsWorld::Impl::MovingBox>& candidates = impl.rayCandidates;
    candidates.clear();
    for (; it != boxes.end() && it->box.lowerBound.x <= rayBox_.upperBound.x; ++it) {
      if (!b2TestOverlap(it->box, rayBox_)) continue;
      if (!anyHit_) {
        candidates.push_back(*it);
        continue;
      }
      // Any hit will do: no order to keep among them.
      Visit(it->collider);
      if (Done()) return;
    }
    for (const PhysicsWorld::Impl::MovingBox& m : impl.wideMovingBoxes)
      if (b2TestOverlap(m.box, rayBox_)) candidates.push_back(m);
    if (anyHit_) {
      for (const PhysicsWorld::Impl::MovingBox& m : candidates) {
        Visit(m.collider);
        if (Done()) return;
      }
      return;
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const PhysicsWorld::Impl::MovingBox& a, const PhysicsWorld::Impl::MovingBox& b) {
                return a.order < b.order;
              });
    for (const PhysicsWorld::Impl::MovingBox& m : candidates) Visit(m.collider);
  }
  /// The static solid colliders (or triggers) on the mask's layers, without the tree.
  void VisitStatic(bool triggers) {
    const int kind = triggers ? 1 : 0;
    for (uint32_t bits = mask_.value & impl_.StaticLayers(triggers).value; bits != 0; bits &= bits - 1)
      for (uint32_t c = impl_.firstStaticOn[kind][std::countr_zero(bits)]; c != kNone && !Done();
           c = impl_.colliders[c].nextOnLayer)
        if (impl_.colliders[c].fixture != nullptr) Visit(c);
  }

  bool Found() const { return found_; }
  float Distance() const { return best_; }
  const Vector3& Normal() const { return normal_; }
  ColliderId Collider() const { return collider_; }

 private:
  void Visit(int32 proxyId) {
    if (const uint32_t index = SlotOf(*tree_, proxyId); index != kNone) Visit(index);
  }
  void Visit(uint32_t index) {
    if (Done()) return;
    const ColliderSlot& c = impl_.colliders[index];
    if (!Accepts(c, mask_, triggers_)) return;
    // A fixture's box holds its shape's footprint wherever its body stands now.
    if (c.fixture != nullptr && !b2TestOverlap(c.fixture->GetAABB(0), rayBox_)) return;
    RayResult r;
    if (!IntersectRay(impl_.Placed(c), origin_, direction_, best_, r)) return;
    if (found_ && r.distance >= best_) return;
    found_ = true;
    best_ = r.distance;
    normal_ = r.normal;
    collider_ = impl_.IdOf(index);
  }

  const PhysicsWorld::Impl& impl_;
  const b2BroadPhase* tree_ = nullptr;
  Vector3 origin_;
  Vector3 direction_;
  float maxDistance_;
  LayerMask mask_;
  QueryTriggers triggers_;
  bool anyHit_;
  float best_;
  b2AABB rayBox_;
  bool found_ = false;
  Vector3 normal_;
  ColliderId collider_;
};

/// Up to this many static solid colliders (or triggers) on a ray's layers are tried one by one
/// rather than through the tree: a try whose box misses the ray costs a few dozen
/// instructions, a walk of the tree several hundred.
constexpr uint32_t kRayStaticSolidsWithoutTree = 16;

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void PhysicsWorld::Impl::RefreshMovingBoxes() {
  if (!movingBoxesStale) return;
  movingBoxesStale = false;
  movingBoxes.clear();
  wideMovingBoxes.clear();
  movingBoxesWidest = 0.0f;
  uint32_t order = 0;
  for (uint32_t body : moving) {
    for (uint32_t c = bodies[body].firstCollider; c != kNone; c = colliders[c].nextInBody) {
      if (colliders[c].fixture == nullptr) continue;
      const b2AABB& box = colliders[c].fixture->GetAABB(0);
      const float width = box.upperBound.x - box.lowerBound.x;
      if (width > kMovingBoxWide) {
        wideMovingBoxes.push_back({box, c, order++});
        continue;
      }
      movingBoxes.push_back({box, c, order++});
      movingBoxesWidest = std::max(movingBoxesWidest, width);
    }
  }
  std::sort(movingBoxes.begin(), movingBoxes.end(),
            [](const MovingBox& a, const MovingBox& b) { return a.box.lowerBound.x < b.box.lowerBound.x; });
  const size_t all = movingBoxes.size() + wideMovingBoxes.size();
  if (rayCandidates.capacity() < all) rayCandidates.reserve(all);
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                std::span<ColliderId> results, QueryTriggers triggers,
                                size_t* reached) const {
  if (reached != nullptr) *reached = 0;
  if ((results.empty() && reached == nullptr) || mask == LayerMask::None() || !Finite(center) ||
      !std::isfinite(radius) || radius < 0.0f) {
    return 0;
  }
  impl_->FlushPending();
  b2AABB box;
  box.lowerBound = b2Vec2(center.x - radius, center.z - radius);
  box.upperBound = b2Vec2(center.x + radius, center.z + radius);
  SphereVisitor visitor(*impl_, center, radius, mask, triggers, results, reached != nullptr);
  // The main tree holds the moving colliders as well as the solid static ones.
  visitor.From(impl_->Tree(false));
  impl_->Tree(false).Query(&visitor, box);
  if (!visitor.Done() && triggers != QueryTriggers::Ignore && AsksStatic(*impl_, mask, true)) {
    visitor.From(impl_->Tree(true));
    impl_->Tree(true).Query(&visitor, box);
  }
  if (reached != nullptr) *reached = visitor.Reached();
  return visitor.Written();
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& rawDirection, float maxDistance,
                           LayerMask mask, RayHit* hit, QueryTriggers triggers) const {
  const Vector3 direction = rawDirection.Normalized();
  if (direction.SqrMagnitude() == 0.0f || !Finite(origin) || !Finite(direction) ||
      !std::isfinite(maxDistance) || maxDistance <= 0.0f || mask == LayerMask::None()) {
    return false;
  }
  impl_->FlushPending();
  RayVisitor visitor(*impl_, origin, direction, maxDistance, mask, triggers, hit == nullptr);
  const b2Vec2 p1(origin.x, origin.z);
  const b2Vec2 p2(origin.x + direction.x * maxDistance, origin.z + direction.z * maxDistance);
  const auto cast = [&](const b2BroadPhase& tree) {
    visitor.From(tree);
    if ((p2 - p1).LengthSquared() > 1e-8f) {
      b2RayCastInput input;
      input.p1 = p1;
      input.p2 = p2;
      input.maxFraction = visitor.Found() ? visitor.Distance() / maxDistance : 1.0f;
      tree.RayCast(&visitor, input);
    } else {
      // Straight up or down: Box2D's tree cannot cast a zero-length segment.
      b2AABB box;
      box.lowerBound = b2Min(p1, p2) - b2Vec2(1e-3f, 1e-3f);
      box.upperBound = b2Max(p1, p2) + b2Vec2(1e-3f, 1e-3f);
      tree.Query(&visitor, box);
    }
  };
  if (impl_->StaticCount(mask, false) > kRayStaticSolidsWithoutTree) {
    cast(impl_->Tree(false));
  } else {
    // Only moving colliders and a few static ones can answer from the main tree
    // (characters, and the doors put on their layers): tried one by one.
    visitor.VisitMoving(*impl_);
    visitor.VisitStatic(false);
  }
  if (visitor.Done()) return true;
  if (triggers != QueryTriggers::Ignore && AsksStatic(*impl_, mask, true)) {
    // The same for the triggers of a few doors among a floor of tile triggers.
    if (impl_->StaticCount(mask, true) > kRayStaticSolidsWithoutTree)
      cast(impl_->Tree(true));
    else
      visitor.VisitStatic(true);
  }
  if (!visitor.Found()) return false;
  if (hit != nullptr) {
    hit->collider = visitor.Collider();
    hit->distance = visitor.Distance();
    hit->normal = visitor.Normal();
    hit->point = origin + direction * visitor.Distance();
  }
  return true;
}

}  // namespace engine
