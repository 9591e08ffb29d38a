/*
 * Drives a swinging multiplier gauge and the value built on it through a small scene, frame by
 * frame. The gauge moves or turns its needle back and forth over time and reads a multiplier from
 * the needle's phase; the value component multiplies a base amount by it and reports the result
 * once after a stop. Setup puts the needle back and restarts the clock, StartGauge sets it moving,
 * StopGauge holds it, and the tests keep to that order. The second fixture reuses the first one's
 * gauge.
 */
#include "ui/ui_gauge_multiply.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "platform/ui/rect_transform.h"
#include "ui/ui_value_for_gauge_multiply.h"

namespace tilerush {
namespace {

using engine::Quaternion;
using engine::Vector3;
using toolkit::AnimationCurve;

class GaugeMultiplyTest : public ::testing::Test {
 protected:
  GaugeMultiplyTest() {
    engine::GameObject& go =
        scene.CreateGameObject("Gauge", nullptr, std::make_unique<engine::RectTransform>());
    // The object stays inactive while the needle and curves are assigned, so it is activated only
    // with its fields filled.
    go.SetActive(false);
    needle = &scene.CreateGameObject("Needle", &go.GetTransform(), std::make_unique<engine::RectTransform>())
                  .GetTransform();
    gauge = &go.AddComponent<UIGaugeMultiply>();
    gauge->cursor = needle;
    gauge->moveCurve = AnimationCurve::Linear(0, 0, 1, 1);
    gauge->valueMultiplyWithTime = AnimationCurve::Linear(0, 1, 1, 5);  // x1 at the start, x5 at the far end
    go.SetActive(true);
  }
  void Run(double seconds) {
    // The small margin absorbs rounding in the summed 0.05 steps; without it a sum just below the
    // limit could run one frame too many.
    for (double t = 0; t < seconds - 1e-9; t += 0.05) scene.RunFrame(0.05);
  }

