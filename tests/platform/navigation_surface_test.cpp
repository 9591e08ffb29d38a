// NavMeshSurface on a section built as a scene hierarchy: what is baked, the door
// hidden for the bake, instances sharing one bake, surfaces leaving with their sections.

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace engine {
namespace {

constexpr int kFloorLayer = 8;
constexpr int kWallLayer = 9;
constexpr int kCharaLayer = 12;

BoxCollider& AddBox(Scene& scene, Transform& parent, const char* name, const Vector3& at, const Vector3& size,
                    int layer) {
  GameObject& go = scene.CreateChild(name, parent);
  go.GetTransform().SetLocalPosition(at);
  go.SetLayer(layer);
  BoxCollider& box = go.AddComponent<BoxCollider>();
  box.SetSize(size);
  return box;
}

/// A 12 x 6 section of tiles (x in [-6, 6], z in [-3, 3]) cut by a wall along x = 0
/// with a two-unit door gap at z in [0, 2]; the door's own blocker sits in the gap.
GameObject& SectionTemplate(Scene& scene) {
  GameObject& root = scene.CreateTemplate("Section");
  Transform& t = root.GetTransform();
  for (int x = -6; x < 6; ++x)
    for (int z = -3; z < 3; ++z)
      AddBox(scene, t, "Tile", {x + 0.5f, -0.1f, z + 0.5f}, {1, 0.2f, 1}, kFloorLayer);
  AddBox(scene, t, "WallLow", {0, 1.5f, -1.5f}, {1, 3, 3}, kWallLayer);
  AddBox(scene, t, "WallHigh", {0, 1.5f, 2.5f}, {1, 3, 1}, kWallLayer);
  AddBox(scene, t, "Door", {0, 1.5f, 1}, {1, 3, 2}, kWallLayer);
  AddBox(scene, t, "DoorTrigger", {0, 1, 1}, {1, 2, 2}, kFloorLayer).SetTrigger(true);
  AddBox(scene, t, "Crate", {-3, 1, 0}, {2, 2, 2}, kCharaLayer);  // not on the baked layers
  return root;
}

class NavigationSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override { NavMeshCache::Shared().Clear(); }

  /// As a section's set-up does it: the door hidden, a synchronous bake, the door back.
  NavMeshSurface& Bake(GameObject& section, bool hideDoor = true) {
    GameObject& door = section.GetTransform().Find("Door")->GetGameObject();
    if (hideDoor) door.SetActive(false);
    NavMeshSurface& surface = section.AddComponent<NavMeshSurface>();
    surface.SetLayerMask(LayerMask::Of(kFloorLayer) | LayerMask::Of(kWallLayer));
    EXPECT_TRUE(surface.BuildNavMesh());
    door.SetActive(true);
    return surface;
  }

  Scene scene;
  NavMeshPath path;
};

TEST_F(NavigationSurfaceTest, BakedSectionLeadsThroughTheDoorGapAroundTheCrateLayer) {
  GameObject& section = scene.Instantiate(SectionTemplate(scene));
  Bake(section);
  ASSERT_TRUE(NavMesh::CalculatePath(scene, {-4, 0, -2}, {4, 0, -2}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
  ASSERT_GE(path.Corners().size(), 4u);
  for (size_t i = 1; i + 1 < path.Corners().size(); ++i) EXPECT_NEAR(path.Corners()[i].z, 0.5f, 0.3f);
  // The crate is on a layer outside the mask, so its place is walkable.
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition(scene, {-3, 0, 0}, 0.3f, NavMesh::AllAreas, hit));
  // Inside a wall there is no mesh at all, and the nearest point is beside the wall.
  EXPECT_FALSE(NavMesh::SamplePosition(scene, {0, 0, -1.5f}, 0.3f, NavMesh::AllAreas, hit));
  ASSERT_TRUE(NavMesh::SamplePosition(scene, {0, 0, -1.5f}, 25, NavMesh::AllAreas, hit));
  EXPECT_NEAR(hit.distance, 1.0f, 0.15f);
}

TEST_F(NavigationSurfaceTest, DoorLeftInTheBakeCutsTheSectionInTwo) {
  GameObject& section = scene.Instantiate(SectionTemplate(scene));
  Bake(section, /*hideDoor=*/false);
  ASSERT_TRUE(NavMesh::CalculatePath(scene, {-4, 0, -2}, {4, 0, -2}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.Status(), NavMeshPathStatus::PathPartial);
  EXPECT_LT(path.Corners().back().x, 0.0f);
}

TEST_F(NavigationSurfaceTest, InstancesOfOneTemplateShareOneBakeFollowTheirRootAndLeaveWithIt) {
  GameObject& tpl = SectionTemplate(scene);
  NavMeshCache::Shared().Clear();  // the shared cache outlives each test
  const size_t hitsBefore = NavMeshCache::Shared().Hits();
  GameObject& first = scene.Instantiate(tpl);
  const NavMeshSurface& a = Bake(first);
  GameObject& second = scene.Instantiate(tpl);
  second.GetTransform().SetPosition({0, 0, 20});
  const NavMeshSurface& b = Bake(second);
  EXPECT_EQ(a.Mesh(), b.Mesh());
  EXPECT_EQ(NavMeshCache::Shared().Hits() - hitsBefore, 1u);
  NavigationWorld& world = NavigationSystem::Of(scene).World();
  EXPECT_EQ(world.SurfaceCount(), 2u);

  // Placed at z = 20 after its bake, like a section moved into place: the mesh follows.
  ASSERT_TRUE(NavMesh::CalculatePath(scene, {-4, 0, 18}, {4, 0, 18}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
  second.GetTransform().SetPosition({30, 0, 0});
  ASSERT_TRUE(NavMesh::CalculatePath(scene, {26, 0, -2}, {34, 0, -2}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
  EXPECT_FALSE(NavMesh::CalculatePath(scene, {-4, 0, 18}, {4, 0, 18}, NavMesh::AllAreas, path));

  scene.Destroy(second);
  scene.RunFrame(0.02);
  EXPECT_EQ(world.SurfaceCount(), 1u);
  EXPECT_FALSE(NavMesh::CalculatePath(scene, {26, 0, -2}, {34, 0, -2}, NavMesh::AllAreas, path));
  first.SetActive(false);
  EXPECT_EQ(world.SurfaceCount(), 0u);
  first.SetActive(true);
  EXPECT_TRUE(NavMesh::CalculatePath(scene, {-4, 0, -2}, {4, 0, -2}, NavMesh::AllAreas, path));
}

TEST_F(NavigationSurfaceTest, NothingToWalkOnIsAnErrorNamingTheSurface) {
  GameObject& empty = scene.CreateGameObject("EmptySection");
  LogCapture log;
  NavMeshSurface& surface = empty.AddComponent<NavMeshSurface>();
  EXPECT_FALSE(surface.BuildNavMesh());
  EXPECT_FALSE(surface.HasMesh());
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(log.Entries()[0].context, "EmptySection");
  EXPECT_FALSE(NavMesh::CalculatePath(scene, {0, 0, 0}, {1, 0, 0}, NavMesh::AllAreas, path));
}

}  // namespace
}  // namespace engine
