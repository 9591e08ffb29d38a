// Bodies, colliders and their Box2D fixtures. The step lives in physics_step.cpp,
// the queries in physics_queries.cpp.

#include "platform/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/log/log.h"
#include "platform/physics/physics_world_internal.h"

namespace engine {

namespace {

float FiniteOr(float v, float fallback) {
  return std::isfinite(v) ? v : fallback;
}
Vector3 Finite(const Vector3& v) {
  return {FiniteOr(v.x, 0.0f), FiniteOr(v.y, 0.0f), FiniteOr(v.z, 0.0f)};
}
b2Vec2 Flat(const Vector3& v) {
  return {v.x, v.z};
}

b2BodyType ToBox2D(BodyType type) {
  switch (type) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      return b2_dynamicBody;
  }
  return b2_staticBody;
}

}  // namespace

// ---- Impl -----------------------------------------------------------------------

PhysicsWorld::Impl::Impl() : world(b2Vec2(0.0f, 0.0f)), triggerWorld(b2Vec2(0.0f, 0.0f)), filter(*this) {
  world.SetContactFilter(&filter);
  // No force is ever applied (bodies are driven by velocities and moves): clearing
  // them after each step would only walk every body.
  world.SetAutoClearForces(false);
  // Room for a level's worth of parts, so that a running game rarely grows these.
  bodies.Reserve(1024);
  colliders.Reserve(8192);
  pairs.reserve(1024);
  nextPairs.reserve(1024);
  lastFound.reserve(1024);
  ended.reserve(1024);
  began.reserve(1024);
  merged.reserve(1024);
  movingBoxes.reserve(256);
  wideMovingBoxes.reserve(16);
  rayCandidates.reserve(256);
  events.reserve(1024);
  survivors.reserve(kFixturesPerBucket);
  buckets.reserve(16);
  for (std::vector<uint32_t>& withRoom : bucketsWithRoom) withRoom.reserve(16);
  for (auto& kind : firstStaticOn) std::fill(std::begin(kind), std::end(kind), kNone);
  bucketsToRebuild.reserve(16);
}

PhysicsWorld::Impl::~Impl() {
  world.SetContactFilter(nullptr);
}

BodySlot* PhysicsWorld::Impl::Body(PhysicsBodyId id) {
  return bodies.Get(id);
}

const BodySlot* PhysicsWorld::Impl::Body(PhysicsBodyId id) const {
  return const_cast<Impl*>(this)->Body(id);
}

ColliderSlot* PhysicsWorld::Impl::Collider(ColliderId id) {
  return colliders.Get(id);
}

const ColliderSlot* PhysicsWorld::Impl::Collider(ColliderId id) const {
  return const_cast<Impl*>(this)->Collider(id);
}

Vector3 PhysicsWorld::Impl::BodyPosition(const BodySlot& body) const {
  if (body.body == nullptr) return body.position;
  const b2Vec2 p = body.body->GetPosition();
  return {p.x, body.height, p.y};
}

float PhysicsWorld::Impl::BodyYaw(const BodySlot& body) const {
  // Box2D turns counter-clockwise in its x/y plane, which is a negative yaw in ours.
  // A body that contacts cannot turn keeps its yaw here (see SetPose).
  return body.body == nullptr || body.freezeRotation ? body.yaw : -body.body->GetAngle();
}

bool PhysicsWorld::Impl::TurnsWithoutEffect(const BodySlot& body) const {
  // Upright capsules and spheres on the body's axis look the same whatever its yaw.
  for (uint32_t i = body.firstCollider; i != kNone; i = colliders[i].nextInBody) {
    const ColliderShape& s = colliders[i].shape;
    if (s.type == ColliderType::Box || s.center.x != 0.0f || s.center.z != 0.0f) return false;
  }
  return true;
}

PlacedShape PhysicsWorld::Impl::Placed(const ColliderSlot& collider) const {
  // A static collider with its fixture stays where the fixture was made (a new pose
  // makes it again).
  if (collider.bucket != kNone) return collider.placed;
  const BodySlot& body = bodies[collider.body];
  return Place(collider.shape, BodyPosition(body), BodyYaw(body));
}

