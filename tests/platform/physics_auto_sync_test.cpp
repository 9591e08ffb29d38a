// The automatic transform syncing switch: off, queries see the poses of the last
// step; on, a moved transform reaches the world before each query.

#include <gtest/gtest.h>

#include <array>

#include "platform/log/log.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace engine {
namespace {

class PhysicsAutoSyncTest : public ::testing::Test {
 protected:
  PhysicsAutoSyncTest() {
    GameObject& go = scene.CreateGameObject("Wall");
    go.AddComponent<BoxCollider>().SetSize({1, 2, 1});
    wall = &go.GetTransform();
  }

  /// Where a ray along +x first meets the wall, -1 for nowhere.
  float RayHitX() {
    RaycastHit hit;
    return Physics::Raycast(scene, {-3, 0, 0}, {1, 0, 0}, 20, LayerMask::All(), &hit) ? hit.point.x : -1.0f;
  }
  int SphereHits(const Vector3& at) {
    std::array<Collider*, 4> found{};
    return Physics::OverlapSphereNonAlloc(scene, at, 0.2f, found, LayerMask::All());
  }

  Scene scene;
  Transform* wall = nullptr;
};

TEST_F(PhysicsAutoSyncTest, OffByDefaultQueriesSeeTheLastStep) {
  EXPECT_FALSE(PhysicsSystem::Of(scene).AutoSyncTransforms());
  wall->SetPosition({5, 0, 0});
  EXPECT_NEAR(RayHitX(), -0.5f, 1e-4f);
  EXPECT_EQ(SphereHits({5, 0, 0}), 0);
  scene.RunFrame(0.02);
  EXPECT_NEAR(RayHitX(), 4.5f, 1e-4f);
  EXPECT_EQ(SphereHits({5, 0, 0}), 1);
}

TEST_F(PhysicsAutoSyncTest, OnAMovedTransformReachesTheNextQuery) {
  PhysicsSystem::Of(scene).SetAutoSyncTransforms(true);
  wall->SetPosition({5, 0, 0});
  EXPECT_NEAR(RayHitX(), 4.5f, 1e-4f);
  wall->SetPosition({2, 0, 0});
  EXPECT_EQ(SphereHits({2, 0, 0}), 1);
}

TEST_F(PhysicsAutoSyncTest, SyncTransformsHandsChangesOverWhenAsked) {
  wall->SetPosition({5, 0, 0});
  PhysicsSystem::Of(scene).SyncTransforms();
  EXPECT_NEAR(RayHitX(), 4.5f, 1e-4f);
}

TEST_F(PhysicsAutoSyncTest, AShapeBrokenByItsTransformKeepsTheOldOneAndSaysSoOnce) {
  // A moved transform (Sync) and a changed size (ShapeChanged) go the same way: the
  // world refuses a broken shape, the last good one stays, and a good one comes back.
  PhysicsSystem::Of(scene).SetAutoSyncTransforms(true);
  const std::string refused = "Physics: a collider needs a finite centre and sizes above zero";
  LogCapture log;
  wall->SetLocalScale({0, 1, 1});
  EXPECT_NEAR(RayHitX(), -0.5f, 1e-4f) << "the old shape stays";
  wall->SetPosition({0, 0.1f, 0});
  EXPECT_NEAR(RayHitX(), -0.5f, 1e-4f);
  EXPECT_EQ(log.Count(LogLevel::Error, refused), 1u);
  wall->GetGameObject().GetComponent<BoxCollider>()->SetSize({0, 2, 1});
  EXPECT_EQ(log.Count(LogLevel::Error, refused), 2u) << "a size set on purpose is always reported";
  wall->SetLocalScale({1, 1, 1});
  wall->GetGameObject().GetComponent<BoxCollider>()->SetSize({2, 2, 1});
  EXPECT_NEAR(RayHitX(), -1.0f, 1e-4f) << "a good shape again";
}

}  // namespace
}  // namespace engine
