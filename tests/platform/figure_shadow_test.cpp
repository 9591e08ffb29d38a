// A figure's soft shadow: on the floor where it is put, stretched away from the sun,
// and smaller, fainter and carried along the light while the body is off the floor.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/frame_gather.h"

namespace engine {
namespace {

struct Blob {
  Vector3 centre, across, along;  ///< the quad's centre and its two axes (full lengths)
  float alpha;
};

Blob Read(const RenderInstance& r) {
  const float* m = r.model;
  return {{m[12], m[13], m[14]}, {m[0], m[1], m[2]}, {m[8], m[9], m[10]}, r.color[3]};
}

TEST(FigureShadowTest, ItStretchesAwayFromTheSunAndShrinksAndFadesOffTheFloor) {
  RenderStyle style;
  style.shadowStretch = 0.5f;
  const Vector3 under{2.0f, 0.2f, 3.0f};
  // The sun straight above: a round shadow right under the figure.
  style.light.direction = {0.0f, -1.0f, 0.0f};
  const Blob overhead = Read(FrameGather::FigureShadow(style, under, 0.6f, 1.2f, 0.0f));
  EXPECT_EQ(overhead.centre, under);
  EXPECT_NEAR(overhead.across.Magnitude(), overhead.along.Magnitude(), 1e-5f);
  EXPECT_NEAR(overhead.alpha, style.shadowAlpha, 1e-6f);

  // A low sun going +x: longer along x, its middle moved that way, still on the floor.
  style.light.direction = {1.0f, -1.0f, 0.0f};
  const Blob low = Read(FrameGather::FigureShadow(style, under, 0.6f, 1.2f, 0.0f));
  EXPECT_GT(low.along.Magnitude(), low.across.Magnitude() + 0.1f);
  EXPECT_NEAR(std::fabs(low.along.Normalized().x), 1.0f, 1e-4f);
  EXPECT_GT(low.centre.x, under.x);
  EXPECT_EQ(low.centre.y, under.y);

  // Lifted higher and higher (a hop): never bigger, never darker, further along the light.
  Blob previous = low;
  for (const float lift : {0.1f, 0.25f, 0.4f}) {
    SCOPED_TRACE(lift);
    const Blob up = Read(FrameGather::FigureShadow(style, under, 0.6f, 1.2f, lift));
    EXPECT_LT(up.across.Magnitude(), previous.across.Magnitude());
    EXPECT_LT(up.alpha, previous.alpha);
    EXPECT_GT(up.centre.x, previous.centre.x);
    previous = up;
  }
  EXPECT_GT(Read(FrameGather::FigureShadow(style, under, 0.6f, 1.2f, 3.0f)).alpha, 0.0f)
      << "a high hop should still show where the figure will land";
}

}  // namespace
}  // namespace engine
