// A floor's top is drawn only where nothing rests on it: the cut leaves exactly the
// uncovered part, in few pieces, and the floor comes back under a tile away from its place.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/frame_gather.h"
#include "platform/render/primitive_geometry.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace engine {
namespace {

using Rect = FrameGather::Rect;

bool Inside(const Rect& r, float u, float v) {
  return u > r.u0 && u < r.u1 && v > r.v0 && v < r.v1;
}

/// Rects of a grid of `columns` x `rows` tiles of `size`, `pitch` apart, from (u0, v0).
std::vector<Rect> Grid(int columns, int rows, float u0, float v0, float size, float pitch) {
  std::vector<Rect> tiles;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const float u = u0 + static_cast<float>(c) * pitch, v = v0 + static_cast<float>(r) * pitch;
      tiles.push_back({u, v, u + size, v + size});
    }
  return tiles;
}

TEST(CoveredTopsTest, TheCutLeavesExactlyWhatIsUncoveredInFewPieces) {
  struct Case {
    std::string name;
    Rect top;
    std::vector<Rect> covered;
    size_t pieces;  ///< at most
  };
  const std::vector<Case> cases = {
      {"nothing on it", {-2, -2, 2, 2}, {}, 1},
      {"covered whole", {-2, -2, 2, 2}, {{-2, -2, 2, 2}}, 0},
      {"one tile in the middle", {-2, -2, 2, 2}, {{-0.5f, -0.5f, 0.5f, 0.5f}}, 4},
      {"a tile over the edge", {-2, -2, 2, 2}, {{1.5f, 1.5f, 3.0f, 3.0f}}, 2},
      {"overlapping tiles", {-2, -2, 2, 2}, {{-1, -1, 0.5f, 0.5f}, {0, 0, 1, 1}}, 6},
      // A 4 x 3 grid with gaps all round: its five column gaps and four row gaps.
      {"a grid", {0, 0, 4, 3}, Grid(4, 3, 0.04f, 0.04f, 0.92f, 1.0f), 9},
      // A 16 x 14 zone floor with the tiles flush with its edges: only the gaps between.
      {"a zone", {-8, 0, 8, 14}, Grid(16, 14, -7.96f, 0.04f, 0.92f, 1.0f), 32},
  };
  std::vector<Rect> out;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameGather::CutAway(c.top, c.covered, out);
    EXPECT_LE(out.size(), c.pieces);
    // Every point of the top is either covered or drawn, never both, and nothing is drawn off it.
    for (const Rect& r : out) {
      EXPECT_GE(r.u0, c.top.u0);
      EXPECT_LE(r.u1, c.top.u1);
      EXPECT_GE(r.v0, c.top.v0);
      EXPECT_LE(r.v1, c.top.v1);
    }
    constexpr int kSteps = 173;  // not a divisor of the grid's pitch: points fall everywhere
    for (int i = 0; i < kSteps; ++i)
      for (int j = 0; j < kSteps; ++j) {
        const float u = c.top.u0 + (c.top.u1 - c.top.u0) * (static_cast<float>(i) + 0.3719f) / kSteps;
        const float v = c.top.v0 + (c.top.v1 - c.top.v0) * (static_cast<float>(j) + 0.6133f) / kSteps;
        bool covered = false, drawn = false;
        for (const Rect& r : c.covered) covered = covered || Inside(r, u, v);
        for (const Rect& r : out) drawn = drawn || Inside(r, u, v);
        ASSERT_NE(covered, drawn) << "at " << u << ", " << v;
      }
  }
}

/// Area of a unit quad instance: its x and z columns' lengths multiplied.
float QuadArea(const RenderInstance& quad) {
  const float* m = quad.model;
  return std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]) *
         std::sqrt(m[8] * m[8] + m[9] * m[9] + m[10] * m[10]);
}

class CoveredFloorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& eye = scene.CreateGameObject("Camera");
    eye.GetTransform().SetPosition({0.0f, 8.0f, -6.0f});
    eye.GetTransform().LookAt({0.0f, 0.0f, 2.0f});
    camera = &eye.AddComponent<Camera>();
    // A floor 8 x 6 with its top at 0, turned a quarter about the vertical (the cut
    // works in the floor's own directions), and a 4 x 3 grid of tiles lying on it.
    GameObject& base = scene.CreateGameObject("Floor");
    base.GetTransform().SetPosition({0.0f, -0.1f, 2.0f});
    base.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    base.GetTransform().SetLocalScale({6.0f, 0.2f, 8.0f});
    floor = &base.AddComponent<MeshRenderer>(PrimitiveMesh::Box);
    floor->SetMaterialColor(Color(0.3f, 0.3f, 0.35f));
    for (int i = 0; i < 12; ++i) {
      GameObject& tile = scene.CreateGameObject("Tile");
      tile.GetTransform().SetPosition(
          {-2.5f + 2.0f * static_cast<float>(i % 4), 0.1f, 2.0f * static_cast<float>(i / 4)});
      tile.GetTransform().SetLocalScale({0.92f, 0.2f, 0.92f});
      tiles.push_back(&tile.AddComponent<MeshRenderer>(PrimitiveMesh::Box));
    }
    // Not lying on it: a tile floating above, and a box standing beside it.
    GameObject& above = scene.CreateGameObject("Above");
    above.GetTransform().SetPosition({0.0f, 0.6f, 2.0f});
    above.GetTransform().SetLocalScale({0.92f, 0.2f, 0.92f});
    above.AddComponent<MeshRenderer>(PrimitiveMesh::Box);
    GameObject& beside = scene.CreateGameObject("Beside");
    beside.GetTransform().SetPosition({5.0f, 0.1f, 2.0f});
    beside.GetTransform().SetLocalScale({0.92f, 0.2f, 0.92f});
    beside.AddComponent<MeshRenderer>(PrimitiveMesh::Box);
  }

  void Gather() {
    const Matrix4x4 viewProjection = camera->ProjectionMatrix(0.5625f) * camera->WorldToCameraMatrix();
    gather.Gather(scene, *camera, viewProjection, style, out);
  }

  const RenderInstance& FloorInstance() const { return out.kept[0][0]; }
  const std::vector<RenderInstance>& Patches() const { return out.floorPatches; }

  Scene scene;
  Camera* camera = nullptr;
  MeshRenderer* floor = nullptr;
  std::vector<MeshRenderer*> tiles;
  RenderStyle style;
  FrameGather gather;
  FrameGather::Output out;
};

