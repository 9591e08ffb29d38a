// Particle systems: emission by burst and rate, lifetimes, stop and the
// per-frame list (an idle effect is in none).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/effects/particle_system.h"
#include "platform/math/mathf.h"
#include "platform/render/render_registry.h"
#include "platform/scene/scene.h"

namespace engine {
namespace {

// Steps a scene by hand and counts the particles left after each stage of a system's life. Play()
// emits the burst itself, then frames emit by rate until the duration ends, and the system leaves
// the scene's Update list when it has nothing more to simulate. All of this depends on the scene
// being marked as drawn, which the fixture does before a system exists. A frame is 1/32 s, a power
// of two, so times add up without rounding and the expected counts can be exact.
constexpr double kFrame = 1.0 / 32.0;

class ParticleSystemTest : public ::testing::Test {
 protected:
  ParticleSystemTest() { RenderRegistry::Of(scene).SetDrawn(true); }  // as a window's drawer does

  // Returns an idle system; tests change its fields before calling Play(). In frames, the emission
  // lasts 8 (0.25 s) and a particle lives 16 (0.5 s).
  ParticleSystem& Make() {
    GameObject& go = scene.CreateGameObject("Sparks");
    go.GetTransform().SetPosition({1, 2, 3});
    auto& p = go.AddComponent<ParticleSystem>();
    p.startColor = Color(1, 0, 0);
    p.startSize = 0.5f;
    p.startSpeed = 2.0f;
    p.startLifetime = 0.5f;
    p.burstCount = 5;
    p.rateOverTime = 32.0f;  // one per frame of 1/32 s: binary-exact steps
    p.duration = 0.25f;
    return p;
  }
  Scene scene;
};

TEST_F(ParticleSystemTest, ABurstThenTheRateForTheDurationThenTheLastParticleDies) {
  ParticleSystem& p = Make();
  EXPECT_EQ(scene.ProcessCount(Process::Update), 0u) << "idle: in no list";
  p.Play();
  ASSERT_EQ(p.Particles().size(), 5u);
  for (const Particle& q : p.Particles()) {
    EXPECT_EQ(q.position, Vector3(1, 2, 3));
    EXPECT_NEAR(q.velocity.Magnitude(), 2.0f, 1e-5f);
    EXPECT_EQ(q.color, Color(1, 0, 0));
    EXPECT_EQ(q.size, 0.5f);
  }
  for (int i = 0; i < 8; ++i) scene.RunFrame(kFrame);  // the 0.25 s of emission
  // 5 from the burst and one from each of 8 frames. The first particle has flown 2.0 * 0.25 = 0.5
  // units.
  EXPECT_EQ(p.Particles().size(), 13u);
  EXPECT_NEAR((p.Particles()[0].position - Vector3(1, 2, 3)).Magnitude(), 0.5f, 1e-4f);
  EXPECT_TRUE(p.IsPlaying()) << "still showing what it emitted";
  // The burst dies at frame 16 and the particles of frames 1 to 8 at frames 17 to 24. After 8 + 15
  // = 23 frames only the last remains, and one more frame ends it and the playing state.
  for (int i = 0; i < 15; ++i) scene.RunFrame(kFrame);
  EXPECT_EQ(p.Particles().size(), 1u) << "the last one emitted lives its full 0.5 s";
  EXPECT_TRUE(p.IsPlaying());
  scene.RunFrame(kFrame);
  EXPECT_TRUE(p.Particles().empty());
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_EQ(scene.ProcessCount(Process::Update), 0u);
}

// Confetti: thrown up within its cone at speeds and sizes of its spread, it slows with
// drag and falls with gravity.
TEST_F(ParticleSystemTest, AConeKeepsDirectionsNearUpSpreadVariesAndGravityBringsThemDown) {
  ParticleSystem& p = Make();
  p.rateOverTime = 0.0f;
  p.burstCount = 200;
  // Raised along with the burst, since the limit cuts bursts too.
  p.maxParticles = 200;
  p.startLifetime = 3.0f;
  p.startSpeed = 4.0f;
  p.coneAngle = 40.0f;
  p.speedSpread = 0.5f;
  p.sizeSpread = 0.5f;
  p.gravity = 9.0f;
  p.drag = 0.5f;
  p.Play();
  ASSERT_EQ(p.Particles().size(), 200u);
  float slowest = 4.0f, smallest = 0.5f;
  for (const Particle& q : p.Particles()) {
    const float speed = q.velocity.Magnitude();
    // For a unit direction, y is the cosine of its angle from straight up, so a larger value means
    // closer to up; 40 degrees gives about 0.766.
    EXPECT_GE(q.velocity.y / speed, std::cos(40.0f * Mathf::Deg2Rad) - 1e-5f) << "within the cone";
    // A spread of 0.5 takes away up to half of the start value: speeds run from 2 to 4, sizes from
    // 0.25 to 0.5.
    EXPECT_GE(speed, 2.0f - 1e-5f);
    EXPECT_LE(speed, 4.0f + 1e-5f);
    EXPECT_GE(q.size, 0.25f - 1e-6f);
    slowest = std::min(slowest, speed);
    smallest = std::min(smallest, q.size);
  }
  EXPECT_LT(slowest, 2.5f) << "speeds spread";
  EXPECT_LT(smallest, 0.3f) << "sizes spread";
  // Half of the 3 s lifetime, so the particles are still there to be checked.
  for (int i = 0; i < 48; ++i) scene.RunFrame(kFrame);  // 1.5 s
  for (const Particle& q : p.Particles()) {
    EXPECT_LT(q.velocity.y, 0.0f) << "falling by now";
    EXPECT_LT(q.position.y, 2.0f) << "below where they were thrown from";
  }
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndDisablingClearsAtOnce) {
  ParticleSystem& p = Make();
  p.looping = true;
  p.Play();
  scene.RunFrame(kFrame);
  p.Stop();
  // Stop() ends the playing state at once, unlike an emission that runs out, which counts as
  // playing until its last particle dies. IsAlive() still reports the particles in flight.
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_TRUE(p.IsAlive());
  const size_t alive = p.Particles().size();
  scene.RunFrame(kFrame);
  // The count is steady only because two frames are far short of the 16 a particle lives.
  EXPECT_EQ(p.Particles().size(), alive) << "no new particles after Stop";
  p.Play();
  // The 6 particles still in flight are dropped, otherwise there would be 11.
  EXPECT_EQ(p.Particles().size(), 5u) << "Play restarts from the burst";
  p.GetGameObject().SetActive(false);
  EXPECT_FALSE(p.IsAlive());
  EXPECT_EQ(scene.ProcessCount(Process::Update), 0u);
}

TEST_F(ParticleSystemTest, EmissionStopsAtMaxParticlesAndAClonedPlayingSystemStartsIdle) {
  ParticleSystem& p = Make();
  p.burstCount = 50;
  p.maxParticles = 8;
  p.Play();
  EXPECT_EQ(p.Particles().size(), 8u);
  // The copy takes the settings, but neither the 8 live particles nor the playing state.
  ParticleSystem& copy = scene.Instantiate(p);
  EXPECT_FALSE(copy.IsAlive());
  EXPECT_EQ(copy.maxParticles, 8);
}

TEST_F(ParticleSystemTest, UntilTheSceneIsDrawnAPlayEmitsNothingAndALoopingOneStartsAtTheFirstDrawnFrame) {
  // A scene of its own, because the fixture's is already marked as drawn.
  Scene headless;
  const auto make = [&](bool looping) -> ParticleSystem& {
    auto& p = headless.CreateGameObject("Sparks").AddComponent<ParticleSystem>();
    p.burstCount = 5;
    p.rateOverTime = 32.0f;
    p.looping = looping;
    return p;
  };
  ParticleSystem& once = make(false);
  ParticleSystem& looping = make(true);
  once.Play();
  looping.Play();
  EXPECT_FALSE(once.IsAlive()) << "a play of a fixed duration is over at once";
  EXPECT_TRUE(looping.IsPlaying());
  EXPECT_TRUE(looping.Particles().empty());
  headless.RunFrame(kFrame);
  EXPECT_EQ(headless.ProcessCount(Process::Update), 0u) << "nothing simulated";

  RenderRegistry::Of(headless).SetDrawn(true);
  headless.RunFrame(kFrame);
  // The burst belongs to Play(), which came before drawing began, so only the rate counts: 32 a
  // second for 1/32 s gives 1. The fixed-duration play is not made up for later.
  EXPECT_EQ(looping.Particles().size(), 1u) << "the rate's first particle";
  EXPECT_FALSE(once.IsAlive());
  once.Play();
  EXPECT_EQ(once.Particles().size(), 5u) << "drawn: the burst";

  // Takes effect without a frame: particles go and both systems leave the Update list, but the
  // looping one still counts as playing.
  RenderRegistry::Of(headless).SetDrawn(false);
  EXPECT_TRUE(looping.Particles().empty());
  EXPECT_TRUE(looping.IsPlaying());
  EXPECT_FALSE(once.IsAlive());
  EXPECT_EQ(headless.ProcessCount(Process::Update), 0u);
}

}  // namespace
}  // namespace engine
