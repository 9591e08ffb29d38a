#pragma once
// Inside of PhysicsWorld, shared by its .cpp files only. Nothing outside
// src/platform/physics/physics_*.cpp includes this header (it pulls in Box2D).
//
// Static colliders do not get a Box2D body each: Box2D sizes its per-step island
// arrays by the total body count, which for five thousand tiles would overflow its
// stack allocator and fall back to the heap on every step, and it walks every body,
// static ones included, several times in each step. A static body here is a pose
// only; its colliders become fixtures of a shared "bucket" body that sits at the
// origin, with the pose baked into the fixture geometry. Buckets are large (a whole
// level fits in one; 20,000 tiles make five), so a step costs about the same with 200
// static colliders as with 20,000.
//
// Removing a fixture from a Box2D body walks the body's fixture list, which on a
// large bucket would make tearing down a level quadratic. A removed static collider
// therefore leaves its fixture behind, dead: its user data is cleared, which every
// visitor of the broad phase and the contact filter skip, and its contacts are
// filtered away at the next step. A bucket whose dead fixtures outnumber its live
// ones (and are at least kDeadFixturesBeforeRebuild) is rebuilt at the next step or
// query: its body goes, and the live fixtures are made again on a new one. That is
// linear in the bucket and paid for by the removals that filled it, so removal stays
// constant on average; and a level torn down at once leaves nothing to make again.
//
// Static triggers (the floor tiles above all) sit on buckets of a second Box2D world,
// which never steps: only its broad phase serves, as the tree where the trigger pass
// and the queries look for them. Box2D's own step then never meets them: moving a body
// re-inserts it in a tree of walls and doors rather than of thousands of tiles, and
// pairs it with nothing that the contact filter would only turn down. Queries skip
// either tree when none of its static layers is asked for.
//
// Static fixtures are made late too: a static collider added or changed gets its
// fixture at the next step or query (FlushPending). Levels are built by cloning tiles
// at the template's place and then moving them: made at once, every new tile would
// meet every other one at the origin in the broad phase, which is quadratic in the
// tile count.

#include <box2d/box2d.h>

#include <vector>

#include "platform/core/slot_map.h"
#include "platform/physics/physics_world.h"