void PhysicsWorld::Impl::CountStatic(uint32_t colliderIndex, int delta) {
  ColliderSlot& collider = colliders[colliderIndex];
  const int kind = collider.isTrigger ? 1 : 0;
  uint32_t& count = staticLayerCount[kind][collider.layer];
  count = static_cast<uint32_t>(static_cast<int64_t>(count) + delta);
  {
    // The layer's list links through the slots: no room to grow in the middle of a race.
    uint32_t& head = firstStaticOn[kind][collider.layer];
    if (delta > 0) {
      collider.prevOnLayer = kNone;
      collider.nextOnLayer = head;
      if (head != kNone) colliders[head].prevOnLayer = colliderIndex;
      head = colliderIndex;
    } else {
      if (collider.prevOnLayer != kNone) {
        colliders[collider.prevOnLayer].nextOnLayer = collider.nextOnLayer;
      } else {
        head = collider.nextOnLayer;
      }
      if (collider.nextOnLayer != kNone) colliders[collider.nextOnLayer].prevOnLayer = collider.prevOnLayer;
      collider.prevOnLayer = collider.nextOnLayer = kNone;
    }
  }
  const LayerMask bit = LayerMask::Of(collider.layer);
  LayerMask& layers = staticLayers[kind];
  layers = count > 0 ? LayerMask(layers.value | bit.value) : LayerMask(layers.value & ~bit.value);
}

uint32_t PhysicsWorld::Impl::StaticCount(LayerMask mask, bool triggers) const {
  const int kind = triggers ? 1 : 0;
  uint32_t n = 0;
  for (uint32_t bits = mask.value & staticLayers[kind].value; bits != 0; bits &= bits - 1)
    n += staticLayerCount[kind][std::countr_zero(bits)];
  return n;
}

bool PhysicsWorld::Impl::Filter::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  const uint32_t ia = IndexOf(fa);
  const uint32_t ib = IndexOf(fb);
  if (ia == kNone || ib == kNone) return false;  // a removed static collider's fixture
  const ColliderSlot& a = impl_.colliders[ia];
  const ColliderSlot& b = impl_.colliders[ib];
  // Triggers never make Box2D contacts: their overlaps are found after the step.
  if (a.isTrigger || b.isTrigger) return false;
  if (!impl_.layers.Collides(a.layer, b.layer)) return false;
  return VerticalOverlap(impl_.Placed(a), impl_.Placed(b));
}

void PhysicsWorld::Impl::AttachFixture(uint32_t colliderIndex) {
  ColliderSlot& c = colliders[colliderIndex];
  if (bodies[c.body].body != nullptr) {
    CreateFixture(colliderIndex);
    return;
  }
  if (c.pending) return;
  c.pending = true;
  pendingFixtures.push_back(colliderIndex);
}

void PhysicsWorld::Impl::FlushPending() {
  const bool rebuilding = !bucketsToRebuild.empty();
  RebuildDueBuckets();
  if (pendingFixtures.empty() && !rebuilding) return;
  for (uint32_t index : pendingFixtures) {
    if (!colliders.LiveAt(index)) continue;
    const ColliderSlot& c = colliders[index];
    if (c.pending && c.fixture == nullptr) CreateFixture(index);
  }
  pendingFixtures.clear();
  // The trigger world never steps: its move buffer is emptied here (static proxies
  // make no pairs there), or it would grow with every tile ever made.
  SettleNewPairs(triggerWorld);
}

void PhysicsWorld::Impl::CreateFixture(uint32_t colliderIndex) {
  ColliderSlot& c = colliders[colliderIndex];
  c.pending = false;
  b2Body* own = bodies[c.body].body;
  if (own == nullptr) {
    PlaceInBucket(colliderIndex, BucketWithRoom(c.isTrigger));
    return;
  }
  c.fixture = MakeFixture(*own, c.shape, c.isTrigger, colliderIndex);
}

