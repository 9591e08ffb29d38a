// Visual effects: spawned from the pool at a spawner, played in order (animator,
// particles, sound, camera trigger), and the faults of a template.

#include <gtest/gtest.h>

#include <stdexcept>

#include "audio_test_scene.h"
#include "platform/animation/animator.h"
#include "platform/effects/particle_system.h"
#include "platform/render/render_registry.h"
#include "platform/scene/transform.h"
#include "toolkit/audio/fx.h"
#include "toolkit/audio/fx_cam_animator.h"
#include "toolkit/pooling/pooled_object.h"
#include "toolkit/pooling/pools_manager.h"

namespace toolkit {
namespace {

using testing_audio::AudioScene;
using testing_audio::ClipOfFrames;

// AudioScene is a base, so its scene, log and listener exist before this constructor builds the
// pools, the template, the camera and the spawner in them. The raw pointers below refer to objects
// made in that scene. Tests adjust the template before the first play, because what plays is a
// clone of it.
class FXTest : public ::testing::Test, public AudioScene {
 protected:
  FXTest() {
    engine::RenderRegistry::Of(scene).SetDrawn(true);  // as a window's drawer does
    scene.CreateGameObject("Pools").AddComponent<PoolsManager>();
    engine::GameObject& tpl = scene.CreateTemplate("StunFX");
    tpl.AddComponent<PooledObject>();
    fxTemplate = &tpl.AddComponent<FX>();
    fxTemplate->animator = engine::Ref<engine::Animator>(tpl.AddComponent<engine::Animator>());
    fxTemplate->particles = engine::Ref<engine::ParticleSystem>(
        scene.CreateChild("Sparks", tpl.GetTransform()).AddComponent<engine::ParticleSystem>());
    fxTemplate->particlesArray.emplace_back(
        scene.CreateChild("Ring", tpl.GetTransform()).AddComponent<engine::ParticleSystem>());
    fxTemplate->soundFx.clip = ClipOfFrames("stun", 2);
    fxTemplate->cameraTrigger = "Shake";

    engine::GameObject& cam = scene.CreateGameObject("MainCamera");
    camAnimator = &cam.AddComponent<engine::Animator>();
    cam.AddComponent<FXCamAnimator>().animator = engine::Ref<engine::Animator>(camAnimator);

    engine::GameObject& holder = scene.CreateGameObject("Character");
    holder.GetTransform().SetPosition({10, 0, 0});
    spawner = &scene.CreateGameObject("Head", &holder.GetTransform()).GetTransform();
    // The holder has no rotation, so the spawner's world position is (10,0,0) + (0,2,1) =
    // (10,2,1). The offset parent and the quarter turn keep local and world values apart: an
    // effect left at the origin or unrotated would fail the pose checks.
    spawner->SetLocalPosition({0, 2, 1});
    spawner->SetLocalEulerAngles({0, 90, 0});
  }

  // Compares by distance, because world poses pass through float rotations and need not match bit
  // for bit. A failure prints the first argument only.
  static void ExpectNear(const engine::Vector3& a, const engine::Vector3& b) {
    EXPECT_NEAR((a - b).Magnitude(), 0.0f, 1e-4f) << a.x << "," << a.y << "," << a.z;
  }

