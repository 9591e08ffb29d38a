/*
 * Feeds touches and keys to the input system and checks what it reports afterwards. Events given
 * between frames become visible when the scene runs its next frame, so the checks of phases and
 * keys follow a RunFrame.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
struct InputTest : ::testing::Test {
  Scene scene;
  // Initialised from the scene, which must therefore be declared before it.
  Input& input = scene.AddSystem<Input>(1080, 1920);
  TouchPhase PhaseAfterFrame() {
    scene.RunFrame(1.0 / 60);
    EXPECT_EQ(input.TouchCount(), 1);
    return input.GetTouch(0).phase;
  }
};
}  // namespace

TEST_F(InputTest, TouchGoesThroughItsPhasesAndIsGoneAfterEnding) {
  input.TouchDown(0, {100, 100});
  EXPECT_EQ(PhaseAfterFrame(), TouchPhase::Began);
  EXPECT_EQ(PhaseAfterFrame(), TouchPhase::Stationary);
  input.TouchMove(0, {150, 100});
  EXPECT_EQ(PhaseAfterFrame(), TouchPhase::Moved);
  EXPECT_FLOAT_EQ(input.GetTouch(0).deltaPosition.x, 50);
  input.TouchUp(0, {150, 100});
  EXPECT_EQ(PhaseAfterFrame(), TouchPhase::Ended);
  // Ended is reported for one frame only; the next frame drops the touch.
  scene.RunFrame(1.0 / 60);
  EXPECT_EQ(input.TouchCount(), 0);
  EXPECT_THROW(input.GetTouch(0), std::out_of_range);
}

// A touch shows one phase per frame, so an end that arrives together with its beginning is held
// back until the following frame.
TEST_F(InputTest, TapBetweenTwoFramesIsNotLost) {
  input.TouchDown(0, {10, 10});
  input.TouchUp(0, {10, 10});
  EXPECT_EQ(PhaseAfterFrame(), TouchPhase::Began);
  EXPECT_EQ(PhaseAfterFrame(), TouchPhase::Ended);
  input.TouchDown(1, {10, 10});
  input.TouchCancel(1);
  EXPECT_EQ(PhaseAfterFrame(), TouchPhase::Began);
  EXPECT_EQ(PhaseAfterFrame(), TouchPhase::Canceled);
}

TEST_F(InputTest, KeysArePressedHeldAndReleased) {
  input.KeyDown(Key::R);
  scene.RunFrame(1.0 / 60);
  EXPECT_TRUE(input.GetKeyDown(Key::R));
  EXPECT_TRUE(input.GetKey(Key::R));
  // The press is an edge seen for one frame, while GetKey stays true until the release.
  scene.RunFrame(1.0 / 60);
  EXPECT_FALSE(input.GetKeyDown(Key::R));
  EXPECT_TRUE(input.GetKey(Key::R));
  input.KeyUp(Key::R);
  scene.RunFrame(1.0 / 60);
  EXPECT_TRUE(input.GetKeyUp(Key::R));
  EXPECT_FALSE(input.GetKey(Key::R));
}
