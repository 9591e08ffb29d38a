// The bucket bodies that carry the fixtures of static colliders, and the dead
// fixtures that removed static colliders leave on them (see physics_world_internal.h).

#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_internal.h"

namespace engine {

namespace {

b2Body* NewBucketBody(b2World& world) {
  b2BodyDef def;
  def.type = b2_staticBody;
  return world.CreateBody(&def);
}

/// Whether the fixture is a box with its sides along the axes, made as b2PolygonShape::SetAsBox
/// makes one (corners from the lowest counter-clockwise, normals down, right, up, left), on
/// a body whose transform changes nothing; then its lowest and highest corners. The test
/// of the trigger pass against such a box gives the same answer bit for bit as the test
/// against its polygon: every product with a normal's 0 or 1 is exact.
bool AxisAlignedBox(const b2Fixture& fixture, b2Vec2& lower, b2Vec2& upper) {
  const b2Transform& xf = fixture.GetBody()->GetTransform();
  if (xf.p.x != 0.0f || xf.p.y != 0.0f || xf.q.s != 0.0f || xf.q.c != 1.0f) return false;
  const b2Shape* shape = fixture.GetShape();
  if (shape->GetType() != b2Shape::e_polygon) return false;
  const auto& polygon = *static_cast<const b2PolygonShape*>(shape);
  if (polygon.m_count != 4 || polygon.m_radius != b2_polygonRadius) return false;
  const b2Vec2* v = polygon.m_vertices;
  const b2Vec2* n = polygon.m_normals;
  const bool normals = n[0].x == 0.0f && n[0].y == -1.0f && n[1].x == 1.0f && n[1].y == 0.0f &&
                       n[2].x == 0.0f && n[2].y == 1.0f && n[3].x == -1.0f && n[3].y == 0.0f;
  const bool corners = v[0].y == v[1].y && v[1].x == v[2].x && v[2].y == v[3].y && v[3].x == v[0].x;
  if (!normals || !corners) return false;
  lower = v[0];
  upper = v[2];
  return true;
}

}  // namespace

uint32_t PhysicsWorld::Impl::BucketWithRoom(bool triggers) {
  std::vector<uint32_t>& withRoom = bucketsWithRoom[triggers ? 1 : 0];
  while (!withRoom.empty() && buckets[withRoom.back()].fixtures >= kFixturesPerBucket) {
    buckets[withRoom.back()].listed = false;
    withRoom.pop_back();
  }
  if (withRoom.empty()) {
    Bucket bucket;
    bucket.body = NewBucketBody(WorldFor(triggers));
    bucket.triggers = triggers;
    bucket.listed = true;
    buckets.push_back(bucket);
    withRoom.push_back(static_cast<uint32_t>(buckets.size() - 1));
  }
  return withRoom.back();
}

void PhysicsWorld::Impl::PlaceInBucket(uint32_t colliderIndex, uint32_t bucketIndex) {
  ColliderSlot& c = colliders[colliderIndex];
  const BodySlot& body = bodies[c.body];
  // Static colliders are placed in world coordinates on a bucket at the origin.
  ColliderShape shape = c.shape;
  const PlacedShape placed = Place(c.shape, body.position, body.yaw);
  shape.center = placed.center;
  shape.yaw = placed.yaw;
  Bucket& bucket = buckets[bucketIndex];
  c.placed = placed;
  c.bucket = bucketIndex;
  c.fixture = MakeFixture(*bucket.body, shape, c.isTrigger, colliderIndex);
  c.axisBox = AxisAlignedBox(*c.fixture, c.boxLower, c.boxUpper);
  ++bucket.fixtures;
  const b2AABB& box = c.fixture->GetAABB(0);
  for (uint32_t index : moving) {
    BodySlot::StaticNeighbours& near = bodies[index].near;
    if (near.valid && b2TestOverlap(near.box, box)) near.valid = false;
  }
}

void PhysicsWorld::Impl::RetireFromBucket(ColliderSlot& c) {
  b2Fixture* fixture = c.fixture;
  const uint32_t bucketIndex = c.bucket;
  c.fixture = nullptr;
  c.bucket = kNone;
  // Dead from now on: the broad-phase visitors and the contact filter skip it, and the
  // collider's slot may serve a new collider without being confused with it.
  fixture->GetUserData().pointer = 0;
  // Its contacts (a character against a wall) meet the filter again, and end, at the
  // start of the next step, before anything is solved. Box2D flags a contact for that
  // through either fixture: through the moving one, whose proxy is touched cheaply.
  for (b2ContactEdge* edge = fixture->GetBody()->GetContactList(); edge != nullptr; edge = edge->next) {
    b2Contact* contact = edge->contact;
    if (contact->GetFixtureA() == fixture) contact->GetFixtureB()->Refilter();
    if (contact->GetFixtureB() == fixture) contact->GetFixtureA()->Refilter();
  }
  Bucket& bucket = buckets[bucketIndex];
  ++bucket.dead;
  if (!bucket.due && bucket.dead >= kDeadFixturesBeforeRebuild && bucket.dead > bucket.Live()) {
    bucket.due = true;
    bucketsToRebuild.push_back(bucketIndex);
  }
}

void PhysicsWorld::Impl::RebuildDueBuckets() {
  for (uint32_t index : bucketsToRebuild) {
    buckets[index].due = false;
    RebuildBucket(index);
  }
  bucketsToRebuild.clear();
}

void PhysicsWorld::Impl::RebuildBucket(uint32_t bucketIndex) {
  Bucket& bucket = buckets[bucketIndex];
  survivors.clear();
  for (b2Fixture* f = bucket.body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    const uint32_t index = IndexOf(f);
    if (index != kNone) survivors.push_back(index);
  }
  b2World& home = WorldFor(bucket.triggers);
  SettleNewPairs(home);  // the old body's proxies leave the broad phase next
  home.DestroyBody(bucket.body);
  bucket.body = NewBucketBody(home);
  bucket.fixtures = 0;
  bucket.dead = 0;
  // Box2D lists a body's fixtures newest first: make them again oldest first.
  for (auto it = survivors.rbegin(); it != survivors.rend(); ++it) PlaceInBucket(*it, bucketIndex);
  if (!bucket.listed) {
    bucket.listed = true;
    bucketsWithRoom[bucket.triggers ? 1 : 0].push_back(bucketIndex);
  }
}

}  // namespace engine