TEST_F(CoveredFloorTest, TheFloorIsDrawnOnlyBetweenWhatLiesOnItAndComesBackUnderATileAway) {
  Gather();
  const float tileArea = 0.92f * 0.92f;
  ASSERT_FALSE(out.kept[0].empty());
  EXPECT_EQ(static_cast<uint32_t>(FloorInstance().params[kHideFacesParam]), BoxFaceBit(BoxFace::Top));
  // Each point of the floor's top is under a tile or drawn, never both nor neither.
  const auto inQuad = [](const RenderInstance& q, float x, float z) {
    const float* m = q.model;
    const float dx = x - m[12], dz = z - m[14];
    return std::fabs(dx * m[0] + dz * m[2]) < 0.5f * (m[0] * m[0] + m[2] * m[2]) &&
           std::fabs(dx * m[8] + dz * m[10]) < 0.5f * (m[8] * m[8] + m[10] * m[10]);
  };
  for (float x = -3.9871f; x < 4.0f; x += 0.0731f)
    for (float z = -0.9917f; z < 5.0f; z += 0.0693f) {
      bool covered = false, drawn = false;
      for (const MeshRenderer* t : tiles)
        covered = covered || (std::fabs(x - t->GetTransform().Position().x) < 0.46f &&
                              std::fabs(z - t->GetTransform().Position().z) < 0.46f);
      for (const RenderInstance& piece : out.kept[static_cast<size_t>(PrimitiveMesh::Quad)])
        drawn = drawn || inQuad(piece, x, z);
      ASSERT_NE(covered, drawn) << "at " << x << ", " << z;
    }
  EXPECT_LE(out.kept[static_cast<size_t>(PrimitiveMesh::Quad)].size(), 9u) << "the gaps as strips";
  for (const RenderInstance& piece : out.kept[static_cast<size_t>(PrimitiveMesh::Quad)]) {
    EXPECT_NEAR(piece.model[13], 0.0f, 1e-5f) << "a piece off the floor's top";
    EXPECT_NEAR(piece.color[0], 0.3f, 1e-6f) << "a piece not in the floor's colour";
  }
  EXPECT_TRUE(Patches().empty());

  // A tile lifted off its place: the floor under it is drawn, where it lay; back, and it goes.
  Transform& lifted = tiles[5]->GetTransform();
  const Vector3 place = lifted.Position();
  lifted.SetPosition(place + Vector3{0.0f, 1.0f, 0.0f});
  Gather();
  ASSERT_EQ(Patches().size(), 1u);
  EXPECT_NEAR(QuadArea(Patches()[0]), tileArea, 1e-4f);
  EXPECT_NEAR(Patches()[0].model[12], place.x, 1e-4f);
  EXPECT_NEAR(Patches()[0].model[13], 0.0f, 1e-5f);
  EXPECT_NEAR(Patches()[0].model[14], place.z, 1e-4f);
  lifted.SetPosition(place);
  Gather();
  EXPECT_TRUE(Patches().empty());

  // Hidden tiles leave their floor drawn too; a colour change is no move.
  tiles[0]->SetMaterialColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
  tiles[1]->SetMaterialColor(Color(0.1f, 0.4f, 0.9f));
  Gather();
  EXPECT_EQ(Patches().size(), 1u);

  // The floor's new colour reaches its pieces, and its top stays left out.
  floor->SetMaterialColor(Color(0.5f, 0.45f, 0.4f));
  Gather();
  for (const RenderInstance& piece : out.kept[static_cast<size_t>(PrimitiveMesh::Quad)])
    EXPECT_NEAR(piece.color[0], 0.5f, 1e-6f);
  EXPECT_EQ(static_cast<uint32_t>(FloorInstance().params[kHideFacesParam]), BoxFaceBit(BoxFace::Top));
}

}  // namespace
}  // namespace engine
