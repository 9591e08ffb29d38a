// The step: pending moves, the Box2D step, then the trigger pairs.
//
// Trigger overlaps are found here rather than through Box2D sensors, for two
// reasons. Box2D makes no contact at all between a kinematic body and a static
// fixture, so a frozen character would silently leave every trigger it stands in.
// And Box2D does not know heights. So after each step every moving body tests its
// fixtures against the static colliders around it (listed from the broad phase with
// a margin, and listed again only once it leaves that margin or a static fixture is
// made within it) and against the other moving bodies, keeps the pairs that involve a
// trigger, pass the layer matrix and overlap in height, and the sorted list is
// compared with the previous step's to find what began and what ended.
//
// Box2D 2.4 times every phase of its step, and every island, into a b2Profile that
// nothing here reads: about thirty clock reads per step, each a call into the C
// library, a good part of the whole step. It has no switch to turn that off, so this
// file defines the three members of b2Timer itself. Box2D is a shared library whose
// calls to them go through its procedure linkage table, and the dynamic linker binds
// those to the program's definitions before the library's own (the program exports
// them because the library defines them too): the timers read 0 and cost a call.
// They live here, beside the step, because a static library only brings in a file
// that something uses, and every program that steps a world uses this one.

#include <box2d/b2_timer.h>

#include <algorithm>

#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_internal.h"

#if defined(__linux__)
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
  return 0.0f;
}
#endif  // elsewhere (the browser build) Box2D's own timer reads nothing and already returns 0

namespace engine {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

/// Whether a convex polygon and a circle (its centre in the world) touch: the test of
/// b2CollidePolygonAndCircle (the deepest face, then the region of the circle's
/// centre), without its manifold.
bool PolygonTouchesCircle(const b2PolygonShape& polygon, const b2Transform& xp, const b2Vec2& circleCentre,
                          float circleRadius) {
  const b2Vec2 centre = b2MulT(xp, circleCentre);  // in the polygon's frame
  const float radius = polygon.m_radius + circleRadius;
  int face = 0;
  float separation = -b2_maxFloat;
  for (int i = 0; i < polygon.m_count; ++i) {
    const float s = b2Dot(polygon.m_normals[i], centre - polygon.m_vertices[i]);
    if (s > radius) return false;
    if (s > separation) {
      separation = s;
      face = i;
    }
  }
  if (separation < b2_epsilon) return true;  // the centre is inside
  const b2Vec2 v1 = polygon.m_vertices[face];
  const b2Vec2 v2 = polygon.m_vertices[face + 1 < polygon.m_count ? face + 1 : 0];
  if (b2Dot(centre - v1, v2 - v1) <= 0.0f) return b2DistanceSquared(centre, v1) <= radius * radius;
  if (b2Dot(centre - v2, v1 - v2) <= 0.0f) return b2DistanceSquared(centre, v2) <= radius * radius;
  // Beside the face: measured from its middle, as Box2D does (the same distance in exact
  // arithmetic as from its first vertex, but not always in floats).
  return b2Dot(centre - 0.5f * (v1 + v2), polygon.m_normals[face]) <= radius;
}

/// PolygonTouchesCircle for a box with its sides along the axes on a body at the
/// origin (see AxisAlignedBox): the same operations on the same numbers, with the
/// products by the normals' 0 and 1 left out, as they change no bit of a result that
/// any comparison here can tell apart.
bool AxisBoxTouchesCircle(const b2Vec2& lower, const b2Vec2& upper, const b2Vec2& centre,
                          float circleRadius) {
  const float radius = b2_polygonRadius + circleRadius;
  // The faces in the polygon's order: down, right, up, left.
  const float s[4] = {lower.y - centre.y, centre.x - upper.x, centre.y - upper.y, lower.x - centre.x};
  int face = 0;
  float separation = -b2_maxFloat;
  for (int i = 0; i < 4; ++i) {
    if (s[i] > radius) return false;
    if (s[i] > separation) {
      separation = s[i];
      face = i;
    }
  }
  if (separation < b2_epsilon) return true;  // the centre is inside
  const b2Vec2 corners[4] = {lower, {upper.x, lower.y}, upper, {lower.x, upper.y}};
  static const b2Vec2 kNormals[4] = {{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}};
  const b2Vec2 v1 = corners[face];
  const b2Vec2 v2 = corners[(face + 1) % 4];
  if (b2Dot(centre - v1, v2 - v1) <= 0.0f) return b2DistanceSquared(centre, v1) <= radius * radius;
  if (b2Dot(centre - v2, v1 - v2) <= 0.0f) return b2DistanceSquared(centre, v2) <= radius * radius;
  return b2Dot(centre - 0.5f * (v1 + v2), kNormals[face]) <= radius;
}

/// A fixture of the moving body being paired, with what every test against it needs
/// worked out once per step rather than once per neighbour.
struct SelfFixture {
  ColliderId id;
  const ColliderSlot* slot;
  PlacedShape placed;
  uint32_t layers;  ///< the layers its own meets
  bool isCircle;
  b2Vec2 centre;  ///< circles: the centre in the world
  float radius;   ///< circles
};

/// Whether a fixture of the moving body touches another fixture. Circles against
/// circles or polygons (characters against tiles, the common case) use direct tests,
/// which are several times cheaper than the general distance algorithm that every
/// other pair goes through.
bool FixturesOverlap(const SelfFixture& self, const ColliderSlot& otherSlot) {
  if (self.isCircle && otherSlot.axisBox)
    return AxisBoxTouchesCircle(otherSlot.boxLower, otherSlot.boxUpper, self.centre, self.radius);
  const b2Fixture& other = *otherSlot.fixture;
  const b2Shape* so = other.GetShape();
  const b2Transform& xo = other.GetBody()->GetTransform();
  const b2Shape::Type to = so->GetType();
  if (self.isCircle && to == b2Shape::e_circle) {
    const auto& co = *static_cast<const b2CircleShape*>(so);
    const float radius = self.radius + co.m_radius;
    return b2DistanceSquared(self.centre, b2Mul(xo, co.m_p)) <= radius * radius;
  }
  if (self.isCircle && to == b2Shape::e_polygon)
    return PolygonTouchesCircle(*static_cast<const b2PolygonShape*>(so), xo, self.centre, self.radius);
  const b2Fixture& mine = *self.slot->fixture;
  const b2Shape* sm = mine.GetShape();
  const b2Transform& xm = mine.GetBody()->GetTransform();
  if (sm->GetType() == b2Shape::e_polygon && to == b2Shape::e_circle) {
    const auto& co = *static_cast<const b2CircleShape*>(so);
    return PolygonTouchesCircle(*static_cast<const b2PolygonShape*>(sm), xm, b2Mul(xo, co.m_p), co.m_radius);
  }
  return b2TestOverlap(sm, 0, so, 0, xm, xo);
}

/// Broad-phase visitor for the fixtures of a moving body, asked with the box around
/// all of them: one walk of the tree per body rather than one per fixture (a
/// character's body and its contact trigger overlap nearly the same tiles).
class PairFinder {
 public:
  static constexpr int kMaxFixtures = 8;

