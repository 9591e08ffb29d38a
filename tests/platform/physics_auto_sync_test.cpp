// The automatic transform syncing switch: off, queries see the poses of the last
// step; on, a moved transform reaches the world before each query.

#include <gtest/gtest.h>

#include <array>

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

}  // namespace
}  // namespace engine