  engine::Scene scene;
  engine::Transform* needle = nullptr;
  UIGaugeMultiply* gauge = nullptr;
};

TEST_F(GaugeMultiplyTest, SlideSweepsBackAndForthFromTheNeedlesFirstPlace) {
  needle->SetLocalPosition({10, 0, 0});
  gauge->Awake();                        // the place it has at creation
  needle->SetLocalPosition({70, 0, 0});  // left there by an earlier showing
  gauge->moveDuration = 1.0f;
  gauge->moveDelta = {100, 0, 0};
  gauge->Setup();
  Run(0.5);
  EXPECT_FLOAT_EQ(needle->LocalPosition().x, 10)
      << "back to its first place; nothing moves before StartGauge";
  gauge->StartGauge();
  struct Check {
    double after;
    float x;
    float multiplier;
  };
  // The clock counts from Setup: 0.5 s have passed already.
  for (const Check& c : std::vector<Check>{{0.25, 85, 4}, {0.25, 110, 5}, {0.5, 60, 3}, {0.5, 10, 1}}) {
    // At 0.75 s the phase is 0.75: x = 10 + 75 and the multiplier 1 + 4 x 0.75 = 4. Past 1 s the
    // phase runs backwards, so 1.5 s gives 0.5 again: 60 and 3.
    Run(c.after);
    EXPECT_NEAR(needle->LocalPosition().x, c.x, 1e-3) << "at " << scene.Time().GameTime();
    EXPECT_NEAR(gauge->MultiplierValue(), c.multiplier, 1e-4);
  }
  gauge->StopGauge();
  Run(0.3);
  EXPECT_NEAR(needle->LocalPosition().x, 10, 1e-3) << "stopped where it was";
  EXPECT_FALSE(gauge->InProcessList(engine::Process::FixedUpdate));
}

TEST_F(GaugeMultiplyTest, TurnWinsOverSlideAndSetupIgnoredWhileRunning) {
  gauge->moveDuration = 1.0f;
  gauge->moveDelta = {100, 0, 0};
  gauge->moveRotationDuration = 2.0f;
  gauge->rotationDelta = {0, 0, 90};
  gauge->Setup();
  gauge->StartGauge();
  Run(1.0);
  EXPECT_NEAR(gauge->MultiplierValue(), 3, 1e-4) << "the turn is half way: its phase decides";
  EXPECT_NEAR(Quaternion::Angle(needle->LocalRotation(), Quaternion::Euler(0, 0, 45)), 0, 0.1);
  EXPECT_NEAR(needle->LocalPosition().x, 100, 1e-3) << "the slide runs too";

  // At 1.5 s the turn's phase is 0.75, hence 4. A Setup that took effect would restart the clock
  // and give 2.
  gauge->Setup();  // started: nothing happens
  Run(0.5);
  EXPECT_NEAR(gauge->MultiplierValue(), 4, 1e-4);

  gauge->StopGauge();
  gauge->Setup();
  EXPECT_NEAR(Quaternion::Angle(needle->LocalRotation(), Quaternion::Identity()), 0, 0.1)
      << "rotation back to its first one";
  EXPECT_NEAR(needle->LocalPosition().x, 0, 1e-3) << "and to its first place";
  gauge->GetGameObject().SetActive(false);
  EXPECT_FALSE(gauge->Started());
}

class ValueForGaugeTest : public GaugeMultiplyTest {
 protected:
  ValueForGaugeTest() {
    engine::GameObject& go = scene.CreateGameObject("Offer");
    value = &go.AddComponent<UIValueForGaugeMultiply>();
    value->gaugeMultiply = gauge;
    button = &scene.CreateGameObject("Stop", &go.GetTransform()).AddComponent<engine::Button>();
    value->button = button;
    // The button goes through ButtonTapped, which a test can also call directly to get past a
    // disabled button.
    button->onClick.Add([this] { value->ButtonTapped(); });
    value->OnStop.Add([this](UIValueForGaugeMultiply& v) { stops.push_back(v.GetCurrentValue()); });
  }
  UIValueForGaugeMultiply* value = nullptr;
  engine::Button* button = nullptr;
  std::vector<int64_t> stops;
};

TEST_F(ValueForGaugeTest, StopsOnceOnRealTimeAndPaysTheWholeMultiplier) {
  gauge->valueMultiplyWithTime = AnimationCurve::Constant(0, 1, 3.7f);
  gauge->moveDuration = 1.0f;
  value->Setup(120);
  value->StartGauge();
  Run(0.1);
  EXPECT_EQ(value->GetCurrentValue(), 360) << "120 x 3, not 120 x 3.7";

  scene.Time().SetTimeScale(0.0f);  // the stop delay runs on the real clock
  EXPECT_TRUE(button->Click());
  EXPECT_FALSE(button->Click()) << "the button went dead";
  value->ButtonTapped();  // a storm of taps straight at the operation
  EXPECT_FALSE(gauge->Started());
  // Seven frames make 0.35 s, still inside the delay; two more pass it.
  Run(0.35);
  EXPECT_TRUE(stops.empty());
  Run(0.1);
  EXPECT_EQ(stops, (std::vector<int64_t>{360}));
  Run(1.0);
  EXPECT_EQ(stops.size(), 1u);
}

TEST_F(ValueForGaugeTest, HugeProductsSaturateInsteadOfWrapping) {
  gauge->valueMultiplyWithTime = AnimationCurve::Constant(0, 1, 1e12f);
  gauge->moveDuration = 1.0f;
  // 2^40 x 1e12 is about 1.1e24, far above the int64 limit of about 9.2e18.
  value->Setup(int64_t{1} << 40);
  value->StartGauge();
  Run(0.1);
  EXPECT_EQ(value->GetCurrentValue(), std::numeric_limits<int64_t>::max());
}

}  // namespace
}  // namespace tilerush