  PairFinder(PhysicsWorld::Impl& impl, uint32_t bodyIndex) : impl_(impl), body_(bodyIndex) {}

  /// Adds a fixture of the body; false when full.
  bool Add(uint32_t colliderIndex) {
    if (count_ == kMaxFixtures) return false;
    const ColliderSlot& slot = impl_.colliders[colliderIndex];
    const b2AABB& box = slot.fixture->GetAABB(0);
    if (count_ == 0) {
      box_ = box;
    } else {
      box_.Combine(box);
    }
    SelfFixture& self = self_[count_];
    self = {impl_.IdOf(colliderIndex),
            &slot,
            impl_.Placed(slot),
            impl_.layers.MaskFor(slot.layer).value,
            false,
            b2Vec2_zero,
            0.0f};
    const b2Shape* shape = slot.fixture->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
      const auto& circle = *static_cast<const b2CircleShape*>(shape);
      self.isCircle = true;
      self.centre = b2Mul(slot.fixture->GetBody()->GetTransform(), circle.m_p);
      self.radius = circle.m_radius;
    }
    ++count_;
    return true;
  }
  int Count() const { return count_; }
  const b2AABB& Box() const { return box_; }
  void Clear() { count_ = 0; }

  /// The tree the next callbacks come from.
  void From(const b2BroadPhase& tree) { tree_ = &tree; }

  /// Tree visits (bodies with many fixtures): any collider the box meets.
  bool QueryCallback(int32 proxyId) {
    const auto* proxy = static_cast<const b2FixtureProxy*>(tree_->GetUserData(proxyId));
    const uint32_t otherIndex = PhysicsWorld::Impl::IndexOf(proxy->fixture);
    if (otherIndex == kNone) return true;  // a removed static collider's fixture
    // Every other body: a pair the sweep finds as well is kept once (the pairs are
    // sorted and made unique after the step).
    Visit(otherIndex);
    return true;
  }