b2Fixture* PhysicsWorld::Impl::MakeFixture(b2Body& target, const ColliderShape& shape, bool isTrigger,
                                           uint32_t colliderIndex) {
  b2PolygonShape box;
  b2CircleShape circle;
  b2FixtureDef def;
  if (shape.type == ColliderType::Box) {
    box.SetAsBox(shape.halfExtents.x, shape.halfExtents.z, Flat(shape.center), -shape.yaw);
    def.shape = &box;
  } else {
    circle.m_p = Flat(shape.center);
    circle.m_radius = shape.radius;
    def.shape = &circle;
  }
  // Characters slide along walls instead of sticking to them.
  def.friction = 0.0f;
  def.restitution = 0.0f;
  def.density = 1.0f;
  def.isSensor = isTrigger;
  def.userData.pointer = static_cast<uintptr_t>(colliderIndex) + 1;
  return target.CreateFixture(&def);
}

void PhysicsWorld::Impl::SettleNewPairs(b2World& target) {
  const_cast<b2ContactManager&>(target.GetContactManager()).FindNewContacts();
}

void PhysicsWorld::Impl::DestroyFixture(ColliderSlot& c) {
  if (c.fixture == nullptr) return;
  if (c.bucket != kNone) {
    RetireFromBucket(c);
    return;
  }
  // Right after a level is built the move buffer holds every new collider, and
  // rebuilding each fixture of a body in turn would be quadratic: settle the new pairs
  // first (the next step would do it anyway).
  SettleNewPairs(world);
  c.fixture->GetBody()->DestroyFixture(c.fixture);
  c.fixture = nullptr;
}

void PhysicsWorld::Impl::RebuildFixtures(BodySlot& body) {
  for (uint32_t i = body.firstCollider; i != kNone; i = colliders[i].nextInBody) {
    DestroyFixture(colliders[i]);
    AttachFixture(i);
  }
}

void PhysicsWorld::Impl::Refilter(BodySlot& body) {
  for (uint32_t i = body.firstCollider; i != kNone; i = colliders[i].nextInBody) Refilter(colliders[i]);
}

void PhysicsWorld::Impl::Refilter(ColliderSlot& collider) {
  if (collider.fixture == nullptr) return;
  // The trigger world makes no contacts, so there is nothing to filter again there;
  // touching the proxy would only add to a move buffer that no step empties.
  if (collider.bucket != kNone && buckets[collider.bucket].triggers) return;
  collider.fixture->Refilter();
}

// ---- PhysicsWorld: layers and bodies ---------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

LayerMatrix& PhysicsWorld::Layers() {
  return impl_->layers;
}
const LayerMatrix& PhysicsWorld::Layers() const {
  return impl_->layers;
}

void PhysicsWorld::RefilterAll() {
  impl_->movingBoxesStale = true;  // the rays' list of moving fixtures
  impl_->bodies.ForEach([&](PhysicsBodyId, BodySlot& b) { impl_->Refilter(b); });
}

PhysicsBodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
  impl_->movingBoxesStale = true;  // the rays' list of moving fixtures
  Impl& m = *impl_;
  const PhysicsBodyId id = m.bodies.Insert(BodySlot{});
  const uint32_t index = id.index;
  BodySlot& s = m.bodies[index];
  s.type = desc.type;
  s.position = Finite(desc.position);
  s.yaw = FiniteOr(desc.yaw, 0.0f);
  s.height = s.position.y;
  s.freezeRotation = desc.freezeRotation;
  s.userData = desc.userData;
  if (desc.type != BodyType::Static) {
    b2BodyDef def;
    def.type = ToBox2D(desc.type);
    def.position = Flat(s.position);
    def.angle = -s.yaw;
    def.fixedRotation = desc.freezeRotation;
    def.userData.pointer = index;
    s.body = m.world.CreateBody(&def);
    s.movingIndex = static_cast<uint32_t>(m.moving.size());
    m.moving.push_back(index);
    m.sweep.reserve(m.moving.capacity());  // the step's sweep allocates nothing
    m.lastSegments.reserve(m.moving.capacity());
    m.nextSegments.reserve(m.moving.capacity());
    // Room for the static colliders around it, so that its first steps allocate nothing.
    s.near.colliders.reserve(kNeighbourReserve);
  }
  return id;
}