  FX* fxTemplate;
  engine::Animator* camAnimator;
  engine::Transform* spawner;
};

TEST_F(FXTest, WithASpawnerAndNoParentTheEffectIsTheSpawnersChildAtItsWorldPose) {
  FX* fx = fxTemplate->PlayInstance(spawner);
  ASSERT_NE(fx, nullptr);
  EXPECT_NE(fx, fxTemplate);
  EXPECT_TRUE(fx->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(fx->GetTransform().Parent(), spawner);
  ExpectNear(fx->GetTransform().Position(), spawner->Position());
  // Forward and up together fix the whole rotation; forward alone would leave the roll unchecked.
  ExpectNear(fx->GetTransform().Forward(), spawner->Forward());
  ExpectNear(fx->GetTransform().Up(), spawner->Up());
  EXPECT_NE(fx->GetComponent<PooledObject>()->PoolId(), -1) << "taken from the pool";
}

TEST_F(FXTest, WithNeitherSpawnerNorParentTheEffectStaysAtTheTopWithZeroLocalValues) {
  FX* fx = fxTemplate->PlayNow();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->GetTransform().Parent(), nullptr);
  EXPECT_EQ(fx->GetTransform().LocalPosition(), engine::Vector3::Zero());
  EXPECT_EQ(fx->GetTransform().LocalRotation(), engine::Quaternion::Identity());
}

TEST_F(FXTest, TheDefaultSpawnerStandsInAndAnExplicitParentOnlyHoldsTheEffect) {
  // The default is set on the template, and PlayNow passes no spawner, so the stored one takes its
  // place as parent too.
  fxTemplate->defaultSpawningCont = engine::Ref<engine::Transform>(spawner);
  EXPECT_EQ(fxTemplate->PlayNow()->GetTransform().Parent(), spawner);

  engine::Transform& level = scene.CreateGameObject("Level").GetTransform();
  // Level was never moved, so a position equal to the spawner's shows that the pose comes from the
  // spawner and only the parent link from the second argument.
  FX* fx = fxTemplate->PlayInstance(spawner, &level);
  EXPECT_EQ(fx->GetTransform().Parent(), &level);
  ExpectNear(fx->GetTransform().Position(), spawner->Position());
}

TEST_F(FXTest, PlayingFiresTheAnimatorParticlesSoundAndCameraTriggerOfTheClone) {
  FX* fx = fxTemplate->PlayInstance(spawner);
  EXPECT_EQ(fx->animator->TriggerCount("Play"), 1);
  EXPECT_EQ(fxTemplate->animator->TriggerCount("Play"), 0) << "the template is untouched";
  EXPECT_TRUE(fx->particles->IsPlaying());
  // The clone's reference must lead to its own Sparks child. If it still led to the template's,
  // playing the clone would start the wrong particle system.
  EXPECT_NE(fx->particles.Get(), fxTemplate->particles.Get());
  EXPECT_TRUE(fx->particlesArray[0]->IsPlaying());
  ASSERT_NE(fx->SfxInstance(), nullptr);
  EXPECT_EQ(fx->SfxInstance()->GetGameObject().Name(), "SFX_stun");
  EXPECT_EQ(fx->SfxInstance()->GetTransform().Parent(), &fx->GetTransform());
  // The camera's animator is no part of the effect: FXCamAnimator links it to the trigger name
  // stored in cameraTrigger.
  EXPECT_EQ(camAnimator->TriggerCount("Shake"), 1);

  fx->StopParticles();
  EXPECT_FALSE(fx->particles->IsPlaying());
  EXPECT_FALSE(fx->particlesArray[0]->IsPlaying());
}

TEST_F(FXTest, MissingOptionalPartsAreSkipped) {
  fxTemplate->animator.Reset();
  fxTemplate->particles.Reset();
  fxTemplate->particlesArray.clear();
  fxTemplate->soundFx = SFX{};
  // The clone still carries the trigger name "Shake", so the zero count below comes from the
  // inactive camera and not from an empty setting.
  camAnimator->GetGameObject().SetActive(false);
  FX* fx = fxTemplate->PlayNow();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->SfxInstance(), nullptr);
  EXPECT_EQ(camAnimator->TriggerCount("Shake"), 0);
  EXPECT_EQ(FX::TryPlayInstance(nullptr, spawner), nullptr);
  // Read last, so it covers the play without parts and the call with a null template: both must
  // pass without a warning or an error.
  EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(FXTest, AnEmptyParticlesElementIsAFaultOfTheTemplate) {
  // The fixture already put Ring at index 0, so the empty element gets index 1, the one named in
  // the message.
  fxTemplate->particlesArray.emplace_back();
  try {
    fxTemplate->PlayInstance(spawner);
    FAIL() << "expected a configuration fault";
  } catch (const std::runtime_error& e) {
    // The name is that of the clone, StunFX_0, so the fault is raised once the instance exists and
    // not while the template is being filled.
    EXPECT_STREQ(e.what(), "FX 'StunFX_0': particlesArray[1] is empty");
  }
}

TEST_F(FXTest, AReleasedEffectIsReusedAndItsParticlesRestart) {
  FX* first = fxTemplate->PlayInstance(spawner);
  // Taken before the release, so that the object handed out by the second play can be compared
  // with the first one.
  const engine::Ref<FX> kept(first);
  PoolsManager::ReleaseObject(first->GetGameObject());
  EXPECT_FALSE(first->particles->IsAlive()) << "nothing shows while it waits in the pool";
  FX* second = fxTemplate->PlayInstance(spawner);
  EXPECT_EQ(second, kept.Get());
  EXPECT_TRUE(second->particles->IsPlaying());
  // The trigger count lives on the reused animator and is not cleared by pooling: one play before
  // the release and one after it give 2.
  EXPECT_EQ(second->animator->TriggerCount("Play"), 2);
}

TEST_F(FXTest, AnEffectThatHasPlayedOutCostsNothingPerFrame) {
  FX* fx = fxTemplate->PlayInstance(spawner);
  // Checked first, because the zero at the end would prove nothing if the effect had never been in
  // a frame list.
  EXPECT_GT(scene.ProcessCount(engine::Process::Update), 0u) << "particles and sound at work";
  Frames(3 * 32);  // three seconds: the particles' duration and lifetime, the clip's two frames
  EXPECT_FALSE(fx->particles->IsAlive());
  EXPECT_EQ(fx->SfxInstance(), nullptr) << "the sound player went at the end of its clip";
  EXPECT_EQ(scene.ProcessCount(engine::Process::Update), 0u) << "the idle effect is in no frame list";
  EXPECT_EQ(scene.ProcessCount(engine::Process::LateUpdate), 0u);
}

}  // namespace
}  // namespace toolkit
