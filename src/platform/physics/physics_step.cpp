// The step: pending moves, the Box2D step, then the trigger pairs.
//
// Trigger overlaps are found here rather than through Box2D sensors, for two
// reasons. Box2D makes no contact at all between a kinematic body and a static
// fixture, so a frozen character would silently leave every trigger it stands in.
// And Box2D does not know heights. So after each step every moving body asks the
// broad phase what its fixtures overlap, keeps the pairs that involve a trigger, pass
// the layer matrix and overlap in height, and the sorted list is compared with the
// previous step's to find what began and what ended.

#include <algorithm>

#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_internal.h"

namespace engine {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

/// Broad-phase visitor for one fixture of a moving body.
class PairFinder {
 public:
  PairFinder(PhysicsWorld::Impl& impl, uint32_t colliderIndex)
      : impl_(impl), index_(colliderIndex), self_(impl.colliders[colliderIndex]),
        placed_(impl.Placed(self_)) {}

  bool QueryCallback(int32 proxyId) {
    const auto* proxy =
        static_cast<const b2FixtureProxy*>(impl_.world.GetContactManager().m_broadPhase.GetUserData(proxyId));
    const uint32_t otherIndex = PhysicsWorld::Impl::IndexOf(proxy->fixture);
    const ColliderSlot& other = impl_.colliders[otherIndex];
    if (other.body == self_.body) return true;
    if (!self_.isTrigger && !other.isTrigger) return true;
    // Two moving bodies find each other twice; keep the pair from the lower body only.
    if (impl_.bodies[other.body].type != BodyType::Static && other.body < self_.body) return true;
    if (!impl_.layers.Collides(self_.layer, other.layer)) return true;
    if (!VerticalOverlap(placed_, impl_.Placed(other))) return true;
    const b2Fixture* a = self_.fixture;
    const b2Fixture* b = proxy->fixture;
    if (!b2TestOverlap(a->GetShape(), 0, b->GetShape(), 0, a->GetBody()->GetTransform(),
                       b->GetBody()->GetTransform())) {
      return true;
    }
    const ColliderId idA = impl_.IdOf(index_);
    const ColliderId idB = impl_.IdOf(otherIndex);
    impl_.nextPairs.push_back(idA < idB ? TriggerPair{idA, idB, self_.userData, other.userData}
                                        : TriggerPair{idB, idA, other.userData, self_.userData});
    return true;
  }

 private:
  PhysicsWorld::Impl& impl_;
  uint32_t index_;
  const ColliderSlot& self_;
  PlacedShape placed_;
};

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

void PhysicsWorld::Impl::CollectTriggerPairs() {
  nextPairs.clear();
  const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
  for (uint32_t bodyIndex : moving) {
    for (uint32_t c = bodies[bodyIndex].firstCollider; c != kNone; c = colliders[c].nextInBody) {
      const ColliderSlot& slot = colliders[c];
      if (slot.fixture == nullptr) continue;
      PairFinder finder(*this, c);
      broadPhase.Query(&finder, slot.fixture->GetAABB(0));
    }
  }
  std::sort(nextPairs.begin(), nextPairs.end());
  nextPairs.erase(std::unique(nextPairs.begin(), nextPairs.end()), nextPairs.end());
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
      events.push_back({nextPairs[j].a, nextPairs[j].b, nextPairs[j].userDataA, nextPairs[j].userDataB, true});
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
  m.events.clear();
  if (!(dt > 0.0f)) dt = 0.0f;
  m.FlushPending();
  m.ApplyPendingMoves(dt);
  if (dt > 0.0f) m.world.Step(dt, kVelocityIterations, kPositionIterations);
  m.CollectTriggerPairs();
  m.DiffTriggerPairs();
}

std::span<const TriggerEvent> PhysicsWorld::TriggerEvents() const { return impl_->events; }

}  // namespace engine