void PhysicsWorld::DestroyBody(PhysicsBodyId id) {
  impl_->movingBoxesStale = true;  // the rays' list of moving fixtures
  Impl& m = *impl_;
  BodySlot* s = m.Body(id);
  if (s == nullptr) return;
  while (s->firstCollider != kNone) RemoveCollider(m.IdOf(s->firstCollider));
  if (s->body != nullptr) {
    m.world.DestroyBody(s->body);
    s->body = nullptr;
  }
  if (s->movingIndex != kNone) {
    const uint32_t last = m.moving.back();
    m.moving[s->movingIndex] = last;
    m.bodies[last].movingIndex = s->movingIndex;
    m.moving.pop_back();
    s->movingIndex = kNone;
  }
  m.bodies.Erase(id);
}

bool PhysicsWorld::IsValid(PhysicsBodyId body) const {
  return impl_->Body(body) != nullptr;
}

BodyType PhysicsWorld::Type(PhysicsBodyId body) const {
  const BodySlot* s = impl_->Body(body);
  return s != nullptr ? s->type : BodyType::Static;
}

uint64_t PhysicsWorld::UserData(PhysicsBodyId body) const {
  const BodySlot* s = impl_->Body(body);
  return s != nullptr ? s->userData : 0;
}

void PhysicsWorld::SetType(PhysicsBodyId id, BodyType type) {
  impl_->movingBoxesStale = true;  // the rays' list of moving fixtures
  Impl& m = *impl_;
  BodySlot* s = m.Body(id);
  if (s == nullptr || s->type == type) return;
  const Vector3 position = m.BodyPosition(*s);
  const float yaw = m.BodyYaw(*s);
  const bool wasStatic = s->type == BodyType::Static;
  const bool isStatic = type == BodyType::Static;
  s->type = type;
  s->heightVelocity = 0.0f;
  if (!wasStatic && !isStatic) {
    s->body->SetType(ToBox2D(type));
    if (type == BodyType::Kinematic) s->body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    s->body->SetAngularVelocity(0.0f);
    return;
  }
  // Between static and moving the colliders change Box2D body: rebuild them.
  for (uint32_t i = s->firstCollider; i != kNone; i = m.colliders[i].nextInBody) {
    m.DestroyFixture(m.colliders[i]);
    m.CountStatic(i, isStatic ? 1 : -1);
  }
  if (isStatic) {
    m.world.DestroyBody(s->body);
    s->body = nullptr;
    s->position = position;
    s->yaw = yaw;
    const uint32_t last = m.moving.back();
    m.moving[s->movingIndex] = last;
    m.bodies[last].movingIndex = s->movingIndex;
    m.moving.pop_back();
    s->movingIndex = kNone;
  } else {
    b2BodyDef def;
    def.type = ToBox2D(type);
    def.position = Flat(position);
    def.angle = -yaw;
    def.fixedRotation = s->freezeRotation;
    def.userData.pointer = id.index;
    s->body = m.world.CreateBody(&def);
    s->movingIndex = static_cast<uint32_t>(m.moving.size());
    m.moving.push_back(id.index);
    s->near.valid = false;  // static fixtures came and went unseen while it was static
    m.sweep.reserve(m.moving.capacity());
    m.lastSegments.reserve(m.moving.capacity());
    m.nextSegments.reserve(m.moving.capacity());
  }
  for (uint32_t i = s->firstCollider; i != kNone; i = m.colliders[i].nextInBody) m.AttachFixture(i);
}

Vector3 PhysicsWorld::Position(PhysicsBodyId body) const {
  const BodySlot* s = impl_->Body(body);
  return s != nullptr ? impl_->BodyPosition(*s) : Vector3{};
}

float PhysicsWorld::Yaw(PhysicsBodyId body) const {
  const BodySlot* s = impl_->Body(body);
  return s != nullptr ? impl_->BodyYaw(*s) : 0.0f;
}

