// Sound records and their players: naming, placement, self-destruction, pitch steps.

#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "audio_test_scene.h"
#include "platform/audio/audio_source.h"
#include "toolkit/audio/sfx.h"
#include "toolkit/audio/sfx_instance.h"

namespace toolkit {
namespace {

using testing_audio::AudioScene;
using testing_audio::ClipOfFrames;

// Plays sound records and follows the player objects they create, from naming and placement to
// their removal. A record plays from its own clip, from a template player, or from both, and
// either under a parent or at the top of the scene. Players are held through Ref, which turns
// false once the object is destroyed, so a test can ask about a player after it has gone. The
// pitch tests below use the same audio scene but look only at the source's pitch.
class SFXTest : public ::testing::Test, public AudioScene {
 protected:
  // Makes a new object on each call, placed away from the origin so that a zero local position
  // differs from a zero world position.
  engine::Transform& Parent() {
    engine::GameObject& go = scene.CreateGameObject("Character");
    go.GetTransform().SetPosition({5, 0, 7});
    return go.GetTransform();
  }
};

TEST_F(SFXTest, APlayerNamedAfterItsClipPlaysUnderTheParentAndIsGoneOnceTheClipHasEnded) {
  SFX sfx;
  sfx.clip = ClipOfFrames("coin", 3);
  sfx.group = mixer->FindGroup("SFX");
  engine::Transform& parent = Parent();

  SFXInstance* instance = sfx.Play(parent);
  ASSERT_NE(instance, nullptr);
  const engine::Ref<engine::GameObject> player(instance->GetGameObject());
  EXPECT_EQ(player->Name(), "SFX_coin");
  EXPECT_EQ(player->GetTransform().Parent(), &parent);
  EXPECT_EQ(player->GetTransform().LocalPosition(), engine::Vector3::Zero());
  // This plain reference may be used only while the player exists, which here means up to the
  // third frame.
  engine::AudioSource& source = *instance->audioSource;
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.spatialBlend, 0.0f);
  EXPECT_EQ(source.outputAudioMixerGroup, sfx.group);

  // The clip ends within the third frame, and the player is removed by the update that follows, so
  // three frames leave it silent but present and the fourth destroys it.
  Frames(3);
  EXPECT_FALSE(source.IsPlaying()) << "the clip's three frames have been heard";
  EXPECT_TRUE(player);
  Frames(1);
  EXPECT_FALSE(player) << "destroyed in the frame after the end";
}

TEST_F(SFXTest, ATemplateWithoutClipIsNamedNoclipAndGoneOneFrameLater) {
  engine::GameObject& tpl = scene.CreateTemplate("Player");
  // The player's audioSource field is left unset on purpose, so the created instance has to find
  // the source on its own object.
  tpl.AddComponent<engine::AudioSource>();
  SFX sfx;
  // A template alone is enough for Play to create a player, even when neither it nor the record
  // has a clip.
  sfx.customPrefab = engine::Ref<SFXInstance>(tpl.AddComponent<SFXInstance>());

  SFXInstance* instance = sfx.Play(scene);
  ASSERT_NE(instance, nullptr);
  const engine::Ref<engine::GameObject> player(instance->GetGameObject());
  EXPECT_EQ(player->Name(), "SFX_noclip");
  EXPECT_EQ(player->GetTransform().Parent(), nullptr);
  EXPECT_EQ(instance->audioSource.Get(), player->GetComponent<engine::AudioSource>()) << "found at creation";
  // Without a clip nothing ever plays, so the first update already counts as the end.
  Frames(1);
  EXPECT_FALSE(player);
}

TEST_F(SFXTest, TheRecordsClipReplacesTheTemplatesAndAKeptPlayerStays) {
  engine::GameObject& tpl = scene.CreateTemplate("Player");
  tpl.AddComponent<engine::AudioSource>().clip = ClipOfFrames("template_clip", 1);
  tpl.AddComponent<SFXInstance>().autoDestroyOnEnd = false;
  SFX sfx;
  sfx.customPrefab = engine::Ref<SFXInstance>(tpl.GetComponent<SFXInstance>());
  sfx.clip = ClipOfFrames("record_clip", 1);

  SFXInstance* instance = sfx.Play(Parent());
  const engine::Ref<engine::GameObject> player(instance->GetGameObject());
  EXPECT_EQ(player->Name(), "SFX_record_clip");
  // A one-frame clip would have its player removed by the second frame, so three frames go past
  // that point.
  Frames(3);
  EXPECT_TRUE(player) << "without autoDestroyOnEnd the player is kept";
  EXPECT_EQ(scene.ProcessCount(engine::Process::Update), 0u) << "and costs nothing per frame";
}

TEST_F(SFXTest, NothingToPlayCreatesNothing) {
  const size_t before = scene.ObjectCount();
  // This record has neither a clip nor a template. Parent() runs after the count was taken, which
  // accounts for the one extra object.
  EXPECT_EQ(SFX{}.Play(Parent()), nullptr);
  EXPECT_EQ(scene.ObjectCount(), before + 1) << "only the parent made here";
}

TEST_F(SFXTest, APlayerGoesWithItsParentWhenTheParentIsDeactivated) {
  SFX sfx;
  // A hundred frames are more than three seconds, so the end of the clip cannot be what removes
  // the player.
  sfx.clip = ClipOfFrames("long", 100);
  engine::Transform& parent = Parent();
  const engine::Ref<engine::GameObject> player(sfx.Play(parent)->GetGameObject());
  parent.GetGameObject().SetActive(false);
  Frames(1);
  EXPECT_FALSE(player);
}

// One row of the pitch table: the scale, the number of steps taken along it, and the expected
// distance from the original pitch in semitones, which may be negative.
struct PitchCase {
  const char* name;
  // A view that owns nothing, so the scale it refers to must outlive the test case.
  std::span<const int> scale;
  int count;
  int semitones;
};

class PitchScaleTest : public ::testing::TestWithParam<PitchCase>, public AudioScene {};

TEST_P(PitchScaleTest, TheSourceClimbsTheScaleBySemitonesOf1_06) {
  const PitchCase& c = GetParam();
  SFX sfx;
  sfx.clip = ClipOfFrames("tile", 1);
  SFXInstance& instance = *sfx.Play(scene);
  instance.RisingPitchShiftingScale(c.scale, c.count);
  // Read before any frame runs, while the one-frame player still exists. For example, 2 semitones
  // give 1.06 squared, or 1.1236, and 0 semitones leave the pitch at 1.
  EXPECT_FLOAT_EQ(instance.audioSource->pitch, std::pow(1.06f, static_cast<float>(c.semitones)));
}

// The rows cover the edges: a zero or negative count and an empty scale leave the pitch unchanged,
// counts beyond one pass continue or wrap, and a looping scale can end below the start, where -2
// gives about 0.89. GoogleTest builds test names from the first field, so it must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scales, PitchScaleTest,
                         ::testing::Values(PitchCase{"majorEight", SFXInstance::majorScale, 8, 14},
                                           PitchCase{"majorZero", SFXInstance::majorScale, 0, 0},
                                           PitchCase{"negativeCount", SFXInstance::majorScale, -3, 0},
                                           PitchCase{"loopComesBackDown", SFXInstance::majorScaleLoop, 7, -2},
                                           PitchCase{"mirroredWrapsRound", SFXInstance::majorScaleMirrored,
                                                     15, 2},
                                           PitchCase{"emptyScale", std::span<const int>{}, 4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace toolkit
