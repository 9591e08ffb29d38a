/*
 * Steps a levelled fill bar through frames of 0.25 s and checks level and value after each.
 * SetTargetValue starts a move that plays out over frames, either filling level by level or
 * jumping one level per frame, while QuickResetToLevel sets the state at once. The result shows in
 * the image's fill amount and, if switched on, in the anchor of its rect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/scene/scene.h"
#include "toolkit/ui/ui_incrementable_gauge.h"

namespace toolkit {
namespace {

using engine::Process;

class GaugeTest : public ::testing::Test {
 protected:
  GaugeTest() {
    engine::GameObject& go =
        scene.CreateGameObject("Gauge", nullptr, std::make_unique<engine::RectTransform>());
    // Wired while inactive, so that the gauge already has its bar when activation makes it show 0.
    go.SetActive(false);
    gauge = &go.AddComponent<UIIncrementableGauge>();
    bar = &scene.CreateGameObject("Bar", &go.GetTransform(), std::make_unique<engine::RectTransform>())
               .AddComponent<engine::Image>();
    fill = static_cast<engine::RectTransform*>(&bar->GetTransform());
    // The two maximum anchors differ, so a test can see x go from 0.3 to 1.0 while y keeps its
    // 0.7.
    fill->SetAnchors({0, 0}, {0.3f, 0.7f});
    gauge->gaugeImage = bar;
    gauge->gaugeRect = fill;
    go.SetActive(true);  // created: shows 0
  }
  /// Runs frames of 0.25 s of game time and records (level, value) after each.
  std::vector<std::pair<int, float>> Frames(int n) {
    std::vector<std::pair<int, float>> seen;
    for (int i = 0; i < n; ++i) {
      scene.RunFrame(0.25);
      seen.emplace_back(gauge->CurrentLevel(), gauge->CurrentValue());
    }
    return seen;
  }

  engine::Scene scene;
  UIIncrementableGauge* gauge = nullptr;
  engine::Image* bar = nullptr;
  engine::RectTransform* fill = nullptr;
};

TEST_F(GaugeTest, SmoothRiseFillsAndRestartsOncePerLevelThenMovesToTheTarget) {
  EXPECT_EQ(bar->FillAmount(), 0.0f) << "shows 0 at creation";
  gauge->smoothLevelUp = true;
  gauge->SetTargetValue(0.5f, 2);
  // Each frame adds 0.25, and the one that reaches full shows as the next level at 0. Two fills of
  // four frames and two frames to 0.5 make ten; the eleventh checks that the gauge stays there.
  const std::vector<std::pair<int, float>> expected = {
      {0, 0.25f}, {0, 0.5f}, {0, 0.75f}, {1, 0.0f},  // full: level 1, empty again
      {1, 0.25f}, {1, 0.5f}, {1, 0.75f}, {2, 0.0f},  // full: level 2
      {2, 0.25f}, {2, 0.5f},                         // then to the target
      {2, 0.5f}};
  EXPECT_EQ(Frames(11), expected);
  EXPECT_EQ(scene.ProcessCount(Process::Update), 0u) << "a settled gauge leaves the frame list";
}

TEST_F(GaugeTest, JumpsALevelPerFrameWithoutSmoothingAndFallsAtItsOwnSpeed) {
  gauge->QuickResetToLevel(2, 0.9f);
  gauge->decSpeed = 2.0f;
  gauge->SetTargetValue(0.1f, 0);
  // Two jumps lead from level 2 to 0 and the third frame repeats the settled state. The value is
  // 0.1 from the first jump on, so decSpeed plays no part yet.
  const std::vector<std::pair<int, float>> expected = {{1, 0.1f}, {0, 0.1f}, {0, 0.1f}};
  EXPECT_EQ(Frames(3), expected) << "one level per frame, showing the target at once";

  gauge->SetTargetValue(0.9f, 0);
  // At 0.8 per second a 0.25 s frame adds 0.2 to the 0.1 shown, which gives 0.3.
  gauge->incSpeed = 0.8f;
  Frames(1);
  EXPECT_FLOAT_EQ(gauge->CurrentValue(), 0.3f) << "rising at incSpeed";
  gauge->SetTargetValue(0.0f, 0);
  // A decSpeed of 2 allows a fall of 0.5 in this frame, more than the 0.3 left, so the value has
  // to stop at 0.
  Frames(1);
  EXPECT_FLOAT_EQ(gauge->CurrentValue(), 0.0f) << "falling at decSpeed, stopping on the target";
}

TEST_F(GaugeTest, QuickResetAndTargetsDriveTheBarAtOnceOrWithinLimits) {
  // The ratio scales the image alone: a full gauge fills 0.8 of it, while the anchor still goes to
  // 1.0.
  gauge->imageMaxFillRatio = 0.8f;
  gauge->x = true;
  gauge->QuickResetToLevel(0, 1.0f);
  EXPECT_EQ(gauge->CurrentValue(), 1.0f) << "full at once";
  EXPECT_FLOAT_EQ(bar->FillAmount(), 0.8f);
  EXPECT_EQ(fill->AnchorMax(), (engine::Vector2{1.0f, 0.7f})) << "only the x anchor is driven";
  EXPECT_EQ(scene.ProcessCount(Process::Update), 0u);

  gauge->SetTargetValue(1.5f, 0);
  EXPECT_EQ(gauge->TargetValue(), 1.0f) << "targets are limited to 0..1";
  gauge->QuickResetToLevel(3, 1.5f);
  EXPECT_EQ(gauge->CurrentValue(), 1.5f) << "a reset is not limited";
  EXPECT_EQ(gauge->TargetLevel(), 3);
  // Unlimited, 1.5 times 0.8 would fill 1.2 of the image.
  EXPECT_FLOAT_EQ(bar->FillAmount(), 0.8f) << "but the bar shows at most full";
}

}  // namespace
}  // namespace toolkit