void PhysicsWorld::SetPose(PhysicsBodyId id, const Vector3& rawPosition, float rawYaw) {
  impl_->movingBoxesStale = true;  // the rays' list of moving fixtures
  Impl& m = *impl_;
  BodySlot* s = m.Body(id);
  if (s == nullptr) return;
  const Vector3 position = Finite(rawPosition);
  const float yaw = FiniteOr(rawYaw, 0.0f);
  const bool heightChanged = s->height != position.y;
  s->height = position.y;
  if (s->body == nullptr) {
    if (s->position == position && s->yaw == yaw) return;
    s->position = position;
    s->yaw = yaw;
    m.RebuildFixtures(*s);
    return;
  }
  const float oldYaw = m.BodyYaw(*s);
  s->yaw = yaw;
  if (heightChanged) m.Refilter(*s);
  // Characters are turned by game code every step; when the turn changes nothing in
  // Box2D, telling it would only make it re-insert the body in its broad phase.
  const bool moved = !(s->body->GetPosition() == Flat(position));
  if (!moved && (oldYaw == yaw || (s->freezeRotation && m.TurnsWithoutEffect(*s)))) return;
  s->body->SetTransform(Flat(position), -yaw);
  s->body->SetAwake(true);
}

void PhysicsWorld::MovePosition(PhysicsBodyId id, const Vector3& position) {
  impl_->movingBoxesStale = true;  // the rays' list of moving fixtures
  BodySlot* s = impl_->Body(id);
  if (s == nullptr) return;
  if (s->body == nullptr) {
    SetPose(id, position, s->yaw);
    return;
  }
  s->hasPendingMove = true;
  s->pendingMove = Finite(position);
}

Vector3 PhysicsWorld::Velocity(PhysicsBodyId id) const {
  const BodySlot* s = impl_->Body(id);
  if (s == nullptr || s->body == nullptr) return {};
  const b2Vec2 v = s->body->GetLinearVelocity();
  return {v.x, s->heightVelocity, v.y};
}

void PhysicsWorld::SetVelocity(PhysicsBodyId id, const Vector3& raw) {
  BodySlot* s = impl_->Body(id);
  if (s == nullptr || s->type != BodyType::Dynamic) return;
  const Vector3 v = Finite(raw);
  s->body->SetLinearVelocity(Flat(v));
  s->heightVelocity = v.y;
  if (v.x != 0.0f || v.z != 0.0f) s->body->SetAwake(true);
}

void PhysicsWorld::AddVelocityChange(PhysicsBodyId id, const Vector3& delta) {
  SetVelocity(id, Velocity(id) + Finite(delta));
}

void PhysicsWorld::SetFreezeRotation(PhysicsBodyId id, bool freeze) {
  impl_->movingBoxesStale = true;  // the rays' list of moving fixtures
  BodySlot* s = impl_->Body(id);
  if (s == nullptr || s->freezeRotation == freeze) return;
  if (s->body != nullptr) {
    const float yaw = impl_->BodyYaw(*s);
    s->body->SetTransform(s->body->GetPosition(), -yaw);  // Box2D may lag behind a frozen body's yaw
    s->body->SetFixedRotation(freeze);
    s->yaw = yaw;
  }
  s->freezeRotation = freeze;
}

bool PhysicsWorld::IsAwake(PhysicsBodyId id) const {
  const BodySlot* s = impl_->Body(id);
  return s != nullptr && s->body != nullptr && s->body->IsAwake();
}

// ---- PhysicsWorld: colliders -------------------------------------------------------