namespace engine {

inline constexpr uint32_t kNone = 0xFFFFFFFFu;
/// Static colliders a moving body's neighbour list has room for from the start.
inline constexpr size_t kNeighbourReserve = 128;
/// At most this many fixtures, dead ones included, on a bucket: bounds the work of a rebuild.
inline constexpr int kFixturesPerBucket = 4096;
/// A bucket is rebuilt once its dead fixtures outnumber its live ones and are at least this many.
inline constexpr int kDeadFixturesBeforeRebuild = 64;

struct BodySlot {
  BodyType type = BodyType::Static;
  b2Body* body = nullptr;  ///< own Box2D body; null for a static body
  Vector3 position;        ///< static bodies only (moving ones read Box2D)
  float yaw = 0.0f;        ///< static and frozen bodies (Box2D's angle may lag, see SetPose)
  float height = 0.0f;     ///< every body: Box2D knows only x and z
  float heightVelocity = 0.0f;
  bool freezeRotation = true;
  bool hasPendingMove = false;
  Vector3 pendingMove;
  uint64_t userData = 0;
  uint32_t firstCollider = kNone;
  uint32_t movingIndex = kNone;  ///< place in `moving`, for non-static bodies
  uint32_t sweepIndex = 0;       ///< place in `sweep` during a step's pairing
  /// Moving bodies: the static colliders around them, found with a margin and kept
  /// while the body stays inside `box` and no static fixture is made inside it. A
  /// removed one may stay listed: its slot reads no fixture, or (reused) a collider
  /// that is either elsewhere, which the tests turn down, or was made inside the box,
  /// which dropped the list.
  struct StaticNeighbours {
    /// A listed collider with its fixture's box as listed: most neighbours miss the
    /// body, and this turns them away in one pass over a flat array instead of a
    /// look-up of the slot and the fixture per neighbour and step. A box gone stale
    /// (the collider removed, its slot reused elsewhere) can only let a miss through
    /// to the full test, never hide a hit: a fixture made inside `box` drops the list.
    struct Entry {
      b2AABB box;
      uint32_t collider;
    };
    bool valid = false;
    b2AABB box{};
    std::vector<Entry> colliders;
  } near;
};

struct ColliderSlot {
  uint32_t body = kNone;
  uint32_t nextInBody = kNone;
  uint32_t bucket = kNone;       ///< static colliders: which bucket holds the fixture
  b2Fixture* fixture = nullptr;  ///< live fixtures only (a dead one is the bucket's)
  ColliderShape shape;
  PlacedShape placed;  ///< static colliders on a bucket: where the fixture puts the shape
  /// Static colliders on a bucket whose fixture is a box with its sides along the axes
  /// (a floor tile): its corners, lowest first, so that the trigger pass meets a circle
  /// with it from these four numbers instead of the polygon's vertices and normals.
  bool axisBox = false;
  b2Vec2 boxLower{0.0f, 0.0f};
  b2Vec2 boxUpper{0.0f, 0.0f};
  bool isTrigger = false;
  bool pending = false;          ///< static: waits for its fixture (see FlushPending)
  uint32_t prevOnLayer = kNone;  ///< static colliders: their kind's and layer's list (firstStaticOn)
  uint32_t nextOnLayer = kNone;
  int layer = 0;
  uint64_t userData = 0;
};

struct Bucket {
  b2Body* body = nullptr;
  bool triggers = false;  ///< a bucket of static triggers, in the trigger world
  int fixtures = 0;       ///< on the body, dead ones included
  int dead = 0;           ///< left behind by removed colliders, until the rebuild
  bool listed = false;    ///< in `bucketsWithRoom`
  bool due = false;       ///< in `bucketsToRebuild`
  int Live() const { return fixtures - dead; }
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
  ColliderId IdOf(uint32_t colliderIndex) const { return colliders.IdAt(colliderIndex); }
  /// The collider of a fixture; kNone for a dead one (see RetireFromBucket).
  static uint32_t IndexOf(const b2Fixture* fixture) {
    const uintptr_t data = const_cast<b2Fixture*>(fixture)->GetUserData().pointer;
    return data != 0 ? static_cast<uint32_t>(data - 1) : kNone;
  }

  // Geometry.
  Vector3 BodyPosition(const BodySlot& body) const;
  float BodyYaw(const BodySlot& body) const;
  PlacedShape Placed(const ColliderSlot& collider) const;
  bool TurnsWithoutEffect(const BodySlot& body) const;

  // Fixtures.
  /// A fixture now for a moving body, at the next flush for a static one.
  void AttachFixture(uint32_t colliderIndex);
  /// Rebuilds the buckets that are due, then makes the static fixtures still to be made.
  void FlushPending();
  void CreateFixture(uint32_t colliderIndex);
  b2Fixture* MakeFixture(b2Body& target, const ColliderShape& shape, bool isTrigger, uint32_t colliderIndex);
  void DestroyFixture(ColliderSlot& collider);
  void RebuildFixtures(BodySlot& body);
  void Refilter(BodySlot& body);
  /// Has Box2D filter the collider's contacts again at the next step (solid world only).
  void Refilter(ColliderSlot& collider);
  /// Settles the pairs of proxies moved since the last step, which empties Box2D's move
  /// buffer: it looks for every destroyed proxy in there, one by one.
  void SettleNewPairs(b2World& target);

  // The two worlds: moving bodies and solid static colliders; static triggers.
  b2World& WorldFor(bool triggers) { return triggers ? triggerWorld : world; }
  const b2BroadPhase& Tree(bool triggers) const {
    return (triggers ? triggerWorld : world).GetContactManager().m_broadPhase;
  }

  // Buckets (physics_buckets.cpp).
  uint32_t BucketWithRoom(bool triggers);
  /// Makes the fixture of a static collider on the bucket, its shape placed by its body's
  /// pose; the moving bodies whose neighbour lists it falls in list theirs again.
  void PlaceInBucket(uint32_t colliderIndex, uint32_t bucketIndex);
  /// Leaves the fixture of a static collider dead on its bucket; the bucket may fall due.
  void RetireFromBucket(ColliderSlot& collider);
  void RebuildDueBuckets();
  void RebuildBucket(uint32_t bucketIndex);

