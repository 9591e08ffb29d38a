// PhysicsWorld on its own: planar bodies with heights, layers, triggers, queries.

#include "platform/physics/physics_world.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "platform/physics/collider_shape.h"

namespace engine {
namespace {

constexpr float kStep = 0.02f;
constexpr int kFloorLayer = 3;
constexpr int kWallLayer = 4;
constexpr int kCharaLayer = 12;

class PhysicsWorldTest : public ::testing::Test {
 protected:
  /// A floor tile: a 1x0.2x1 box whose top is at height 0.
  ColliderId Tile(float x, float z, bool trigger = false) {
    const PhysicsBodyId body = world.CreateBody({BodyType::Static, {x, 0, z}});
    return world.AddCollider(body, {ColliderShape::Box({0, -0.1f, 0}, {1, 0.2f, 1}), trigger, kFloorLayer});
  }
  ColliderId Wall(float x, float z, float sx, float sz, int layer = kWallLayer) {
    const PhysicsBodyId body = world.CreateBody({BodyType::Static, {x, 0, z}});
    return world.AddCollider(body, {ColliderShape::Box({0, 1.5f, 0}, {sx, 3, sz}), false, layer});
  }
  /// A character: capsule of radius 0.5 and height 2 standing on the floor.
  PhysicsBodyId Chara(float x, float z, BodyType type = BodyType::Dynamic, int layer = kCharaLayer,
                      ColliderId* capsule = nullptr) {
    const PhysicsBodyId body = world.CreateBody({type, {x, 0, z}});
    const ColliderId c = world.AddCollider(body, {ColliderShape::Capsule({0, 1, 0}, 0.5f, 2), false, layer});
    if (capsule != nullptr) *capsule = c;
    return body;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(kStep);
  }
  int Entered() const {
    int n = 0;
    for (const TriggerEvent& e : world.TriggerEvents()) n += e.entered ? 1 : 0;
    return n;
  }
  int Exited() const { return static_cast<int>(world.TriggerEvents().size()) - Entered(); }

