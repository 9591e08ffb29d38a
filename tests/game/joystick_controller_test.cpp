/*
 * Feeds finger positions to a JoystickController and checks the ratio, the direction and the
 * reference point it keeps between calls. The fixture sets the three radii as fractions of the
 * screen height and puts the reference point at (500, 500). GetMove can shift that point, so
 * independent samples need ResetMove between them, while the drag test relies on the shift
 * carrying over.
 */
#include "characters/joystick_controller.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/scene/scene.h"

namespace tilerush {
namespace {

class JoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    joystick = &scene.CreateGameObject("Player").AddComponent<JoystickController>();
    joystick->deadZoneRatio = 0.02f;
    joystick->maxScreenRatio = 0.12f;
    joystick->outsideDeadZoneRatio = 0.15f;
    joystick->ResetMove({500.0f, 500.0f});
  }
  engine::Scene scene;
  JoystickController* joystick = nullptr;
};

// Screen 1000 px high: dead zone 20 px, full deflection at 120 px, centre dragged beyond 150 px.
TEST_F(JoystickTest, RatioGrowsFromTheDeadZoneToFullDeflection) {
  struct Case {
    engine::Vector2 offset;
    float ratio;
  };
  // Between the radii the ratio is linear, (distance - 20) / (120 - 20): 45 px gives 0.25, and
  // (-42, -56) is 70 px long and gives 0.5. 140 px is past full deflection but short of the 150 px
  // where dragging starts.
  const Case cases[] = {
      {{0, 0}, 0.0f},     {{20, 0}, 0.0f},  {{0, 45}, 0.25f}, {{70, 0}, 0.5f},
      {{-42, -56}, 0.5f}, {{120, 0}, 1.0f}, {{0, 140}, 1.0f},
  };
  for (const Case& c : cases) {
    joystick->ResetMove({500.0f, 500.0f});
    const JoystickMove m = joystick->GetMove(engine::Vector2(500.0f, 500.0f) + c.offset, 1000.0f);
    EXPECT_NEAR(m.ratio, c.ratio, 1e-5f) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(m.move.Magnitude(), c.ratio, 1e-5f);
    // A zero move has no direction to compare. For the others, a dot product of 1 between unit
    // vectors means the same direction.
    if (c.ratio > 0) {
      EXPECT_NEAR(engine::Vector2::Dot(m.move.Normalized(), c.offset.Normalized()), 1.0f, 1e-5f);
    }
    EXPECT_EQ(joystick->lastMove(), m.move);
  }
}

TEST_F(JoystickTest, FingerBeyondTheOuterRadiusDragsTheCentreAndCanReverseAtOnce) {
  // The frame that drags still gives the ratio of the full distance.
  JoystickMove m = joystick->GetMove({800.0f, 500.0f}, 1000.0f);
  EXPECT_FLOAT_EQ(m.ratio, 1.0f);
  // The centre follows until it is 150 px behind the finger: 800 - 150 = 650.
  EXPECT_FLOAT_EQ(joystick->refMouse().x, 650.0f);
  EXPECT_FLOAT_EQ(joystick->refMouse().y, 500.0f);

  // 160 px back puts the finger 10 px left of the dragged centre: the direction has turned.
  m = joystick->GetMove({640.0f, 500.0f}, 1000.0f);
  EXPECT_FLOAT_EQ(m.ratio, 0.0f);
  EXPECT_FLOAT_EQ(joystick->refMouse().x, 650.0f);
  m = joystick->GetMove({600.0f, 500.0f}, 1000.0f);
  // 50 px left of the dragged centre: (50 - 20) / 100 = 0.3.
  EXPECT_NEAR(m.ratio, 0.3f, 1e-5f);
  EXPECT_LT(m.move.x, 0.0f);
}

TEST_F(JoystickTest, ResetMoveClearsTheLastMoveAndHeightComesFromTheScreen) {
  scene.AddSystem<engine::Input>(600, 1000);
  EXPECT_FLOAT_EQ(joystick->ScreenHeight(), 1000.0f);
  EXPECT_NEAR(joystick->GetMove({570.0f, 500.0f}).ratio, 0.5f, 1e-5f);
  joystick->ResetMove({10.0f, 20.0f});
  EXPECT_EQ(joystick->lastMove(), engine::Vector2::Zero());
  EXPECT_EQ(joystick->refMouse(), engine::Vector2(10.0f, 20.0f));
}

TEST_F(JoystickTest, NoRoomBetweenDeadZoneAndFullDeflectionIsAllOrNothing) {
  // Both radii are now 20 px, a span of zero that the linear formula would divide by. So 10 px
  // must give 0 and 30 px must give 1.
  joystick->maxScreenRatio = joystick->deadZoneRatio;
  EXPECT_FLOAT_EQ(joystick->GetMove({510.0f, 500.0f}, 1000.0f).ratio, 0.0f);
  joystick->ResetMove({500.0f, 500.0f});
  EXPECT_FLOAT_EQ(joystick->GetMove({530.0f, 500.0f}, 1000.0f).ratio, 1.0f);
}

}  // namespace
}  // namespace tilerush