ColliderId PhysicsWorld::AddCollider(PhysicsBodyId bodyId, const ColliderDesc& desc) {
  impl_->movingBoxesStale = true;  // the rays' list of moving fixtures
  Impl& m = *impl_;
  BodySlot* body = m.Body(bodyId);
  if (body == nullptr) {
    Log::Error("Physics: a collider cannot be added to a removed body");
    return {};
  }
  if (!desc.shape.IsValid()) {
    Log::Error("Physics: a collider needs a finite centre and sizes above zero");
    return {};
  }
  const ColliderId id = m.colliders.Insert(ColliderSlot{});
  const uint32_t index = id.index;
  ColliderSlot& c = m.colliders[index];
  c.body = bodyId.index;
  c.shape = desc.shape;
  c.isTrigger = desc.isTrigger;
  c.layer = desc.layer >= 0 && desc.layer < kLayerCount ? desc.layer : 0;
  c.userData = desc.userData;
  c.nextInBody = body->firstCollider;
  body->firstCollider = index;
  if (body->type == BodyType::Static) m.CountStatic(index, 1);
  m.AttachFixture(index);
  return id;
}

void PhysicsWorld::RemoveCollider(ColliderId id) {
  impl_->movingBoxesStale = true;  // the rays' list of moving fixtures
  Impl& m = *impl_;
  ColliderSlot* c = m.Collider(id);
  if (c == nullptr) return;
  m.DestroyFixture(*c);
  if (m.IsStatic(*c)) m.CountStatic(id.index, -1);
  BodySlot& body = m.bodies[c->body];
  for (uint32_t* link = &body.firstCollider; *link != kNone; link = &m.colliders[*link].nextInBody) {
    if (*link == id.index) {
      *link = c->nextInBody;
      break;
    }
  }
  m.colliders.Erase(id);
}

bool PhysicsWorld::IsValid(ColliderId collider) const {
  return impl_->Collider(collider) != nullptr;
}

PhysicsBodyId PhysicsWorld::BodyOf(ColliderId id) const {
  const ColliderSlot* c = impl_->Collider(id);
  return c != nullptr ? impl_->bodies.IdAt(c->body) : PhysicsBodyId{};
}

uint64_t PhysicsWorld::UserData(ColliderId id) const {
  const ColliderSlot* c = impl_->Collider(id);
  return c != nullptr ? c->userData : 0;
}

int PhysicsWorld::Layer(ColliderId id) const {
  const ColliderSlot* c = impl_->Collider(id);
  return c != nullptr ? c->layer : 0;
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
  const ColliderSlot* c = impl_->Collider(id);
  return c != nullptr && c->isTrigger;
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
  impl_->movingBoxesStale = true;  // the rays' list of moving fixtures
  ColliderSlot* c = impl_->Collider(id);
  if (c == nullptr || layer < 0 || layer >= kLayerCount || c->layer == layer) return;
  const bool isStatic = impl_->IsStatic(*c);
  if (isStatic) impl_->CountStatic(id.index, -1);
  c->layer = layer;
  if (isStatic) impl_->CountStatic(id.index, 1);
  // Existing contacts are filtered again and new pairs looked for at the next step.
  // A fixture still to be made reads the layer when it is.
  impl_->Refilter(*c);
}

void PhysicsWorld::SetShape(ColliderId id, const ColliderShape& shape, bool isTrigger) {
  impl_->movingBoxesStale = true;  // the rays' list of moving fixtures
  ColliderSlot* c = impl_->Collider(id);
  if (c == nullptr) return;
  if (!shape.IsValid()) {
    Log::Error("Physics: a collider needs a finite centre and sizes above zero");
    return;
  }
  impl_->DestroyFixture(*c);
  // A static collider's layer is counted as solid or trigger: a change moves it over.
  const bool isStatic = impl_->IsStatic(*c);
  if (isStatic) impl_->CountStatic(id.index, -1);
  c->shape = shape;
  c->isTrigger = isTrigger;
  if (isStatic) impl_->CountStatic(id.index, 1);
  impl_->AttachFixture(id.index);
}

PlacedShape PhysicsWorld::Placed(ColliderId id) const {
  const ColliderSlot* c = impl_->Collider(id);
  return c != nullptr ? impl_->Placed(*c) : PlacedShape{};
}

size_t PhysicsWorld::BodyCount() const {
  return impl_->bodies.Size();
}
size_t PhysicsWorld::ColliderCount() const {
  return impl_->colliders.Size();
}
size_t PhysicsWorld::TriggerPairCount() const {
  return impl_->pairs.size();
}

}  // namespace engine