  PhysicsWorld world;
};

TEST_F(PhysicsWorldTest, CharacterWalksOverSolidFloorTilesWithoutTouchingThem) {
  for (int x = -3; x <= 3; ++x) Tile(static_cast<float>(x), 0);
  const PhysicsBodyId chara = Chara(-3, 0);
  world.SetVelocity(chara, {5, 0, 0});
  Steps(50);  // one second
  EXPECT_NEAR(world.Position(chara).x, 2.0f, 1e-3f);
  EXPECT_NEAR(world.Position(chara).z, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(world.Position(chara).y, 0.0f);
}

TEST_F(PhysicsWorldTest, WallStopsCharacterAndKinematicBodyIsNotPushed) {
  Wall(3, 3, 1, 4);
  const PhysicsBodyId post = Chara(0, 0, BodyType::Kinematic, kCharaLayer + 1);
  const PhysicsBodyId pusher = Chara(-3, 0);
  const PhysicsBodyId walker = Chara(-3, 3);
  for (int i = 0; i < 100; ++i) {
    world.SetVelocity(pusher, {4, 0, 0});
    world.SetVelocity(walker, {4, 0, 0});
    world.Step(kStep);
  }
  EXPECT_FLOAT_EQ(world.Position(post).x, 0.0f);
  EXPECT_FLOAT_EQ(world.Position(post).z, 0.0f);
  EXPECT_NEAR(world.Position(pusher).x, -1.0f, 0.05f);  // leaning on the post
  EXPECT_NEAR(world.Position(walker).x, 2.0f, 0.05f);   // wall face at 2.5, capsule radius 0.5
  // A kinematic body ignores velocities set on it.
  world.SetVelocity(post, {3, 0, 0});
  Steps(10);
  EXPECT_FLOAT_EQ(world.Position(post).x, 0.0f);
  EXPECT_EQ(world.Velocity(post), Vector3());
}

TEST_F(PhysicsWorldTest, WallAboveTheCharacterDoesNotBlockIt) {
  const PhysicsBodyId body = world.CreateBody({BodyType::Static, {0, 0, 0}});
  world.AddCollider(body, {ColliderShape::Box({0, 3, 0}, {1, 1, 10}), false, kWallLayer});  // from 2.5 up
  const PhysicsBodyId chara = Chara(-2, 0);
  world.SetVelocity(chara, {4, 0, 0});
  Steps(50);
  EXPECT_NEAR(world.Position(chara).x, 2.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, LayerThatDoesNotMeetItselfLetsOnlyItsOwnerThrough) {
  for (int id = 0; id < 2; ++id) world.Layers().SetCollides(kCharaLayer + id, kCharaLayer + id, false);
  const ColliderId barrier = Wall(0, 0, 0.5f, 10, 0);
  const PhysicsBodyId owner = Chara(-2, 0, BodyType::Dynamic, kCharaLayer);
  const PhysicsBodyId rival = Chara(-2, 3, BodyType::Dynamic, kCharaLayer + 1);
  auto run = [&] {
    world.SetPose(owner, {-2, 0, 0}, 0);
    world.SetPose(rival, {-2, 0, 3}, 0);
    for (int i = 0; i < 60; ++i) {
      world.SetVelocity(owner, {4, 0, 0});
      world.SetVelocity(rival, {4, 0, 0});
      world.Step(kStep);
    }
  };
  run();
  EXPECT_LT(world.Position(owner).x, 0.0f);
  EXPECT_LT(world.Position(rival).x, 0.0f);
  world.SetLayer(barrier, kCharaLayer);  // opened for the owner
  run();
  EXPECT_GT(world.Position(owner).x, 1.0f);
  EXPECT_LT(world.Position(rival).x, 0.0f);
  world.SetLayer(barrier, 0);  // closed again, while the owner leans on it from the far side
  world.SetPose(owner, {0.8f, 0, 0}, 0);
  for (int i = 0; i < 30; ++i) {
    world.SetVelocity(owner, {-4, 0, 0});
    world.Step(kStep);
  }
  EXPECT_GT(world.Position(owner).x, 0.0f);
}

TEST_F(PhysicsWorldTest, TriggerPairEntersOnceExitsOnceAndKinematicBodiesCount) {
  const ColliderId tile = Tile(0, 0, /*trigger=*/true);
  // The character's own trigger dips below the floor, so it meets tiles.
  const PhysicsBodyId chara = world.CreateBody({BodyType::Kinematic, {0, 0, -3}});
  world.AddCollider(chara, {ColliderShape::Capsule({0, 0.9f, 0}, 0.4f, 2), true, kCharaLayer});
  int enters = 0;
  int exits = 0;
  for (int i = 0; i < 120; ++i) {
    world.MovePosition(chara, {0, 0, -3 + i * 0.05f});
    world.Step(kStep);
    enters += Entered();
    exits += Exited();
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(world.IsValid(ColliderId{})) << "an empty id is never valid";
  (void)tile;
}

TEST_F(PhysicsWorldTest, ARoundTriggerMeetsATurnedTileExactlyWhereTheyOverlapOnTheFloor) {
  const PhysicsBodyId tileBody = world.CreateBody({BodyType::Static, {0, 0, 0}, 0.6f});
  const ColliderId tile =
      world.AddCollider(tileBody, {ColliderShape::Box({0, -0.1f, 0}, {1, 0.2f, 1}), true, kFloorLayer});
  const PhysicsBodyId chara = world.CreateBody({BodyType::Kinematic, {5, 0, 5}});
  constexpr float kRadius = 0.4f;
  world.AddCollider(chara, {ColliderShape::Sphere({0, 0, 0}, kRadius), true, kCharaLayer});
  world.Step(kStep);
  const PlacedShape box = world.Placed(tile);
  int checked = 0;
  for (int i = 0; i < 41; ++i) {
    for (int j = 0; j < 41; ++j) {
      const Vector3 at{-1.5f + 0.075f * static_cast<float>(i), 0, -1.5f + 0.075f * static_cast<float>(j)};
      // The distance from the sphere's centre to the turned square, worked out in the
      // square's own frame.
      const Vector3 local = RotateYaw(at - box.center, -box.yaw);
      const float dx = std::max(std::fabs(local.x) - box.halfExtents.x, 0.0f);
      const float dz = std::max(std::fabs(local.z) - box.halfExtents.z, 0.0f);
      const float distance = std::sqrt(dx * dx + dz * dz);
      if (std::fabs(distance - kRadius) < 1e-3f) continue;  // too close to call
      world.MovePosition(chara, at);
      world.Step(kStep);
      EXPECT_EQ(world.TriggerPairCount(), distance < kRadius ? 1u : 0u) << "at " << at.x << ", " << at.z;
      ++checked;
    }
  }
  EXPECT_GT(checked, 1600);
}

TEST_F(PhysicsWorldTest, ARoundTriggerMeetsASquareTileWhereverBox2DsOwnTestSaysTheyTouch) {
  // A square tile takes a shorter test than a turned one: it must answer as Box2D's own
  // polygon-circle collision does, to the last bit, at the faces and corners too.
  constexpr float kX = 3.0f, kZ = -2.0f, kRadius = 0.4f;
  Tile(kX, kZ, /*trigger=*/true);
  const PhysicsBodyId chara = world.CreateBody({BodyType::Kinematic, {10, 0, 10}});
  world.AddCollider(chara, {ColliderShape::Sphere({0, 0, 0}, kRadius), true, kCharaLayer});
  b2PolygonShape square;
  square.SetAsBox(0.5f, 0.5f, b2Vec2(kX, kZ), 0.0f);
  b2CircleShape circle;
  circle.m_radius = kRadius;
  const auto box2dSays = [&](float x, float z) {
    b2Manifold manifold;
    b2CollidePolygonAndCircle(&manifold, &square, b2Transform(b2Vec2_zero, b2Rot(0.0f)), &circle,
                              b2Transform(b2Vec2(x, z), b2Rot(0.0f)));
    return manifold.pointCount > 0;
  };
  std::vector<std::pair<float, float>> at;
  for (int i = 0; i <= 48; ++i)
    for (int j = 0; j <= 48; ++j)
      at.emplace_back(kX - 1.2f + 0.05f * static_cast<float>(i), kZ - 1.2f + 0.05f * static_cast<float>(j));
  // A few steps of the last bit on each side of where a face, a corner and a face's
  // middle stop reaching.
  const float reach = 0.5f + b2_polygonRadius + kRadius;
  const float corner = 0.5f + (b2_polygonRadius + kRadius) / std::sqrt(2.0f);
  for (const float edge : {kX + reach, kX - reach}) {
    float x = edge;
    for (int k = 0; k < 4; ++k) x = std::nextafter(x, -1e9f);
    for (int k = 0; k < 8; ++k, x = std::nextafter(x, 1e9f)) {
      at.emplace_back(x, kZ);
      at.emplace_back(x, kZ + 0.5f);
      at.emplace_back(kX + (x - kX) * corner / reach, kZ + (x - kX) * corner / reach);
    }
  }
  int touching = 0;
  for (const auto& [x, z] : at) {
    world.MovePosition(chara, {x, 0, z});
    world.Step(kStep);
    const bool expected = box2dSays(x, z);
    EXPECT_EQ(world.TriggerPairCount(), expected ? 1u : 0u) << "at " << x << ", " << z;
    touching += expected ? 1 : 0;
  }
  EXPECT_GT(touching, 300);
  EXPECT_LT(touching, static_cast<int>(at.size()) - 300);
}

TEST_F(PhysicsWorldTest, ARayThatOnlyAsksWhetherItHitsAgreesWithTheNearestHit) {
  // Without a hit to fill, a ray may stop at the first collider it meets: it must
  // still say yes exactly when the search for the nearest hit finds one. Through a
  // few moving bodies and through a crowd, doors on the characters' layer, a floor of
  // triggers and enough walls on the layer for their tree.
  for (const int crowd : {5, 40}) {
    PhysicsWorld w;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-10.0f, 10.0f);
    for (int i = 0; i < crowd; ++i) {
      const PhysicsBodyId body = w.CreateBody({BodyType::Kinematic, {across(random), 0, across(random)}});
      w.AddCollider(body, {ColliderShape::Capsule({0, 1, 0}, 0.5f, 2), false, kCharaLayer});
      w.AddCollider(body, {ColliderShape::Capsule({0, 1, 0}, 0.8f, 2), true, kCharaLayer});
    }
    for (int i = 0; i < 3; ++i) {
      const PhysicsBodyId door = w.CreateBody({BodyType::Static, {across(random), 0, across(random)}});
      w.AddCollider(door, {ColliderShape::Box({0, 1, 0}, {2, 2, 0.3f}), i == 0, kCharaLayer});
    }
    for (int i = 0; i < 20; ++i) {
      const PhysicsBodyId wall = w.CreateBody({BodyType::Static, {across(random) * 2, 0, 25}});
      w.AddCollider(wall, {ColliderShape::Box({0, 1.5f, 0}, {1, 3, 1}), false, kWallLayer});
    }
    for (int x = -12; x <= 12; ++x) {
      const PhysicsBodyId tile = w.CreateBody({BodyType::Static, {static_cast<float>(x), 0, 0}});
      w.AddCollider(tile, {ColliderShape::Box({0, -0.1f, 0}, {1, 0.2f, 1}), true, kFloorLayer});
    }
    w.Step(kStep);
    const LayerMask masks[] = {LayerMask::Of(kCharaLayer),
                               LayerMask(LayerMask::Of(kCharaLayer).value | LayerMask::Of(kWallLayer).value |
                                         LayerMask::Of(kFloorLayer).value)};
    int hits = 0, rays = 0;
    for (const LayerMask mask : masks) {
      for (const QueryTriggers triggers : {QueryTriggers::Collide, QueryTriggers::Ignore}) {
        for (int i = 0; i < 300; ++i) {
          const Vector3 origin{across(random), across(random) > 8.0f ? 5.0f : 0.5f, across(random)};
          const float angle = across(random);
          const Vector3 direction{std::cos(angle), i % 10 == 0 ? -1.0f : 0.0f, std::sin(angle)};
          const float length = 1.0f + std::fabs(across(random));
          RayHit hit;
          const bool nearest = w.Raycast(origin, direction, length, mask, &hit, triggers);
          EXPECT_EQ(w.Raycast(origin, direction, length, mask, nullptr, triggers), nearest)
              << crowd << " bodies, ray " << i << " from " << origin.x << ", " << origin.z;
          hits += nearest ? 1 : 0;
          ++rays;
        }
      }
    }
    EXPECT_GT(hits, rays / 20) << crowd;
    EXPECT_LT(hits, rays - rays / 10) << crowd;
  }
}

TEST_F(PhysicsWorldTest, TriggerNeedsMatchingLayersAndHeight) {
  Tile(0, 0, true);
  const PhysicsBodyId low = world.CreateBody({BodyType::Kinematic, {0, 0, 0}});
  world.AddCollider(low, {ColliderShape::Sphere({0, 0.3f, 0}, 0.4f), false, kCharaLayer});  // dips to -0.1
  const PhysicsBodyId high = world.CreateBody({BodyType::Kinematic, {0.2f, 0, 0}});
  world.AddCollider(high, {ColliderShape::Sphere({0, 0.5f, 0}, 0.4f), false, kCharaLayer});  // from 0.1
  world.Step(kStep);
  ASSERT_EQ(world.TriggerEvents().size(), 1u);
  world.Layers().SetCollides(kFloorLayer, kCharaLayer, false);
  world.Step(kStep);
  ASSERT_EQ(world.TriggerEvents().size(), 1u);
  EXPECT_FALSE(world.TriggerEvents()[0].entered);
}

TEST_F(PhysicsWorldTest, RemovedColliderEndsItsPairsAndStaleIdsAreRefused) {
  const ColliderId tile = Tile(0, 0, true);
  const PhysicsBodyId chara = world.CreateBody({BodyType::Dynamic, {0, 0, 0}});
  world.AddCollider(chara, {ColliderShape::Sphere({0, 0.3f, 0}, 0.4f), false, kCharaLayer});
  world.Step(kStep);
  ASSERT_EQ(world.TriggerPairCount(), 1u);
  world.RemoveCollider(tile);
  EXPECT_FALSE(world.IsValid(tile));
  world.SetLayer(tile, 5);  // refused quietly
  const ColliderId reused = Tile(5, 5, true);
  EXPECT_EQ(reused.index, tile.index);
  EXPECT_NE(reused.generation, tile.generation);
  world.Step(kStep);
  ASSERT_EQ(world.TriggerEvents().size(), 1u);
  EXPECT_FALSE(world.TriggerEvents()[0].entered);
  EXPECT_TRUE(world.TriggerEvents()[0].a == tile || world.TriggerEvents()[0].b == tile);
  EXPECT_EQ(world.TriggerPairCount(), 0u);
  // A tile made again in the same slot under the body, within one step: the pairs are
  // found in the same order as before, yet one ended and another began.
  const ColliderId under = Tile(0, 0, true);
  world.Step(kStep);
  ASSERT_EQ(Entered(), 1);
  world.Step(kStep);
  EXPECT_TRUE(world.TriggerEvents().empty());
  world.RemoveCollider(under);
  const ColliderId again = Tile(0, 0, true);
  ASSERT_EQ(again.index, under.index);
  world.Step(kStep);
  ASSERT_EQ(world.TriggerEvents().size(), 2u);
  EXPECT_EQ(Entered(), 1);
  EXPECT_EQ(Exited(), 1);
  EXPECT_EQ(world.TriggerPairCount(), 1u);
}

TEST_F(PhysicsWorldTest, TriggerEventsInACrowdKeepTrackOfEveryOverlap) {
  // A crowd crossing a floor of trigger tiles and each other, the bodies passing one
  // another along x (so a pair of bodies is found from either side in turn): the
  // events of each step come in the order of the pairs, never enter a pair twice or
  // end one that did not begin, and add up to the overlaps a direct test finds. The
  // crowd is large enough for a step's pairs to be compared body by body.
  constexpr int kBodies = 48;
  constexpr float kRadius = 0.4f;
  for (int x = -6; x <= 6; ++x)
    for (int z = -3; z <= 3; ++z) Tile(static_cast<float>(x), static_cast<float>(z), /*trigger=*/true);
  std::vector<PhysicsBodyId> bodies;
  std::vector<ColliderId> triggers;
  for (int i = 0; i < kBodies; ++i) {
    bodies.push_back(world.CreateBody({BodyType::Kinematic, {0, 0, 0}}));
    triggers.push_back(world.AddCollider(
        bodies.back(), {ColliderShape::Capsule({0, 0.9f, 0}, kRadius, 2), true, kCharaLayer}));
  }
  const auto where = [](int i, int step) {
    const float t = static_cast<float>(step) * 0.03f + static_cast<float>(i);
    return Vector3(5.5f * std::sin(t * (i % 2 == 0 ? 1.0f : -1.3f)), 0, 2.5f * std::cos(t * 0.7f));
  };
  std::vector<std::pair<ColliderId, ColliderId>> tracked;
  const auto key = [](const TriggerEvent& e) { return std::make_pair(e.a, e.b); };
  size_t most = 0;
  for (int step = 0; step < 300; ++step) {
    for (int i = 0; i < kBodies; ++i) world.MovePosition(bodies[static_cast<size_t>(i)], where(i, step));
    world.Step(kStep);
    const auto events = world.TriggerEvents();
    for (size_t k = 0; k < events.size(); ++k) {
      if (k > 0) {
        ASSERT_LT(key(events[k - 1]), key(events[k])) << "step " << step;
      }
      const auto it = std::find(tracked.begin(), tracked.end(), key(events[k]));
      if (events[k].entered) {
        ASSERT_EQ(it, tracked.end()) << "entered twice, step " << step;
        tracked.push_back(key(events[k]));
      } else {
        ASSERT_NE(it, tracked.end()) << "ended without beginning, step " << step;
        tracked.erase(it);
      }
    }
    ASSERT_EQ(world.TriggerPairCount(), tracked.size());
    most = std::max(most, tracked.size());
    // Bodies against bodies, directly: clear overlaps are tracked, clear misses are not.
    for (int i = 0; i < kBodies; ++i)
      for (int j = i + 1; j < kBodies; ++j) {
        const Vector3 d =
            world.Position(bodies[static_cast<size_t>(i)]) - world.Position(bodies[static_cast<size_t>(j)]);
        const float gap = std::sqrt(d.x * d.x + d.z * d.z) - 2 * kRadius;
        if (std::fabs(gap) < 0.02f) continue;
        const ColliderId a = std::min(triggers[static_cast<size_t>(i)], triggers[static_cast<size_t>(j)]);
        const ColliderId b = std::max(triggers[static_cast<size_t>(i)], triggers[static_cast<size_t>(j)]);
        const bool found = std::find(tracked.begin(), tracked.end(), std::make_pair(a, b)) != tracked.end();
        ASSERT_EQ(found, gap < 0) << "bodies " << i << " and " << j << ", step " << step;
      }
  }
  EXPECT_GT(most, 200u) << "the crowd's pairs, enough to be compared body by body";
  for (size_t i = 0; i < bodies.size(); ++i)
    world.MovePosition(bodies[i], {100.0f + 10.0f * static_cast<float>(i), 0, 100});
  world.Step(kStep);
  EXPECT_EQ(static_cast<size_t>(Exited()), tracked.size()) << "every pair ends";
  EXPECT_EQ(world.TriggerPairCount(), 0u);
}

TEST_F(PhysicsWorldTest, RaysThroughACrowdWithAWideTriggerAndDoorsOnTheirLayer) {
  // The rays' list of moving fixtures keeps a wide one (a wave) apart and tries the
  // few static triggers of the layer without their tree: each must still be seen.
  for (int x = -10; x <= 10; ++x) Tile(static_cast<float>(x), 3, /*trigger=*/true);
  for (int i = 0; i < 20; ++i) Chara(-10.0f + static_cast<float>(i), 10, BodyType::Kinematic);
  const PhysicsBodyId wave = world.CreateBody({BodyType::Kinematic, {0, 0, -20}});
  world.AddCollider(wave, {ColliderShape::Sphere({0, 1, 0}, 8), true, kCharaLayer});
  world.Step(kStep);
  const LayerMask charas = LayerMask::Of(kCharaLayer);
  RayHit hit;
  ASSERT_TRUE(world.Raycast({3, 1, 5}, {0, 0, 1}, 10, charas, &hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << "the crowd's body at x = 3";
  ASSERT_TRUE(world.Raycast({0, 1, -5}, {0, 0, -1}, 10, charas, &hit));
  EXPECT_NEAR(hit.point.z, -12.0f, 1e-3f) << "the wide trigger's edge";
  EXPECT_FALSE(world.Raycast({0, 1, -5}, {0, 0, -1}, 10, charas, nullptr, QueryTriggers::Ignore));
  const PhysicsBodyId door = world.CreateBody({BodyType::Static, {20, 0, 0}});
  world.AddCollider(door, {ColliderShape::Box({0, 1, 0}, {1, 2, 1}), true, kCharaLayer});
  ASSERT_TRUE(world.Raycast({15, 1, 0}, {1, 0, 0}, 10, charas, &hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << "a static trigger on the layer";
  world.SetPose(wave, {20, 0, -20}, 0);
  EXPECT_FALSE(world.Raycast({0, 1, -5}, {0, 0, -1}, 10, charas)) << "moved without a step";
}

TEST_F(PhysicsWorldTest, OverlapSphereFillsTheBufferAndDropsTheRest) {
  for (int x = -3; x <= 3; ++x)
    for (int z = -3; z <= 3; ++z) Tile(static_cast<float>(x), static_cast<float>(z));
  std::array<ColliderId, 512> big{};
  // Tiles whose nearest point lies within 1.6 of the centre: the 3x3 block, the four at 1.5 straight
  // out and the eight at about 1.58 beside them; the corners at about 2.12 stay out.
  EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 1.6f, LayerMask::Of(kFloorLayer), big), 21);
  std::array<ColliderId, 4> small{};
  EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 1.6f, LayerMask::Of(kFloorLayer), small), 4);
  for (const ColliderId& id : small) EXPECT_TRUE(world.IsValid(id));
  EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 1.6f, LayerMask::Of(kWallLayer), big), 0);
  // Height counts: 2 units above the floor the same sphere reaches nothing.
  EXPECT_EQ(world.OverlapSphere({0, 2.0f, 0}, 1.6f, LayerMask::All(), big), 0);
  EXPECT_EQ(world.OverlapSphere({0, 0, 0}, NAN, LayerMask::All(), big), 0);
}

TEST_F(PhysicsWorldTest, RaySeesOnlyItsMaskAndRespectsHeight) {
  for (int x = -2; x <= 6; ++x) Tile(static_cast<float>(x), 0);
  ColliderId capsule;
  Chara(3, 0, BodyType::Dynamic, kCharaLayer, &capsule);
  const ColliderId wall = Wall(5, 0, 1, 4);
  RayHit hit;
  // Raised 1 unit above the floor, the ray meets the capsule and not the tiles under it.
  ASSERT_TRUE(world.Raycast({0, 1, 0}, {1, 0, 0}, 10, LayerMask::All(), &hit));
  EXPECT_EQ(hit.collider, capsule);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  // Masked to walls it goes through the character.
  ASSERT_TRUE(world.Raycast({0, 1, 0}, {1, 0, 0}, 10, LayerMask::Of(kWallLayer), &hit));
  EXPECT_EQ(hit.collider, wall);
  EXPECT_NEAR(hit.point.x, 4.5f, 1e-4f);
  // Too short, or passing over the capsule's top.
  EXPECT_FALSE(world.Raycast({0, 1, 0}, {1, 0, 0}, 2.4f, LayerMask::All()));
  EXPECT_FALSE(world.Raycast({0, 3.1f, 0}, {1, 0, 0}, 4, LayerMask::All()));
  // Straight down onto a tile, and from inside the capsule (which does not count).
  ASSERT_TRUE(world.Raycast({0, 1, 0}, {0, -1, 0}, 2, LayerMask::Of(kFloorLayer), &hit));
  EXPECT_NEAR(hit.distance, 1.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  EXPECT_FALSE(world.Raycast({3, 1, 0}, {0, 0, 1}, 3, LayerMask::Of(kCharaLayer)));
  EXPECT_FALSE(world.Raycast({0, 1, 0}, {0, 0, 0}, 10, LayerMask::All()));
}

TEST_F(PhysicsWorldTest, StaticTriggersAndSolidsAnswerTogetherAndAColliderMayChangeKind) {
  const ColliderShape box = ColliderShape::Box({0, -0.1f, 0}, {1, 0.2f, 1});
  const ColliderId trigger = Tile(0, 0, /*trigger=*/true);
  const ColliderId solid = Tile(2, 0);
  const LayerMask floor = LayerMask::Of(kFloorLayer);
  std::array<ColliderId, 8> found{};
  RayHit hit;
  auto firstHit = [&](QueryTriggers triggers) {
    return world.Raycast({-2, -0.1f, 0}, {1, 0, 0}, 10, floor, &hit, triggers) ? hit.collider : ColliderId{};
  };

  EXPECT_EQ(world.OverlapSphere({1, 0, 0}, 1.2f, floor, found), 2);
  EXPECT_EQ(world.OverlapSphere({1, 0, 0}, 1.2f, floor, found, QueryTriggers::Ignore), 1);
  EXPECT_EQ(found[0], solid);
  EXPECT_EQ(firstHit(QueryTriggers::Collide), trigger);
  EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
  EXPECT_EQ(firstHit(QueryTriggers::Ignore), solid);

  // Swapped kinds: the rays and spheres follow, and so does a moving trigger.
  world.SetShape(trigger, box, false);
  world.SetShape(solid, box, true);
  EXPECT_EQ(firstHit(QueryTriggers::Ignore), trigger);
  EXPECT_EQ(world.OverlapSphere({1, 0, 0}, 1.2f, floor, found, QueryTriggers::Ignore), 1);
  EXPECT_EQ(found[0], trigger);
  const PhysicsBodyId chara = world.CreateBody({BodyType::Kinematic, {2, 0, 0}});
  world.AddCollider(chara, {ColliderShape::Sphere({0, 0.3f, 0}, 0.4f), true, kCharaLayer});
  world.Step(kStep);
  EXPECT_EQ(world.TriggerPairCount(), 1u) << "the tile at x=2, now a trigger";
  world.SetShape(solid, box, false);
  world.Step(kStep);
  EXPECT_EQ(world.TriggerPairCount(), 1u) << "a moving trigger still meets a solid tile";
  world.RemoveCollider(solid);
  world.Step(kStep);
  EXPECT_EQ(world.TriggerPairCount(), 0u);
  EXPECT_EQ(firstHit(QueryTriggers::Collide), trigger);
}

TEST_F(PhysicsWorldTest, TurnedBodyCarriesItsBoxAround) {
  // A long box on a body turned by a quarter: its length now lies along x.
  const PhysicsBodyId body = world.CreateBody({BodyType::Static, {0, 0, 0}, Mathf::PI / 2});
  world.AddCollider(body, {ColliderShape::Box({0, 1, 2}, {1, 2, 1}), false, kWallLayer});
  RayHit hit;
  ASSERT_TRUE(world.Raycast({2, 1, -3}, {0, 0, 1}, 10, LayerMask::All(), &hit));  // the box sits at x = 2
  EXPECT_NEAR(hit.point.z, -0.5f, 1e-4f);
  EXPECT_FALSE(world.Raycast({0, 1, -3}, {0, 0, 1}, 10, LayerMask::All()));
}

TEST_F(PhysicsWorldTest, TurningAMovingBodyTurnsItsOffCentreShapes) {
  ColliderId capsule;
  const PhysicsBodyId round = Chara(0, -5, BodyType::Dynamic, kCharaLayer, &capsule);
  const PhysicsBodyId cart = world.CreateBody({BodyType::Kinematic, {0, 0, 0}});
  world.AddCollider(cart, {ColliderShape::Box({0, 1, 2}, {1, 2, 1}), false, kWallLayer});
  world.SetPose(round, {0, 0, -5}, 1.0f);  // only turned: nothing to tell Box2D, yet it reads back
  world.SetPose(cart, {0, 0, 0}, Mathf::PI / 2);
  world.Step(kStep);
  EXPECT_FLOAT_EQ(world.Yaw(round), 1.0f);
  ASSERT_TRUE(world.Raycast({2, 1, -3}, {0, 0, 1}, 10, LayerMask::Of(kWallLayer)));
  EXPECT_FALSE(world.Raycast({0, 1, -3}, {0, 0, 1}, 10, LayerMask::Of(kWallLayer)));
}

TEST_F(PhysicsWorldTest, RaysForTheLayersOfMovingBodiesAlsoMeetStaticCollidersPutOnThem) {
  // A ray for a layer only moving bodies hold skips the floor's tree; a static collider
  // that joins that layer (created there, moved onto it, or made static) must still count.
  for (int i = 0; i < 10; ++i) Tile(static_cast<float>(i), 0);
  const PhysicsBodyId chara = Chara(6, 0, BodyType::Kinematic);
  const LayerMask charas = LayerMask::Of(kCharaLayer);
  auto nearest = [&] {
    RayHit hit;
    return world.Raycast({0, 1, 0}, {1, 0, 0}, 20, charas, &hit) ? hit.point.x : -1.0f;
  };
  EXPECT_NEAR(nearest(), 5.5f, 1e-4f);
  const ColliderId barrier = Wall(3, 0, 0.2f, 4);
  EXPECT_NEAR(nearest(), 5.5f, 1e-4f) << "a wall on its own layer is not in the way";
  world.SetLayer(barrier, kCharaLayer);
  EXPECT_NEAR(nearest(), 2.9f, 1e-4f);
  world.SetLayer(barrier, kWallLayer);
  EXPECT_NEAR(nearest(), 5.5f, 1e-4f);
  const ColliderId near = Wall(2, 0, 0.2f, 4, kCharaLayer);
  EXPECT_NEAR(nearest(), 1.9f, 1e-4f);
  // Many of them (through the tree), then few again: each removal keeps the others found.
  std::vector<ColliderId> far;
  for (int i = 0; i < 20; ++i) far.push_back(Wall(10.0f + static_cast<float>(i), 5, 0.2f, 1, kCharaLayer));
  EXPECT_NEAR(nearest(), 1.9f, 1e-4f);
  world.RemoveCollider(near);
  EXPECT_NEAR(nearest(), 5.5f, 1e-4f);
  world.SetLayer(barrier, kCharaLayer);
  for (const ColliderId id : far) world.RemoveCollider(id);
  EXPECT_NEAR(nearest(), 2.9f, 1e-4f);
  world.SetLayer(barrier, kWallLayer);
  EXPECT_NEAR(nearest(), 5.5f, 1e-4f);

  PhysicsWorld other;
  const PhysicsBodyId body = other.CreateBody({BodyType::Kinematic, {4, 0, 0}});
  other.AddCollider(body, {ColliderShape::Box({0, 1.5f, 0}, {0.2f, 3, 4}), false, kCharaLayer});
  RayHit hit;
  ASSERT_TRUE(other.Raycast({0, 1, 0}, {1, 0, 0}, 20, charas, &hit));
  other.SetType(body, BodyType::Static);
  ASSERT_TRUE(other.Raycast({0, 1, 0}, {1, 0, 0}, 20, charas, &hit)) << "made static, still found";
  EXPECT_NEAR(hit.point.x, 3.9f, 1e-4f);
  other.DestroyBody(body);
  EXPECT_FALSE(other.Raycast({0, 1, 0}, {1, 0, 0}, 20, charas, &hit));
  world.DestroyBody(chara);
}

TEST_F(PhysicsWorldTest, RaysMeetMovingBodiesWhereTheyStandNowEvenAtTheirEdge) {
  // The ray turns colliders away by their broad-phase box before their shape: a body
  // moved without a step, a grazing ray and a slanted one must still be seen.
  ColliderId capsule;
  const PhysicsBodyId chara = Chara(3, 0, BodyType::Kinematic, kCharaLayer, &capsule);
  const LayerMask charas = LayerMask::Of(kCharaLayer);
  world.Step(kStep);
  world.SetPose(chara, {3, 0, 4}, 0.0f);
  RayHit hit;
  EXPECT_FALSE(world.Raycast({0, 1, 0}, {1, 0, 0}, 10, charas)) << "where it stood";
  ASSERT_TRUE(world.Raycast({0, 1, 4}, {1, 0, 0}, 10, charas, &hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  EXPECT_TRUE(world.Raycast({0, 1, 4.499f}, {1, 0, 0}, 10, charas));
  EXPECT_FALSE(world.Raycast({0, 1, 4.501f}, {1, 0, 0}, 10, charas));
  ASSERT_TRUE(world.Raycast({0, 1, 0}, {3, 0, 4}, 10, charas, &hit));
  EXPECT_EQ(hit.collider, capsule);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_FALSE(world.Raycast({0, 1, 0}, {3, 0, 4}, 4.49f, charas)) << "just short of it";
}

TEST(ColliderShapeTest, NoSphereReachesAShapeFromBeyondItsFlatReach) {
  // What a wave relies on to pass tiles over: a sphere that reaches the shape has its
  // centre within the shape's flat reach plus its radius, on the plane.
  const std::array<PlacedShape, 4> shapes = {
      Place(ColliderShape::Box({0, -0.1f, 0}, {1, 0.2f, 1}), {2, 0, 3}, 0.0f),
      Place(ColliderShape::Box({0, 0.5f, 0}, {2, 1, 0.5f}), {-1, 0, 1}, 0.7f),
      Place(ColliderShape::Capsule({0, 1, 0}, 0.5f, 2), {0, 0, 0}, 0.0f),
      Place(ColliderShape::Sphere({0, 0.3f, 0}, 0.4f), {1, 0, -2}, 0.0f),
  };
  for (size_t k = 0; k < shapes.size(); ++k) {
    const PlacedShape& shape = shapes[k];
    const float reach = FlatReach(shape);
    for (int a = 0; a < 72; ++a) {
      const float angle = static_cast<float>(a) * Mathf::PI / 36.0f;
      for (const float radius : {0.1f, 1.0f, 3.0f}) {
        // Centres a hair beyond reach + radius, at the shape's mid-height and on the floor.
        const float r = reach + radius + 1e-3f;
        for (const float y : {shape.center.y, 0.0f}) {
          const Vector3 c{shape.center.x + r * std::cos(angle), y, shape.center.z + r * std::sin(angle)};
          EXPECT_FALSE(OverlapsSphere(shape, c, radius)) << k << " " << a << " " << radius;
        }
      }
    }
    // The bound is tight: a round shape's side, an unturned box's corner.
    if (shape.type != ColliderType::Box || shape.yaw == 0.0f) {
      const float r = reach + 0.5f - 1e-3f;
      const float angle =
          shape.type == ColliderType::Box ? std::atan2(shape.halfExtents.z, shape.halfExtents.x) : 0.0f;
      const Vector3 c{shape.center.x + r * std::cos(angle), shape.center.y,
                      shape.center.z + r * std::sin(angle)};
      EXPECT_TRUE(OverlapsSphere(shape, c, 0.5f)) << k;
    }
  }
}

// A removed static collider leaves its fixture behind until its bucket is rebuilt, which
// happens once the removed ones outnumber the rest. Neither kind of leftover may show up
// anywhere, slots taken again must not be mistaken for them, and the survivors must keep
// their place and their pairs through the rebuild.
TEST_F(PhysicsWorldTest, RemovedTilesStayGoneAndSurvivorsStayThroughABucketRebuild) {
  std::vector<ColliderId> live;
  for (int x = 0; x < 200; ++x) live.push_back(Tile(static_cast<float>(x), 0, /*trigger=*/true));
  // Standing on tile 150, the character's trigger reaches tiles 149 to 151.
  const PhysicsBodyId chara = world.CreateBody({BodyType::Kinematic, {150, 0, 0}});
  world.AddCollider(chara, {ColliderShape::Sphere({0, 0.3f, 0}, 0.6f), true, kCharaLayer});
  world.Step(kStep);
  ASSERT_EQ(world.TriggerPairCount(), 3u);

  auto remove = [&](int fromX, int toX) {
    std::erase_if(live, [&](const ColliderId& id) {
      const float x = world.Placed(id).center.x;
      if (x < static_cast<float>(fromX) || x > static_cast<float>(toX)) return false;
      world.RemoveCollider(id);
      return true;
    });
  };
  auto expectOnly = [&](std::vector<ColliderId> expected, const char* when) {
    SCOPED_TRACE(when);
    std::vector<ColliderId> found(512);
    found.resize(
        static_cast<size_t>(world.OverlapSphere({100, 0, 10}, 120, LayerMask::Of(kFloorLayer), found)));
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    for (float x = 0; x < 200; x += 1) {
      RayHit hit;
      const bool met = world.Raycast({x, 1, 0}, {0, -1, 0}, 2, LayerMask::Of(kFloorLayer), &hit);
      const auto there = std::find_if(expected.begin(), expected.end(), [&](const ColliderId& id) {
        return world.Placed(id).center.x == x && world.Placed(id).center.z == 0;
      });
      ASSERT_EQ(met, there != expected.end()) << "ray down at x = " << x;
      if (met) {
        EXPECT_EQ(hit.collider, *there);
      }
    }
  };

  // 51 removed, among them tile 151 under the character: too few for a rebuild.
  remove(0, 49);
  remove(151, 151);
  world.Step(kStep);
  ASSERT_EQ(world.TriggerEvents().size(), 1u);
  EXPECT_FALSE(world.TriggerEvents()[0].entered);
  expectOnly(live, "left behind");
  // Removed past the survivors' count: the bucket is rebuilt; the two tiles under the
  // character survive it without a word.
  remove(50, 130);
  world.Step(kStep);
  EXPECT_TRUE(world.TriggerEvents().empty());
  EXPECT_EQ(world.TriggerPairCount(), 2u);
  expectOnly(live, "rebuilt");
  // New tiles take the freed slots; they count where they are, the old ones nowhere.
  std::vector<ColliderId> added;
  for (int x = 0; x < 20; ++x) added.push_back(Tile(static_cast<float>(x), 10, true));
  world.MovePosition(chara, {5, 0, 10});
  world.Step(kStep);
  EXPECT_EQ(world.TriggerPairCount(), 3u);
  live.insert(live.end(), added.begin(), added.end());
  expectOnly(live, "slots taken again");
}

TEST_F(PhysicsWorldTest, RemovedWallStopsNobodyAndSurvivingWallStillStopsAfterARebuild) {
  const ColliderId doomed = Wall(3, 0, 1, 2);
  Wall(3, 5, 1, 2);
  std::vector<ColliderId> tiles;
  for (int x = 0; x < 100; ++x) tiles.push_back(Tile(static_cast<float>(x), 20));
  const PhysicsBodyId pusher = Chara(-3, 0);
  const PhysicsBodyId walker = Chara(-3, 5);
  auto push = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      world.SetVelocity(pusher, {4, 0, 0});
      world.SetVelocity(walker, {4, 0, 0});
      world.Step(kStep);
    }
  };
  push(100);
  ASSERT_NEAR(world.Position(pusher).x, 2.0f, 0.05f);
  world.RemoveCollider(doomed);  // while pressed against it: left behind, not yet rebuilt
  push(25);
  EXPECT_NEAR(world.Position(pusher).x, 4.0f, 0.05f);
  for (const ColliderId& tile : tiles) world.RemoveCollider(tile);  // rebuilds the bucket
  push(25);
  EXPECT_NEAR(world.Position(pusher).x, 6.0f, 0.05f);
  EXPECT_NEAR(world.Position(walker).x, 2.0f, 0.05f);
}

}  // namespace
}  // namespace engine
