/*
 * Checks how a walking character turns input into motion, on a bare body and animator without a
 * level. Input is first stored as a wanted velocity and an animator value; the body takes that
 * velocity and turns towards it at the next step. Permission to move gates it all, so the tests
 * call CanMove(true) before giving input. The last test covers the direction blending function by
 * itself.
 */
#include "characters/walker.h"

#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace tilerush {
namespace {

// Used as both the frame time and the fixed step, so each frame advances the physics by one step.
constexpr float kFrame = 0.02f;

class WalkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.Time().SetFixedDeltaTime(kFrame);
    engine::GameObject& go = scene.CreateGameObject("Character");
    body = &go.AddComponent<engine::RigidBody>();
    auto& capsule = go.AddComponent<engine::CapsuleCollider>();
    // Centre at 0.8 with a height of 1.6 puts the capsule's lower end at 0, level with the
    // object's origin.
    capsule.SetCenter({0, 0.8f, 0});
    capsule.SetHeight(1.6f);
    anim = &go.AddComponent<engine::Animator>();
    walker = &go.AddComponent<Walker>();
    walker->anim = anim;
    walker->body = body;
    walker->rotationSpeed = 10.0f;
    walker->Setup(5.0f, toolkit::AnimationCurve::Linear(0, 0, 1, 1));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.RunFrame(kFrame);
  }
  // Counts writes rather than reading the value: a second write of the same 0 would not show in
  // GetFloat.
  int SpeedWrites() const { return anim->ParameterAt(anim->ParameterIndex("MoveSpeed")).setCount; }

  engine::Scene scene;
  engine::RigidBody* body = nullptr;
  engine::Animator* anim = nullptr;
  Walker* walker = nullptr;
};

TEST_F(WalkerTest, InputTurnsDirectionAndRatioIntoAWantedVelocity) {
  walker->CanMove(true);
  struct Case {
    engine::Vector3 dir;
    float ratio;
    float maxSpeed;
    engine::Vector3 speed;
    float anim;
  };
  const Case cases[] = {
      {{0, 1, 0}, 1.0f, 5.0f, {0, 0, 5}, 1.0f},     // screen up is world z
      {{2, 0, 0}, 0.5f, 5.0f, {2.5f, 0, 0}, 0.5f},  // the direction is normalised
      {{0, 1, 0}, 0.5f, 8.0f, {0, 0, 4}, 0.5f},     // the argument's top speed wins over Setup
      {{1, 0, 0}, 0.011f, 5.0f, {0.055f, 0, 0}, 0.011f},
      {{1, 0, 0}, 0.01f, 5.0f, {0, 0, 0}, 0.0f},  // 0.01 and below stop
      {{0, 0, 0}, 1.0f, 5.0f, {0, 0, 0}, 0.0f},   // no direction, no speed
  };
  for (const Case& c : cases) {
    // Starts each case from full speed, so the cases expecting zero prove that the input stops the
    // walker and not just that it never moved.
    walker->InputMove({1, 1, 0}, 1.0f, 5.0f);
    walker->InputMove(c.dir, c.ratio, c.maxSpeed);
    EXPECT_NEAR((walker->GetVelocity() - c.speed).Magnitude(), 0.0f, 1e-5f) << c.ratio;
    EXPECT_NEAR(anim->GetFloat("MoveSpeed"), c.anim, 1e-5f) << c.ratio;
  }
}

TEST_F(WalkerTest, EveryStepMakesTheBodyVelocityExactAndTurnsTowardsIt) {
  walker->CanMove(true);
  walker->InputMove({1, 0, 0}, 1.0f, 5.0f);
  Frames(1);
  EXPECT_NEAR((body->Velocity() - engine::Vector3(5, 0, 0)).Magnitude(), 0.0f, 1e-4f);
  const float firstTurn = engine::Vector3::Angle(body->GetTransform().Forward(), {1, 0, 0});
  EXPECT_GT(firstTurn, 0.0f);
  // The target is 90 degrees away, so the first step has to turn part of the way without snapping
  // round.
  EXPECT_LT(firstTurn, 90.0f);
  Frames(50);
  // 51 frames x 0.02 s x 5 units per second = 5.1.
  EXPECT_NEAR(body->GetTransform().Position().x, 5.1f, 0.05f);
  EXPECT_LT(engine::Vector3::Angle(body->GetTransform().Forward(), {1, 0, 0}), 1.0f);
  // Input persists until stopped; stopping zeroes the body's velocity at the next step.
  walker->StopMove();
  Frames(1);
  EXPECT_NEAR(body->Velocity().Magnitude(), 0.0f, 1e-5f);
}

TEST_F(WalkerTest, FreezingStopsOnceMakesKinematicAndLosesInput) {
  walker->CanMove(true);
  EXPECT_FALSE(body->IsKinematic());
  walker->InputMove({1, 0, 0}, 1.0f, 5.0f);
  const int writes = SpeedWrites();
  walker->CanMove(false);
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_EQ(walker->GetVelocity(), engine::Vector3::Zero());
  EXPECT_FLOAT_EQ(anim->GetFloat("MoveSpeed"), 0.0f);
  EXPECT_EQ(SpeedWrites(), writes + 1);
  walker->CanMove(false);  // already frozen: no second stop
  EXPECT_EQ(SpeedWrites(), writes + 1);

  walker->InputMove({1, 0, 0}, 1.0f, 5.0f);
  walker->CanMove(true);
  // The input given while frozen was dropped, not kept for later; otherwise the walker would set
  // off as soon as it is released.
  EXPECT_EQ(walker->GetVelocity(), engine::Vector3::Zero());
  Frames(5);
  EXPECT_NEAR(body->GetTransform().Position().x, 0.0f, 1e-5f);
}

TEST_F(WalkerTest, ABodyPushedOffTheFloorGoesBackToHeightZero) {
  walker->CanMove(true);
  Frames(1);
  body->GetTransform().SetPosition({1.0f, 0.7f, 2.0f});
  Frames(1);
  // The height is put right one frame late: the first frame still shows 0.7, the second brings 0
  // and leaves x and z alone.
  EXPECT_FLOAT_EQ(body->Position().y, 0.7f);
  Frames(1);
  EXPECT_FLOAT_EQ(body->Position().y, 0.0f);
  EXPECT_NEAR(body->Position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(body->Position().z, 2.0f, 1e-5f);
}

TEST(SlerpDirectionTest, TurnsByTheFractionOfTheAngle) {
  // The second direction has length 3, yet the result has length 1 and lies at 45 degrees: only
  // the directions count.
  const engine::Vector3 half = SlerpDirection({0, 0, 1}, {3, 0, 0}, 0.5f);
  EXPECT_NEAR(engine::Vector3::Angle(half, {1, 0, 1}), 0.0f, 1e-3f);
  EXPECT_NEAR(half.Magnitude(), 1.0f, 1e-5f);
  // Opposite directions have no single shortest turn. Either side is accepted, as long as the turn
  // stays level.
  const engine::Vector3 back = SlerpDirection({0, 0, 1}, {0, 0, -1}, 0.5f);
  EXPECT_NEAR(back.y, 0.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(back.x), 1.0f, 1e-5f);
  // A fraction above 1 ends at the target instead of turning past it.
  EXPECT_EQ(SlerpDirection({0, 0, 1}, {1, 0, 0}, 2.0f), engine::Vector3(1, 0, 0));
}

}  // namespace
}  // namespace tilerush
