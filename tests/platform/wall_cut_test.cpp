// Walls cut in front of figures: whatever the box and the figures behind it,
// no sight line from the eye to a figure's outline (above the rim) crosses what is
// left of the box, and the box is cut only where it hides somebody.

#include "platform/render/wall_cut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr Vector3 kEye{0.0f, 15.5f, -10.5f};

Matrix4x4 Box(const Vector3& centre, const Vector3& size, float yawDegrees = 0.0f,
              float pitchDegrees = 0.0f) {
  return Matrix4x4::TRS(centre, Quaternion::Euler(pitchDegrees, yawDegrees, 0.0f), size);
}

CutTarget Figure(float x, float z) {
  return {{x, 0.0f, z}, 1.2f, 0.35f};
}

/// Whether the segment from `from` to `to` (its end left out) passes through the unit box `box`.
bool Crosses(const Matrix4x4& box, const Vector3& from, const Vector3& to) {
  const Matrix4x4 inverse = box.Inverse();
  const Vector3 a = inverse.MultiplyPoint3x4(from), b = inverse.MultiplyPoint3x4(to);
  float t0 = 0.0f, t1 = 0.995f;
  for (int axis = 0; axis < 3; ++axis) {
    const float start = (&a.x)[axis], step = (&b.x)[axis] - start;
    if (std::fabs(step) < 1e-9f) {
      if (std::fabs(start) > 0.5f) return false;
      continue;
    }
    float near = (-0.5f - start) / step, far = (0.5f - start) / step;
    if (near > far) std::swap(near, far);
    t0 = std::max(t0, near);
    t1 = std::min(t1, far);
    if (t0 > t1) return false;
  }
  return true;
}

/// Points on a figure's outline as the eye sees it, from just over the rim to its top.
std::vector<Vector3> Outline(const CutTarget& target, const Vector3& eye, const CutShape& shape) {
  Vector3 side{target.feet.z - eye.z, 0.0f, eye.x - target.feet.x};
  side = side.Normalized() * target.radius;
  std::vector<Vector3> points;
  for (int i = 0; i <= 4; ++i) {
    const float y = target.feet.y + shape.rim + 0.05f + (target.height - shape.rim - 0.05f) * (i / 4.0f);
    for (const float s : {-1.0f, 0.0f, 1.0f})
      points.push_back(Vector3{target.feet.x, y, target.feet.z} + side * s);
  }
  return points;
}

bool Covered(std::span<const Matrix4x4> pieces, const Vector3& point) {
  // Whether one of the pieces draws this world point.
  return std::any_of(pieces.begin(), pieces.end(), [&](const Matrix4x4& p) {
    const Vector3 local = p.Inverse().MultiplyPoint3x4(point);
    return std::fabs(local.x) <= 0.5f && std::fabs(local.y) <= 0.5f && std::fabs(local.z) <= 0.5f;
  });
}

struct Case {
  std::string name;
  Matrix4x4 box;
  std::vector<CutTarget> targets;
  bool cut;
  std::vector<Vector3> stillThere;  ///< points of the box (in its unit space) that stay drawn
  bool canCut = true;               ///< false: the box cannot be cut, whatever it hides
};

