// Box2D's profiling timers are silenced by the physics room's own b2Timer (see
// physics_step.cpp): a real step of a busy world reports no time in its profile,
// and a timer left running reads 0.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/physics/physics_world.h"

namespace engine {
namespace {

TEST(Box2DTimer, AStepOfABusyWorldReportsNoTimeAndATimerReadsZero) {
  // Also steps the engine's own world, so that this program surely links the step.
  PhysicsWorld engineWorld;
  const PhysicsBodyId body = engineWorld.CreateBody({BodyType::Dynamic, {0, 0, 0}});
  engineWorld.AddCollider(body, {ColliderShape::Sphere({0, 0.5f, 0}, 0.5f), false, 0});
  engineWorld.Step(0.02f);

  // A pile of boxes that keep touching: islands, contacts and solver phases all run.
  b2World world(b2Vec2(0.0f, -10.0f));
  b2BodyDef groundDef;
  b2Body* ground = world.CreateBody(&groundDef);
  b2PolygonShape floor;
  floor.SetAsBox(50.0f, 1.0f);
  ground->CreateFixture(&floor, 0.0f);
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  for (int i = 0; i < 200; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(static_cast<float>(i % 20) - 10.0f, 2.0f + static_cast<float>(i / 20));
    world.CreateBody(&def)->CreateFixture(&box, 1.0f);
  }
  for (int i = 0; i < 30; ++i) world.Step(1.0f / 60.0f, 8, 3);
  EXPECT_GT(world.GetContactCount(), 100);
  const b2Profile& profile = world.GetProfile();
  for (const float ms : {profile.step, profile.collide, profile.solve, profile.solveInit,
                         profile.solveVelocity, profile.solvePosition, profile.broadphase, profile.solveTOI})
    EXPECT_EQ(ms, 0.0f);

  const b2Timer timer;
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  EXPECT_EQ(timer.GetMilliseconds(), 0.0f);
}

}  // namespace
}  // namespace engine