  // Layers held by static colliders, solid and triggers apart, so that a query can
  // skip a tree that holds nothing it asks for; both kinds are listed by layer, so
  // that a ray for layers with a few of them (characters' layers, which only doors
  // join) tries those rather than walking the tree.
  void CountStatic(uint32_t colliderIndex, int delta);
  /// Static solid colliders (or triggers) on the mask's layers.
  uint32_t StaticCount(LayerMask mask, bool triggers) const;
  LayerMask StaticLayers(bool triggers) const { return staticLayers[triggers ? 1 : 0]; }
  bool IsStatic(const ColliderSlot& collider) const { return bodies[collider.body].type == BodyType::Static; }

  // Step.
  void ApplyPendingMoves(float dt);
  /// Fills `nextPairs`, sorted; false when they are `pairs` again (and `nextPairs` unsorted).
  bool CollectTriggerPairs();
  /// Fills `sweep` with the moving bodies' boxes, sorted.
  void SweepMovingBodies();
  void DiffTriggerPairs();
  /// Events and `pairs` from the bodies whose pairs changed since the last step.
  void DiffChangedSegments();

  b2World world;
  b2World triggerWorld;  ///< never steps (see above)
  Filter filter;
  LayerMatrix layers;
  SlotMap<BodySlot, PhysicsBodyId> bodies;
  SlotMap<ColliderSlot, ColliderId> colliders;
  std::vector<uint32_t> moving;  ///< indices of kinematic and dynamic bodies
  /// The moving bodies' boxes of the step, sorted by their lower x: the sweep that
  /// pairs moving bodies only where their boxes meet. Room kept between steps.
  struct SweepEntry {
    b2AABB box;
    uint32_t body;
  };
  std::vector<SweepEntry> sweep;
  /// The live fixtures of the moving bodies with their boxes, sorted by lower x, for
  /// rays: one walked only where a ray's box can meet them instead of all of them per
  /// ray (a crowd's forward rays were quadratic in the crowd). Made again at the first
  /// ray after anything that can move, add or remove such a fixture (a step, a pose
  /// set, a body or collider made, changed or removed). `order` is the fixture's place
  /// in the walk of `moving` and its bodies' colliders, the order rays try them in.
  struct MovingBox {
    b2AABB box;
    uint32_t collider;
    uint32_t order;
  };
  std::vector<MovingBox> movingBoxes;
  float movingBoxesWidest = 0.0f;  ///< the widest of them along x
  /// Those wider than kMovingBoxWide (a wave's disc), apart: each ray tries them all,
  /// so that one of them does not widen the search among the others.
  std::vector<MovingBox> wideMovingBoxes;
  static constexpr float kMovingBoxWide = 4.0f;
  bool movingBoxesStale = true;
  std::vector<MovingBox> rayCandidates;  ///< scratch of a ray, room kept
  void RefreshMovingBoxes();
  std::vector<Bucket> buckets;
  std::vector<uint32_t> bucketsWithRoom[2];  ///< solid, triggers
  std::vector<uint32_t> bucketsToRebuild;
  std::vector<uint32_t> survivors;  ///< scratch of RebuildBucket, room for a full bucket
  std::vector<uint32_t> pendingFixtures;
  std::vector<TriggerPair> pairs;  ///< overlapping after the last step, sorted
  std::vector<TriggerPair> nextPairs;
  std::vector<TriggerPair> lastFound;  ///< the last step's pairs as found, before sorting
  /// Where each moving body's pairs start in `lastFound` and (during a step) `nextPairs`.
  std::vector<uint32_t> lastSegments;
  std::vector<uint32_t> nextSegments;
  bool foundGrouped = false;                      ///< a body of the last step was walked by groups
  std::vector<TriggerPair> ended, began, merged;  ///< scratch of DiffChangedSegments, room kept
  std::vector<TriggerEvent> events;
  uint32_t staticLayerCount[2][kLayerCount] = {};  ///< solid, triggers
  LayerMask staticLayers[2];                       ///< the layers whose count above is not zero
  /// Solid and triggers apart, by layer, the first of the static colliders linked
  /// through ColliderSlot::nextOnLayer.
  uint32_t firstStaticOn[2][kLayerCount];
};

}  // namespace engine
