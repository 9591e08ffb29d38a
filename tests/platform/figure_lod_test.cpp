// The level of detail of a figure's round parts: coarse where they look small, fine
// enough everywhere that the outline strays from a circle by at most the allowed error.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/render/frame_gather.h"

namespace engine {
namespace {

TEST(FigureLodTest, TheOutlineStaysWithinTheErrorAndGrowsFinerWithSize) {
  int previous = 0;
  for (float radius = 0.0f; radius <= 400.0f; radius += 0.25f) {
    const int lod = FrameGather::LodFor(radius);
    ASSERT_GE(lod, 0);
    ASSERT_LT(lod, FrameGather::kFigureLods);
    EXPECT_GE(lod, previous) << "a bigger part got a coarser level at " << radius << " px";
    previous = lod;
    // A regular n-gon of radius r strays r (1 - cos(pi / n)) from its circle; the finest
    // level is the best there is for the largest parts.
    const float segments = static_cast<float>(FrameGather::kLodSegments[lod]);
    const float stray = radius * (1.0f - std::cos(std::numbers::pi_v<float> / segments));
    if (lod < FrameGather::kFigureLods - 1) {
      EXPECT_LE(stray, FrameGather::kSilhouetteError + 1e-4f) << radius << " px";
    }
  }
  EXPECT_EQ(FrameGather::LodFor(0.0f), 0);
  EXPECT_EQ(FrameGather::LodFor(-3.0f), 0);
  EXPECT_EQ(FrameGather::LodFor(std::nanf("")), 0);
  EXPECT_EQ(FrameGather::LodFor(1e9f), FrameGather::kFigureLods - 1);
}

}  // namespace
}  // namespace engine
