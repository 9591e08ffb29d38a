// The curves that UI moves follow: values at the keys, Hermite between them, held
// outside them (a move's last step can ask a little past 1).
#include <gtest/gtest.h>

#include <limits>

#include "toolkit/animation/animation_curve.h"

namespace toolkit {
namespace {

TEST(UIAnimationCurveTest, EvaluatesKeysExactlyHermiteBetweenAndHoldsOutside) {
  const AnimationCurve overshoot({Keyframe(0, 0, 0, 2), Keyframe(1, 1, 0, 0), Keyframe(2, 0.5f, 0, 0)});
  const AnimationCurve linear = AnimationCurve::Linear(0, 0, 1, 1);
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  const struct {
    const char* name;
    const AnimationCurve& curve;
    float t;
    float expected;
  } cases[] = {
      {"linear between", linear, 0.25f, 0.25f},
      {"linear past the end", linear, 1.05f, 1.0f},
      {"linear before the start", linear, -1.0f, 0.0f},
      {"ease-in-out at its middle", ease, 0.5f, 0.5f},
      {"ease-in-out starts slowly", ease, 0.25f, 0.15625f},
      {"at an inner key", overshoot, 1.0f, 1.0f},
      {"leaving a key at slope 2", overshoot, 0.5f, 0.75f},  // h10 * 2 + h01 = 0.25 + 0.5
      {"second segment's middle", overshoot, 1.5f, 0.75f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(c.curve.Evaluate(c.t), c.expected);
  }
}

TEST(UIAnimationCurveTest, AnInfiniteTangentHoldsTheValueAndAnEmptyCurveReadsZero) {
  const float inf = std::numeric_limits<float>::infinity();
  const AnimationCurve step({Keyframe(0, 2, 0, inf), Keyframe(1, 5, 0, 0)});
  EXPECT_EQ(step.Evaluate(0.99f), 2.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}

}  // namespace
}  // namespace toolkit