TEST(WallCutTest, NothingIsHiddenAndOnlyWhatHidesIsCut) {
  const CutShape shape;
  std::vector<CutTarget> crowd;
  for (int i = 0; i < 11; ++i) crowd.push_back(Figure(-7.5f + 1.5f * static_cast<float>(i), 1.4f));
  const Case cases[] = {
      {"the near wall across the view",
       Box({0, 1.25f, 0}, {18, 2.5f, 0.5f}),
       {Figure(0.3f, 1.2f)},
       true,
       {{-0.47f, 0.45f, 0}, {0.47f, 0.45f, 0}, {0.02f, -0.45f, 0}}},
      {"a wall turned a quarter",
       Box({0, 1.25f, 0}, {18, 2.5f, 0.5f}, 90.0f),
       {Figure(2.0f, 0.0f)},
       false,
       {}},
      {"a wall turned across the view",
       Box({0.4f, 1.25f, 0}, {10, 2.5f, 0.5f}, 20.0f),
       {Figure(0.0f, 1.4f)},
       true,
       {{-0.47f, 0.45f, 0}, {0.47f, 0.45f, 0}}},
      {"a wall just behind the figure",
       Box({0, 1.25f, 1.8f}, {18, 2.5f, 0.5f}),
       {Figure(0.0f, 1.2f)},
       false,
       {}},
      {"a wall beside the sight lines",
       Box({4.0f, 1.25f, 0}, {3, 2.5f, 0.5f}),
       {Figure(0.0f, 1.2f)},
       false,
       {}},
      {"a wall along the view, ending in front of the figure",
       Box({0, 1.25f, -3.5f}, {0.5f, 2.5f, 8}),
       {Figure(0.0f, 1.2f)},
       true,
       {{0, 0.45f, -0.45f}, {0, 0.45f, 0.2f}}},
      {"a lintel the head is seen through",
       Box({0, 2.6f, 0}, {2.8f, 0.4f, 0.6f}),
       {Figure(0.0f, 1.0f)},
       true,
       {{0.45f, 0, 0}, {-0.45f, 0, 0}}},
      {"a lintel the figure is far behind",
       Box({0, 2.6f, 0}, {2.8f, 0.4f, 0.6f}),
       {Figure(0.0f, 5.0f)},
       false,
       {}},
      {"a kerb under the rim", Box({0, 0.15f, 0}, {6, 0.3f, 0.5f}), {Figure(0.0f, 0.8f)}, false, {}},
      {"a box leaning over",
       Box({0, 1.25f, 0}, {18, 2.5f, 0.5f}, 0.0f, 8.0f),
       {Figure(0.0f, 1.2f)},
       false,
       {},
       false},
      {"two figures behind one wall",
       Box({0, 1.25f, 0}, {18, 2.5f, 0.5f}),
       {Figure(-3.0f, 1.2f), Figure(3.0f, 1.6f)},
       true,
       {{0, 0.45f, 0}, {-0.47f, 0.45f, 0}}},
      {"two figures side by side share a notch",
       Box({0, 1.25f, 0}, {18, 2.5f, 0.5f}),
       {Figure(-0.3f, 1.2f), Figure(0.4f, 1.3f)},
       true,
       {{0.47f, 0.45f, 0}}},
      {"more figures than notches", Box({0, 1.25f, 0}, {18, 2.5f, 0.5f}), crowd, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<Matrix4x4, WallCut::kMaxPieces> pieces;
    const WallCut::Result result = WallCut::Cut(c.box, kEye, c.targets, shape, pieces);
    ASSERT_EQ(result.cut, c.cut);
    const std::span<const Matrix4x4> drawn = result.cut
                                                 ? std::span<const Matrix4x4>(pieces.data(), result.pieces)
                                                 : std::span<const Matrix4x4>(&c.box, 1);
    if (c.canCut) {
      for (const CutTarget& target : c.targets) {
        for (const Vector3& point : Outline(target, kEye, shape)) {
          for (const Matrix4x4& piece : drawn) {
            EXPECT_FALSE(Crosses(piece, kEye, point))
                << "the line to (" << point.x << ", " << point.y << ", " << point.z << ") is blocked";
          }
        }
      }
    }
    for (const Vector3& local : c.stillThere)
      EXPECT_TRUE(Covered(drawn, c.box.MultiplyPoint3x4(local)))
          << "(" << local.x << ", " << local.y << ", " << local.z << ") of the box was cut";
    for (const Matrix4x4& piece : drawn) {  // the pieces stay inside the box
      for (const float corner : {-0.5f, 0.5f}) {
        const Vector3 local =
            c.box.Inverse().MultiplyPoint3x4(piece.MultiplyPoint3x4({corner, corner, corner}));
        EXPECT_LE(std::max({std::fabs(local.x), std::fabs(local.y), std::fabs(local.z)}), 0.5f + 1e-4f);
      }
    }
  }
}

TEST(WallCutTest, TheNotchOpensGraduallyAsAFigureWalksInBehind) {
  // Walking towards the wall from far behind it: the notch's floor moves a little at each
  // step (no pop), never under the rim, and ends low enough to show the figure.
  const Matrix4x4 wall = Box({0, 1.25f, 0}, {18, 2.5f, 0.5f});
  const CutShape shape;
  float previous = 2.5f;
  bool opened = false;
  for (float z = 8.0f; z >= 0.6f; z -= 0.05f) {
    std::array<Matrix4x4, WallCut::kMaxPieces> pieces;
    const CutTarget target = Figure(0.0f, z);
    const WallCut::Result result = WallCut::Cut(wall, kEye, std::span(&target, 1), shape, pieces);
    float floor = 2.5f;
    for (size_t i = 0; i < result.pieces; ++i) {
      const Vector3 centre = pieces[i].GetPosition();
      if (std::fabs(centre.x) < 0.1f) floor = pieces[i].MultiplyPoint3x4({0, 0.5f, 0}).y;
    }
    opened = opened || result.cut;
    EXPECT_LE(std::fabs(previous - floor), 0.25f) << "the notch jumped at z " << z;
    EXPECT_GE(floor, shape.rim - 1e-4f) << "cut under the rim at z " << z;
    previous = floor;
  }
  EXPECT_TRUE(opened);
  EXPECT_LT(previous, 1.0f) << "a figure against the wall should show down to its knees";
}

TEST(WallCutTest, TheReachHoldsEveryBoxThatCanHideTheFigure) {
  const CutShape shape;
  const CutTarget target = Figure(1.0f, 2.0f);
  const WallCut::Area reach = WallCut::Reach(target, kEye, 2.5f, shape);
  // Walls 2.5 high in a row along the sight line: those that hide the figure lie in the reach.
  for (float z = -10.0f; z <= 1.5f; z += 0.25f) {
    const float x = 1.0f + (z - 2.0f) / (kEye.z - 2.0f) * (kEye.x - 1.0f);
    const Matrix4x4 wall = Box({x, 1.25f, z}, {2, 2.5f, 0.3f});
    std::array<Matrix4x4, WallCut::kMaxPieces> pieces;
    if (WallCut::Cut(wall, kEye, std::span(&target, 1), shape, pieces).cut) {
      EXPECT_TRUE(reach.Overlaps(x - 1.0f, x + 1.0f, z - 0.15f, z + 0.15f)) << "z " << z;
    }
  }
  EXPECT_LT(reach.maxZ - reach.minZ, 3.5f) << "the reach should stay near the figure";
}

}  // namespace
}  // namespace engine
