// Baking from boxes and querying paths and nearest points, without a scene.

#include "platform/navigation/navigation_world.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/navigation/nav_mesh_builder.h"

namespace engine {
namespace {

NavBox Floor(float x0, float z0, float x1, float z1) {
  return {{(x0 + x1) / 2, -0.1f, (z0 + z1) / 2}, {(x1 - x0) / 2, 0.1f, (z1 - z0) / 2}, 0, true};
}
NavBox Wall(float x0, float z0, float x1, float z1) {
  return {{(x0 + x1) / 2, 1.5f, (z0 + z1) / 2}, {(x1 - x0) / 2, 1.5f, (z1 - z0) / 2}, 0, false};
}

/// A 20 x 10 floor split by a wall along x = 0 with a two-unit gap at z in [2, 4], a
/// 3 x 3 pillar, and a walled room in the far corner that nothing leads into. The mesh
/// sits a cell height (0.1) above the floor, a radius (0.5) from walls and a cell more
/// (0.75) from the floor's outer edges.
NavBakeInput Section() {
  NavBakeInput in;
  in.boxes.push_back(Floor(-10, -5, 10, 5));
  in.boxes.push_back(Wall(-0.5f, -5, 0.5f, 2));
  in.boxes.push_back(Wall(-0.5f, 4, 0.5f, 5));
  in.boxes.push_back(Wall(-8, 2, -5, 5));  // the pillar
  // The room: x in [6, 10], z in [-5, -1], walls one unit thick.
  in.boxes.push_back(Wall(5, -5, 6, -1));
  in.boxes.push_back(Wall(5, -1, 10, 0));
  return in;
}

float Length(std::span<const Vector3> corners) {
  float total = 0;
  for (size_t i = 1; i < corners.size(); ++i) total += Vector3::Distance(corners[i - 1], corners[i]);
  return total;
}

class NavigationWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    mesh = BuildNavMesh(Section(), settings, &error);
    ASSERT_NE(mesh, nullptr) << error;
    surface = world.AddSurface(mesh, {0, 0, 0}, 0);
  }
  NavBuildSettings settings;
  std::shared_ptr<const NavMeshData> mesh;
  NavigationWorld world;
  NavSurfaceId surface;
  NavMeshPath path;
};

TEST_F(NavigationWorldTest, PathGoesAroundTheWallThroughTheGap) {
  const Vector3 from{-5, 0, -3};
  const Vector3 to{3, 0, -3};
  ASSERT_TRUE(world.CalculatePath(from, to, kAllNavAreas, path));
  EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
  const auto corners = path.Corners();
  ASSERT_GE(corners.size(), 4u) << "start, the two ends of the gap, the end";
  EXPECT_NEAR(Vector3::Distance(corners.front(), from), 0.0f, 0.15f);
  EXPECT_NEAR(Vector3::Distance(corners.back(), to), 0.0f, 0.15f);
  for (const Vector3& c : corners) {
    EXPECT_NEAR(c.y, 0.0f, 0.15f);
    // No corner inside the wall once the agent's radius is kept clear of it.
    const bool inWall = std::fabs(c.x) < 0.5f + 0.45f && (c.z < 2.0f + 0.45f || c.z > 4.0f - 0.45f);
    EXPECT_FALSE(inWall) << "corner at " << c.x << ", " << c.z;
  }
  // The turns hug the lower end of the gap (z = 2 plus the agent radius).
  for (size_t i = 1; i + 1 < corners.size(); ++i) EXPECT_NEAR(corners[i].z, 2.5f, 0.3f);
  // About as short as going round the wall's end can be.
  const float shortest = Vector3::Distance(from, {-1, 0, 2.5f}) + 2 + Vector3::Distance({1, 0, 2.5f}, to);
  EXPECT_LT(Length(corners), shortest + 0.5f);
}

TEST_F(NavigationWorldTest, TargetCutOffGivesPartialPathAndOffMeshEndsAreInvalid) {
  ASSERT_TRUE(world.CalculatePath({-5, 0, -3}, {8, 0, -3}, kAllNavAreas, path));  // inside the closed room
  EXPECT_EQ(path.Status(), NavMeshPathStatus::PathPartial);
  ASSERT_FALSE(path.Corners().empty());
  const Vector3 last = path.Corners().back();
  EXPECT_FALSE(last.x > 5.5f && last.z < -0.5f) << "the path must not end inside the room";

  EXPECT_FALSE(world.CalculatePath({-5, 0, -3}, {-6.5f, 0, 3.5f}, kAllNavAreas, path));  // inside the pillar
  EXPECT_EQ(path.Status(), NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.Corners().empty());
  EXPECT_FALSE(world.CalculatePath({-50, 0, 0}, {3, 0, -3}, kAllNavAreas, path));  // start far off
  EXPECT_FALSE(world.CalculatePath({-5, 0, -3}, {3, 0, -3}, 0, path)) << "no area allowed";
  EXPECT_FALSE(world.CalculatePath({NAN, 0, 0}, {3, 0, -3}, kAllNavAreas, path));
}