  /// Tests a collider of another body against the body's fixtures.
  void Visit(uint32_t otherIndex) {
    const ColliderSlot& other = impl_.colliders[otherIndex];
    if (other.body == body_ || other.fixture == nullptr) return;
    const b2AABB& otherBox = other.fixture->GetAABB(0);
    // Most neighbours are listed with a margin and miss the body altogether.
    if (!b2TestOverlap(box_, otherBox)) return;
    const uint32_t otherLayer = LayerMask::Of(other.layer).value;
    // A static collider on a bucket keeps its placed shape; a moving one is placed now.
    PlacedShape placedNow;
    const PlacedShape* otherPlaced = other.bucket != kNone ? &other.placed : nullptr;
    for (int k = 0; k < count_; ++k) {
      const SelfFixture& self = self_[k];
      const ColliderSlot& slot = *self.slot;
      if (!slot.isTrigger && !other.isTrigger) continue;
      if ((self.layers & otherLayer) == 0) continue;
      if (!b2TestOverlap(slot.fixture->GetAABB(0), otherBox)) continue;
      if (otherPlaced == nullptr) {
        placedNow = impl_.Placed(other);
        otherPlaced = &placedNow;
      }
      if (!VerticalOverlap(self.placed, *otherPlaced)) continue;
      if (!FixturesOverlap(self, other)) continue;
      const ColliderId idB = impl_.IdOf(otherIndex);
      impl_.nextPairs.push_back(self.id < idB ? TriggerPair{self.id, idB, slot.userData, other.userData}
                                              : TriggerPair{idB, self.id, other.userData, slot.userData});
    }
  }

 private:
  PhysicsWorld::Impl& impl_;
  const b2BroadPhase* tree_ = nullptr;
  uint32_t body_;
  SelfFixture self_[kMaxFixtures];
  int count_ = 0;
  b2AABB box_;
};

/// Broad-phase visitor that lists the static colliders a box meets in one tree.
class StaticCollector {
 public:
  using Entry = BodySlot::StaticNeighbours::Entry;
  StaticCollector(const PhysicsWorld::Impl& impl, const b2BroadPhase& tree, std::vector<Entry>& out)
      : impl_(impl), tree_(tree), out_(out) {}
  bool QueryCallback(int32 proxyId) {
    const auto* proxy = static_cast<const b2FixtureProxy*>(tree_.GetUserData(proxyId));
    const uint32_t index = PhysicsWorld::Impl::IndexOf(proxy->fixture);
    if (index != kNone && impl_.colliders[index].bucket != kNone) out_.push_back({proxy->aabb, index});
    return true;
  }

 private:
  const PhysicsWorld::Impl& impl_;
  const b2BroadPhase& tree_;
  std::vector<Entry>& out_;
};

/// How far around a moving body its static neighbours are listed: the list serves
/// until the body leaves that margin (a running character, every few steps).
constexpr float kNeighbourMargin = 0.5f;

/// From this many trigger pairs in a step on, only the bodies whose pairs changed are
/// sorted and compared (DiffChangedSegments) rather than the whole list.
constexpr size_t kPairsForSegmentDiff = 128;

}  // namespace

void PhysicsWorld::Impl::ApplyPendingMoves(float dt) {
  for (uint32_t index : moving) {
    BodySlot& s = bodies[index];
    bool heightChanged = false;
    if (s.hasPendingMove) {
      s.hasPendingMove = false;
      heightChanged = s.height != s.pendingMove.y;
      s.height = s.pendingMove.y;
      s.body->SetTransform(b2Vec2(s.pendingMove.x, s.pendingMove.z), s.body->GetAngle());
      s.body->SetAwake(true);
    }
    if (s.heightVelocity != 0.0f && s.type == BodyType::Dynamic) {
      s.height += s.heightVelocity * dt;
      heightChanged = true;
    }
    if (heightChanged) Refilter(s);
  }
}

void PhysicsWorld::Impl::SweepMovingBodies() {
  sweep.clear();
  for (uint32_t bodyIndex : moving) {
    // The box around the body's live fixtures, from the first of them.
    uint32_t c = bodies[bodyIndex].firstCollider;
    while (c != kNone && colliders[c].fixture == nullptr) c = colliders[c].nextInBody;
    if (c == kNone) continue;
    b2AABB box = colliders[c].fixture->GetAABB(0);
    for (c = colliders[c].nextInBody; c != kNone; c = colliders[c].nextInBody)
      if (colliders[c].fixture != nullptr) box.Combine(colliders[c].fixture->GetAABB(0));
    sweep.push_back({box, bodyIndex});
  }
  std::sort(sweep.begin(), sweep.end(),
            [](const SweepEntry& a, const SweepEntry& b) { return a.box.lowerBound.x < b.box.lowerBound.x; });
  for (uint32_t k = 0; k < sweep.size(); ++k) bodies[sweep[k].body].sweepIndex = k;
}

