#pragma once
// Inside of PhysicsWorld, shared by its .cpp files only. Nothing outside
// src/platform/physics/physics_*.cpp includes this header (it pulls in Box2D).
//
// Static colliders do not get a Box2D body each: Box2D sizes its per-step island
// arrays by the total body count, which for five thousand tiles would overflow its
// stack allocator and fall back to the heap on every step. A static body here is a
// pose only; its colliders become fixtures of a shared "bucket" body that sits at the
// origin, with the pose baked into the fixture geometry. Buckets hold a bounded number
// of fixtures, so removing one (which Box2D does by walking the body's fixture list)
// stays cheap.
//
// Static fixtures are made late: a static collider added or changed gets its fixture
// at the next step or query (FlushPending). Levels are built by cloning tiles at the
// template's place and then moving them: made at once, every new tile would meet every
// other one at the origin in the broad phase, which is quadratic in the tile count.

#include <box2d/box2d.h>

#include <vector>

#include "platform/physics/physics_world.h"

namespace engine {

inline constexpr uint32_t kNone = 0xFFFFFFFFu;
inline constexpr int kFixturesPerBucket = 64;

struct BodySlot {
  uint32_t generation = 1;      ///< the generation of the live body, or of the next one when free
  bool live = false;
  BodyType type = BodyType::Static;
  b2Body* body = nullptr;       ///< own Box2D body; null for a static body
  Vector3 position;             ///< static bodies only (moving ones read Box2D)
  float yaw = 0.0f;             ///< static and frozen bodies (Box2D's angle may lag, see SetPose)
  float height = 0.0f;          ///< every body: Box2D knows only x and z
  float heightVelocity = 0.0f;
  bool freezeRotation = true;
  bool hasPendingMove = false;
  Vector3 pendingMove;
  uint64_t userData = 0;
  uint32_t firstCollider = kNone;
  uint32_t movingIndex = kNone;  ///< place in `moving`, for non-static bodies
  /// Moving bodies: the static colliders around them, found with a margin and kept
  /// while the body stays inside `box` and no static fixture came or went.
  struct StaticNeighbours {
    uint64_t version = 0;  ///< `staticVersion` when found; 0: never
    b2AABB box{};
    std::vector<uint32_t> colliders;
  } near;
};

struct ColliderSlot {
  uint32_t generation = 1;
  bool live = false;
  uint32_t body = kNone;
  uint32_t nextInBody = kNone;
  uint32_t bucket = kNone;       ///< static colliders: which bucket holds the fixture
  b2Fixture* fixture = nullptr;
  ColliderShape shape;
  bool isTrigger = false;
  bool pending = false;          ///< static: waits for its fixture (see FlushPending)
  int layer = 0;
  uint64_t userData = 0;
};

struct Bucket {
  b2Body* body = nullptr;
  int count = 0;
};

/// Ordered and compared by the two ids only; the user data ride along.
struct TriggerPair {
  ColliderId a;
  ColliderId b;
  uint64_t userDataA = 0;
  uint64_t userDataB = 0;
  bool operator<(const TriggerPair& o) const { return a != o.a ? a < o.a : b < o.b; }
  bool operator==(const TriggerPair& o) const { return a == o.a && b == o.b; }
};

struct PhysicsWorld::Impl {
  class Filter : public b2ContactFilter {
   public:
    explicit Filter(const Impl& impl) : impl_(impl) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

   private:
    const Impl& impl_;
  };

  Impl();
  ~Impl();

  // Slots.
  BodySlot* Body(PhysicsBodyId id);
  const BodySlot* Body(PhysicsBodyId id) const;
  ColliderSlot* Collider(ColliderId id);
  const ColliderSlot* Collider(ColliderId id) const;
  ColliderId IdOf(uint32_t colliderIndex) const { return {colliderIndex, colliders[colliderIndex].generation}; }
  static uint32_t IndexOf(const b2Fixture* fixture) {
    return static_cast<uint32_t>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer - 1);
  }

  // Geometry.
  Vector3 BodyPosition(const BodySlot& body) const;
  float BodyYaw(const BodySlot& body) const;
  PlacedShape Placed(const ColliderSlot& collider) const;
  bool TurnsWithoutEffect(const BodySlot& body) const;

  // Fixtures.
  /// A fixture now for a moving body, at the next flush for a static one.
  void AttachFixture(uint32_t colliderIndex);
  void FlushPending();
  void CreateFixture(uint32_t colliderIndex);
  void DestroyFixture(ColliderSlot& collider);
  void RebuildFixtures(BodySlot& body);
  void Refilter(BodySlot& body);
  b2Body* BucketWithRoom(uint32_t& bucketIndex);

  // Layers held by static colliders, so that a query for moving ones only can skip the tree.
  void CountStatic(const ColliderSlot& collider, int delta);
  bool IsStatic(const ColliderSlot& collider) const { return bodies[collider.body].type == BodyType::Static; }

  // Step.
  void ApplyPendingMoves(float dt);
  void CollectTriggerPairs();
  void DiffTriggerPairs();

  b2World world;
  Filter filter;
  LayerMatrix layers;
  std::vector<BodySlot> bodies;
  std::vector<uint32_t> freeBodies;
  std::vector<ColliderSlot> colliders;
  std::vector<uint32_t> freeColliders;
  std::vector<uint32_t> moving;          ///< indices of kinematic and dynamic bodies
  std::vector<Bucket> buckets;
  std::vector<uint32_t> bucketsWithRoom;
  std::vector<uint32_t> pendingFixtures;
  std::vector<TriggerPair> pairs;        ///< overlapping after the last step, sorted
  std::vector<TriggerPair> nextPairs;
  std::vector<TriggerEvent> events;
  size_t liveBodies = 0;
  size_t liveColliders = 0;
  uint64_t staticVersion = 1;  ///< grows whenever a static fixture is made or removed
  uint32_t staticLayerCount[kLayerCount] = {};
  LayerMask staticLayers;  ///< the layers whose count above is not zero
};

}  // namespace engine