TEST_F(NavigationWorldTest, NearestPointIsFoundWithinTheRadiusAndNotBeyondIt) {
  // The floor ends at x = -10 and the mesh at -9.25: a point 3 units out is 3.75 from it.
  NavMeshHit hit;
  EXPECT_FALSE(world.SamplePosition({-13, 0, -2}, 3.5f, kAllNavAreas, hit));
  EXPECT_FALSE(hit.hit);
  ASSERT_TRUE(world.SamplePosition({-13, 0, -2}, 4.0f, kAllNavAreas, hit));
  EXPECT_NEAR(hit.position.x, -9.25f, 0.05f);
  EXPECT_NEAR(hit.position.z, -2.0f, 0.05f);
  EXPECT_NEAR(hit.distance, 3.75f, 0.05f);
  // On the mesh the point itself is the answer.
  ASSERT_TRUE(world.SamplePosition({-3, 0, 1}, 0.5f, kAllNavAreas, hit));
  EXPECT_NEAR(Vector3::Distance(hit.position, {-3, 0, 1}), 0.0f, 0.15f);
  // Inside the pillar the nearest point is on the floor beside it (2 away), not on its top.
  ASSERT_TRUE(world.SamplePosition({-6.5f, 0, 3.5f}, 25.0f, kAllNavAreas, hit));
  EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
  EXPECT_NEAR(hit.distance, 2.0f, 0.15f);
}

TEST_F(NavigationWorldTest, SurfacesFollowTheirPoseAndGoAway) {
  // A second instance of the same mesh, a hundred units on and turned a quarter:
  // its wall now runs along z = 0 with the gap at x in [2, 4] (turned +z -> +x).
  const NavSurfaceId second = world.AddSurface(mesh, {100, 0, 0}, Mathf::PI / 2);
  ASSERT_TRUE(world.CalculatePath({97, 0, -5}, {97, 0, 3}, kAllNavAreas, path));
  EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
  for (size_t i = 1; i + 1 < path.Corners().size(); ++i) EXPECT_NEAR(path.Corners()[i].x, 102.5f, 0.3f);
  world.RemoveSurface(second);
  EXPECT_FALSE(world.IsValid(second));
  EXPECT_FALSE(world.CalculatePath({97, 0, -5}, {97, 0, 3}, kAllNavAreas, path));
  EXPECT_TRUE(world.CalculatePath({-5, 0, -3}, {3, 0, -3}, kAllNavAreas, path)) << "the first stays";
  EXPECT_EQ(world.SurfaceCount(), 1u);
}

TEST(NavMeshBuilderTest, CacheHandsOutOneBakePerDistinctInputAndBadInputIsRefused) {
  NavMeshCache cache;
  const NavBuildSettings settings;
  const auto a = cache.GetOrBuild(Section(), settings);
  const auto b = cache.GetOrBuild(Section(), settings);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(cache.Hits(), 1u);
  NavBakeInput moved = Section();
  moved.boxes[1].center.x += 1;
  EXPECT_NE(cache.GetOrBuild(moved, settings), a);
  EXPECT_EQ(cache.Size(), 2u);

  std::string error;
  NavBakeInput walls;
  walls.boxes.push_back(Wall(0, 0, 1, 1));
  EXPECT_EQ(BuildNavMesh(walls, settings, &error), nullptr);
  EXPECT_EQ(error, "navigation bake: there is no floor to walk on");
  NavBakeInput broken = Section();
  broken.boxes[0].halfExtents.x = NAN;
  EXPECT_EQ(BuildNavMesh(broken, settings, &error), nullptr);
  EXPECT_NE(error.find("finite"), std::string::npos);
  NavBakeInput huge;
  huge.boxes.push_back(Floor(-1e6f, -1, 1e6f, 1));
  EXPECT_EQ(BuildNavMesh(huge, settings, &error), nullptr);
  EXPECT_NE(error.find("too large"), std::string::npos);
}

}  // namespace
}  // namespace engine