bool PhysicsWorld::Impl::CollectTriggerPairs() {
  nextPairs.clear();
  nextSegments.clear();
  bool grouped = false;
  SweepMovingBodies();
  // A body with many fixtures goes by groups, through both trees.
  const auto queryTrees = [this](PairFinder& finder) {
    for (const bool triggers : {false, true}) {
      finder.From(Tree(triggers));
      Tree(triggers).Query(&finder, finder.Box());
    }
  };
  for (uint32_t bodyIndex : moving) {
    nextSegments.push_back(static_cast<uint32_t>(nextPairs.size()));
    PairFinder finder(*this, bodyIndex);
    bool inGroups = false;
    for (uint32_t c = bodies[bodyIndex].firstCollider; c != kNone; c = colliders[c].nextInBody) {
      if (colliders[c].fixture == nullptr) continue;
      if (finder.Add(c)) continue;
      queryTrees(finder);
      finder.Clear();
      finder.Add(c);
      inGroups = true;
    }
    if (finder.Count() == 0) continue;
    if (inGroups) {
      queryTrees(finder);
      grouped = true;
      continue;
    }
    BodySlot::StaticNeighbours& near = bodies[bodyIndex].near;
    if (!near.valid || !near.box.Contains(finder.Box())) {
      near.valid = true;
      near.box = finder.Box();
      near.box.lowerBound -= b2Vec2(kNeighbourMargin, kNeighbourMargin);
      near.box.upperBound += b2Vec2(kNeighbourMargin, kNeighbourMargin);
      near.colliders.clear();
      for (const bool triggers : {false, true}) {
        StaticCollector collector(*this, Tree(triggers), near.colliders);
        Tree(triggers).Query(&collector, near.box);
      }
    }
    // Only what meets the body's box and is still a static collider on a bucket, as
    // when the list was made.
    const b2AABB& box = finder.Box();
    for (const BodySlot::StaticNeighbours::Entry& other : near.colliders)
      if (b2TestOverlap(box, other.box) && colliders[other.collider].bucket != kNone)
        finder.Visit(other.collider);
    // Moving neighbours: each pair once, from the body first in the sweep, and only
    // where the boxes meet (the sweep stops at the first box starting past this one).
    const b2AABB& mine = finder.Box();
    for (size_t q = bodies[bodyIndex].sweepIndex + 1; q < sweep.size(); ++q) {
      const b2AABB& other = sweep[q].box;
      if (other.lowerBound.x > mine.upperBound.x) break;
      if (other.lowerBound.y > mine.upperBound.y || other.upperBound.y < mine.lowerBound.y) continue;
      for (uint32_t c = bodies[sweep[q].body].firstCollider; c != kNone; c = colliders[c].nextInBody)
        finder.Visit(c);
    }
  }
  const bool lastGrouped = foundGrouped;
  foundGrouped = grouped;
  lastSegments.swap(nextSegments);
  // Found in the same order as last step, they are last step's pairs: nothing began
  // or ended (most steps; the bodies are walked in the same order every step).
  if (nextPairs == lastFound) return false;
  if (grouped || lastGrouped || nextPairs.size() < kPairsForSegmentDiff) {
    // A body walked by groups can find a pair twice (the sweep finds it too): the
    // whole list is sorted, made unique and compared. So are short lists (a race of
    // a few characters), which this sorts in fewer instructions than the diff by body.
    lastFound = nextPairs;
    std::sort(nextPairs.begin(), nextPairs.end());
    nextPairs.erase(std::unique(nextPairs.begin(), nextPairs.end()), nextPairs.end());
    return true;
  }
  DiffChangedSegments();
  lastFound.swap(nextPairs);
  return false;
}

void PhysicsWorld::Impl::DiffChangedSegments() {
  // Each pair is found once per step, by one body (a pair of moving bodies by the
  // first of them in the sweep), so what began or ended lies in the bodies whose
  // pairs differ from last step's: only those few are sorted, not the whole list (in
  // a crowd some body's pairs change at nearly every step). A pair that passed from
  // one body to another is in both lists and cancels out. `nextSegments` holds last
  // step's starts now (swapped), `lastSegments` this step's.
  ended.clear();
  began.clear();
  const std::vector<uint32_t>& before = nextSegments;
  const std::vector<uint32_t>& now = lastSegments;
  const size_t count = std::max(before.size(), now.size());
  // A body's pairs run from its start to the next body's (past the last body: none).
  const auto range = [](const std::vector<uint32_t>& starts, const std::vector<TriggerPair>& list, size_t k) {
    const size_t end = k + 1 < starts.size() ? starts[k + 1] : list.size();
    const size_t begin = k < starts.size() ? starts[k] : end;
    return std::pair<size_t, size_t>{begin, end};
  };
  for (size_t k = 0; k < count; ++k) {
    const auto [b0, e0] = range(before, lastFound, k);
    const auto [b1, e1] = range(now, nextPairs, k);
    if (e0 - b0 == e1 - b1 && std::equal(lastFound.begin() + static_cast<std::ptrdiff_t>(b0),
                                         lastFound.begin() + static_cast<std::ptrdiff_t>(e0),
                                         nextPairs.begin() + static_cast<std::ptrdiff_t>(b1)))
      continue;
    ended.insert(ended.end(), lastFound.begin() + static_cast<std::ptrdiff_t>(b0),
                 lastFound.begin() + static_cast<std::ptrdiff_t>(e0));
    began.insert(began.end(), nextPairs.begin() + static_cast<std::ptrdiff_t>(b1),
                 nextPairs.begin() + static_cast<std::ptrdiff_t>(e1));
  }
  std::sort(ended.begin(), ended.end());
  std::sort(began.begin(), began.end());
  // What is in both moved between bodies: neither began nor ended. Then the events in
  // the order of the pairs (as the merge of the whole lists gives them), and the
  // sorted list of pairs with the ended ones out and the new ones in.
  size_t i = 0, j = 0, keptEnded = 0, keptBegan = 0;
  while (i < ended.size() || j < began.size()) {
    if (j == began.size() || (i < ended.size() && ended[i] < began[j])) {
      ended[keptEnded++] = ended[i++];
    } else if (i == ended.size() || began[j] < ended[i]) {
      began[keptBegan++] = began[j++];
    } else {
      ++i;
      ++j;
    }
  }
  ended.resize(keptEnded);
  began.resize(keptBegan);
  if (ended.empty() && began.empty()) return;
  merged.clear();
  i = j = 0;
  size_t p = 0;
  while (p < pairs.size() || j < began.size()) {
    const bool takeBegan = p == pairs.size() || (j < began.size() && began[j] < pairs[p]);
    const TriggerPair& next = takeBegan ? began[j] : pairs[p];
    if (takeBegan) {
      events.push_back({next.a, next.b, next.userDataA, next.userDataB, true});
      merged.push_back(next);
      ++j;
      continue;
    }
    ++p;
    if (i < ended.size() && ended[i] == next) {
      events.push_back({next.a, next.b, next.userDataA, next.userDataB, false});
      ++i;
      continue;
    }
    merged.push_back(next);
  }
  pairs.swap(merged);
}

void PhysicsWorld::Impl::DiffTriggerPairs() {
  // Both lists are sorted: one merge walk finds what ended and what began.
  size_t i = 0;
  size_t j = 0;
  while (i < pairs.size() || j < nextPairs.size()) {
    if (j == nextPairs.size() || (i < pairs.size() && pairs[i] < nextPairs[j])) {
      events.push_back({pairs[i].a, pairs[i].b, pairs[i].userDataA, pairs[i].userDataB, false});
      ++i;
    } else if (i == pairs.size() || nextPairs[j] < pairs[i]) {
      events.push_back(
          {nextPairs[j].a, nextPairs[j].b, nextPairs[j].userDataA, nextPairs[j].userDataB, true});
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
  pairs.swap(nextPairs);
}

void PhysicsWorld::Step(float dt) {
  Impl& m = *impl_;
  m.movingBoxesStale = true;
  m.events.clear();
  if (!(dt > 0.0f)) dt = 0.0f;
  m.FlushPending();
  m.ApplyPendingMoves(dt);
  // Without a kinematic or dynamic body nothing can move or touch: Box2D only takes
  // in new fixtures (a step of 0 s), instead of walking every static bucket body.
  if (dt > 0.0f) m.world.Step(m.moving.empty() ? 0.0f : dt, kVelocityIterations, kPositionIterations);
  if (m.CollectTriggerPairs()) m.DiffTriggerPairs();
}

std::span<const TriggerEvent> PhysicsWorld::TriggerEvents() const {
  return impl_->events;
}

}  // namespace engine
