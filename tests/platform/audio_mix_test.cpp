// The mix as heard: known samples through volume, groups in dB and the listener
// switch; clip ends in a headless run; pitch, loops and stalls.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio_test_scene.h"
#include "platform/audio/audio_format.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"

namespace engine {
namespace {

using testing_audio::AudioScene;
using testing_audio::RampClip;

// Gives each source its own GameObject and turns playOnAwake off, so a test decides by its Play()
// call when sound starts. A null clip is allowed and leaves the source with nothing to play.
AudioSource& AddSource(Scene& scene, AudioClipPtr clip, bool loop = false) {
  auto& source = scene.CreateGameObject("Source").AddComponent<AudioSource>();
  source.playOnAwake = false;
  source.clip = std::move(clip);
  source.loop = loop;
  return source;
}

// One row of the gain table. The dB fields are what the mixer is given; expectedGain is linear,
// 10^(dB/20) per group, so -6 dB is 0.50118723 and two such groups in a chain multiply to about
// 0.2512.
struct GainCase {
  const char* name;
  float volume;
  float sfxDb;
  float masterDb;
  bool listenerOn;
  float expectedGain;
};

class MixGainTest : public ::testing::TestWithParam<GainCase> {};

TEST_P(MixGainTest, KnownClipComesOutScaledByVolumeGroupsAndListener) {
  const GainCase& c = GetParam();
  AudioScene a;
  auto mixer = AudioMixer::CreateDefault();
  ASSERT_TRUE(mixer->SetFloat("SFXVolume", c.sfxDb));
  ASSERT_TRUE(mixer->SetFloat("MasterVolume", c.masterDb));
  a.listener->SetEnabled(c.listenerOn);
  // Left samples run 0.01 to 0.08 and the right ones are their negatives, so swapped channels or a
  // shifted frame would show. Even at +6 dB the peak is about 0.16, far below full scale, so
  // limiting plays no part here.
  AudioSource& source = AddSource(a.scene, RampClip("ramp", 8));
  source.volume = c.volume;
  source.outputAudioMixerGroup = mixer->FindGroup("SFX");
  source.Play();

  // Two frames more than the clip holds, to see the silence after its end; the span is interleaved
  // stereo, hence 20 samples.
  const std::span<const float> out = a.system->Mix(10);
  ASSERT_EQ(out.size(), 20u);
  for (int i = 0; i < 8; ++i) {
    // For halfVolumeMinus6dB the last left sample is 0.08 * 0.5 * 0.50118723, about 0.02005.
    EXPECT_NEAR(out[2 * i], (i + 1) * 0.01f * c.expectedGain, 1e-6f) << "left frame " << i;
    EXPECT_NEAR(out[2 * i + 1], -(i + 1) * 0.01f * c.expectedGain, 1e-6f) << "right frame " << i;
  }
  EXPECT_EQ(out[16], 0.0f) << "nothing after the clip's end";
  // Holds for the silent rows too: a source that nobody hears still moves through its clip and
  // ends.
  EXPECT_FALSE(source.IsPlaying());
}

// The -80 dB row tells true silence from mere quiet: a plain conversion gives a gain of 0.0001,
// and 0.08 times that is 8e-6, outside the 1e-6 tolerance. The row names become test names, so
// they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Gains, MixGainTest,
    ::testing::Values(GainCase{"unity", 1.0f, 0.0f, 0.0f, true, 1.0f},
                      GainCase{"halfVolumeMinus6dB", 0.5f, -6.0f, 0.0f, true, 0.5f * 0.50118723f},
                      GainCase{"groupAndMasterMultiply", 1.0f, -6.0f, -6.0f, true, 0.50118723f * 0.50118723f},
                      GainCase{"plus6dB", 1.0f, 6.0f, 0.0f, true, 1.9952623f},
                      GainCase{"minus80IsSilent", 1.0f, -80.0f, 0.0f, true, 0.0f},
                      GainCase{"minus100IsSilent", 1.0f, -100.0f, 0.0f, true, 0.0f},
                      GainCase{"volumeAboveOneIsClamped", 3.0f, 0.0f, 0.0f, true, 1.0f},
                      GainCase{"noListenerIsSilent", 1.0f, 0.0f, 0.0f, false, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioMixerTest, ParametersReadBackAsSetAndUnknownNamesAreRefused) {
  auto mixer = AudioMixer::CreateDefault();
  float value = 42.0f;
  EXPECT_TRUE(mixer->SetFloat("MusicVolume", -100.0f));
  EXPECT_TRUE(mixer->GetFloat("MusicVolume", value));
  EXPECT_EQ(value, -100.0f) << "stored as set, heard as silence";
  // Compared exactly: converting -100 dB without a cutoff would give 0.00001, not zero.
  EXPECT_EQ(mixer->FindGroup("Music")->EffectiveGain(), 0.0f);

  EXPECT_FALSE(mixer->SetFloat("NoSuchVolume", 0.0f));
  EXPECT_FALSE(mixer->GetFloat("NoSuchVolume", value));
  EXPECT_EQ(value, -100.0f) << "untouched on failure";
  // The name is known here, so it is the NaN value itself that is refused.
  EXPECT_FALSE(mixer->SetFloat("MusicVolume", std::nanf("")));
  // The default mixer already exposes this name, and asking for it on another group does not
  // rebind it.
  EXPECT_FALSE(mixer->ExposeVolume("MusicVolume", mixer->Master())) << "a name is exposed once";
}

// At pitch 2 the read position moves two clip frames per output frame: 0, 2, 4, 6 give 0.01, 0.03,
// 0.05, 0.07, and the fifth output frame is already past the end.
TEST(AudioMixTest, PitchTwoPlaysEveryOtherFrameAndEndsInHalfTheTime) {
  AudioScene a;
  AudioSource& source = AddSource(a.scene, RampClip("ramp", 8));
  source.pitch = 2.0f;
  source.Play();
  const std::span<const float> out = a.system->Mix(6);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[2 * i], (2 * i + 1) * 0.01f, 1e-6f);
  EXPECT_EQ(out[8], 0.0f);
  EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioMixTest, HalfPitchInterpolatesBetweenFrames) {
  AudioScene a;
  AudioSource& source = AddSource(a.scene, RampClip("ramp", 4));
  source.pitch = 0.5f;
  source.Play();
  const std::span<const float> out = a.system->Mix(4);
  // Read positions 0, 0.5, 1 and 1.5; the halves are the mean of their neighbours, such as (0.01 +
  // 0.02) / 2 = 0.015.
  const float expected[] = {0.01f, 0.015f, 0.02f, 0.025f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[2 * i], expected[i], 1e-6f);
  EXPECT_TRUE(source.IsPlaying());
  // PlaybackTime measures the position in the clip, not the time elapsed: four output frames at
  // half pitch are two clip frames.
  EXPECT_NEAR(source.PlaybackTime(), 2.0 / kSampleRate, 1e-9);
}

TEST(AudioMixTest, LoopWrapsAcrossBlocksWithoutEnding) {
  AudioScene a;
  // Three clip frames against blocks of two put the wrap inside the second block, which must hold
  // frame 3 and then frame 1 with no gap. The sixth output frame lands exactly on the clip's end,
  // where a looping source must still be playing.
  AudioSource& source = AddSource(a.scene, RampClip("ramp", 3), true);
  source.Play();
  std::vector<float> heard;
  for (int block = 0; block < 3; ++block)
    for (int i = 0; const float s : a.system->Mix(2))
      if (i++ % 2 == 0) heard.push_back(s);
  const std::vector<float> expected{0.01f, 0.02f, 0.03f, 0.01f, 0.02f, 0.03f};
  ASSERT_EQ(heard.size(), expected.size());
  for (size_t i = 0; i < heard.size(); ++i) EXPECT_NEAR(heard[i], expected[i], 1e-6f);
  EXPECT_TRUE(source.IsPlaying());
}

TEST(AudioMixTest, AStallLongerThanTheMixWindowStillAdvancesSources) {
  AudioScene a;
  const int64_t frames = AudioSystem::kMaxMixFrames * 3;
  AudioSource& source =
      AddSource(a.scene, AudioClip::FromStereo("long", std::vector<float>(frames * 2, 0.5f)));
  source.Play();
  // The returned block is capped at kMaxMixFrames stereo frames, while the source moves on by the
  // full number asked for.
  EXPECT_EQ(a.system->Mix(frames - 10).size(), static_cast<size_t>(AudioSystem::kMaxMixFrames * 2));
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.PlaybackTime(), static_cast<double>(frames - 10) / kSampleRate, 1e-9);
  // The last ten frames bring the position exactly to the end, and that alone stops the source; no
  // further Mix is needed.
  a.system->Mix(10);
  EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioMixTest, AClipNotMadeYetPlaysSilentlyWhileUnheardAndIsMadeWhenHeard) {
  // A looping and a one-shot source at a pitch off the sample grid, muted by their
  // volume: a deferred clip moves through the same positions as a ready one, without
  // being made, and is made once it is heard.
  for (const bool loop : {true, false}) {
    AudioScene a;
    int made = 0;
    const AudioClipPtr ready = RampClip("ramp", 5);
    const std::vector<float> samples(ready->Samples().begin(), ready->Samples().end());
    // The frame count is given up front, so position, wrap and end can be worked out without the
    // samples. The maker captures by reference and counts its calls.
    const AudioClipPtr deferred = AudioClip::Deferred("ramp", 5, [&] {
      ++made;
      return samples;
    });
    AudioSource& heardFrom = AddSource(a.scene, ready, loop);
    AudioSource& later = AddSource(a.scene, deferred, loop);
    for (AudioSource* source : {&heardFrom, &later}) {
      // Each block of three frames advances 2.1 clip frames, so the positions are 2.1, 4.2, 6.3
      // and 8.4. In the third block the five-frame one-shot ends and the loop wraps to 1.3.
      source->pitch = 0.7f;
      source->volume = 0.0f;
      source->Play();
    }
    for (int block = 0; block < 4; ++block) {
      a.system->Mix(3);
      // Exact equality of the times is intended: both clips must go through the same arithmetic,
      // rounding included.
      EXPECT_EQ(later.PlaybackTime(), heardFrom.PlaybackTime()) << loop << " block " << block;
      EXPECT_EQ(later.IsPlaying(), heardFrom.IsPlaying()) << loop << " block " << block;
    }
    EXPECT_EQ(made, 0) << "nobody heard it";
    EXPECT_FALSE(deferred->Ready());
    // The one-shot has ended by now, so raising its volume would make nothing heard.
    if (!loop) continue;
    later.volume = 1.0f;
    // The ready source stays at volume 0, so what comes out is the deferred clip alone, from
    // position 3.4, between its samples 0.04 and 0.05.
    const std::span<const float> out = a.system->Mix(1);
    EXPECT_EQ(made, 1);
    EXPECT_NE(out[0], 0.0f) << "heard at once";
  }
}

// The parameter is passed to AudioSystem::Options: true runs with the dummy device, false with
// none. Both must give the same timing and the same samples.
class HeadlessEndTest : public ::testing::TestWithParam<bool> {};

TEST_P(HeadlessEndTest, ANonLoopingSourceStopsAtItsEndFollowingTheFrameClock) {
  AudioScene a(AudioSystem::Options{GetParam()});
  // 0.1 s: six frames of 1/60 s.
  AudioSource& source =
      AddSource(a.scene, AudioClip::FromStereo("tenth", std::vector<float>(4800 * 2, 0.25f)));
  source.Play();
  std::vector<float> heard;
  a.system->SetOutputTap(
      [&](std::span<const float> block) { heard.insert(heard.end(), block.begin(), block.end()); });
  // Each frame mixes 800 of the clip's 4800 frames, so after five frames 4000 are played and the
  // source is still going; the sixth reaches the end and stops it within that same frame.
  for (int frame = 1; frame <= 5; ++frame) {
    a.scene.RunFrame(1.0 / 60.0);
    EXPECT_TRUE(source.IsPlaying()) << "frame " << frame;
  }
  a.scene.RunFrame(1.0 / 60.0);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(a.system->PlayingCount(), 0u);
  ASSERT_EQ(heard.size(), 6u * 800u * 2u) << "one block of the frame's real duration per frame";
  // First and last samples at the clip's level show that no silence was put in before or after it.
  EXPECT_EQ(heard.front(), 0.25f);
  EXPECT_EQ(heard.back(), 0.25f);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutDevice, HeadlessEndTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "DummyDevice" : "NoDevice"; });

TEST(AudioMixTest, PlaybackFollowsRealTimeWhileTheGameIsPaused) {
  AudioScene a;
  AudioSource& source =
      AddSource(a.scene, AudioClip::FromStereo("tenth", std::vector<float>(4800 * 2, 0.25f)));
  // Scaled game time stands still, yet six frames of 1/60 s of real time must still use up the 0.1
  // s clip.
  a.scene.Time().SetTimeScale(0.0f);
  source.Play();
  for (int frame = 0; frame < 6; ++frame) a.scene.RunFrame(1.0 / 60.0);
  EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioSourceTest, PlayOnAwakeStartsOnEnableAndDisablingStops) {
  AudioScene a;
  GameObject& go = a.scene.CreateGameObject("Music");
  // Deactivated before the component is added, so clip and loop can be set before the first
  // enable, which is what starts a playOnAwake source.
  go.SetActive(false);
  auto& source = go.AddComponent<AudioSource>();
  source.clip = RampClip("ramp", 100);
  source.loop = true;
  EXPECT_FALSE(source.IsPlaying());
  go.SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
  go.SetActive(false);
  EXPECT_FALSE(source.IsPlaying());

  // Play() on an inactive object is refused with a warning rather than put off; the capture has to
  // exist before the call to see it.
  LogCapture log;
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can not play a disabled audio source"));
}

TEST(AudioSourceTest, WithoutAClipNothingPlays) {
  AudioScene a;
  AudioSource& source = AddSource(a.scene, nullptr);
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioSourceTest, ACloneOfAPlayingSourceStartsSilent) {
  AudioScene a;
  AudioSource& source = AddSource(a.scene, RampClip("ramp", 100), true);
  source.Play();
  // Moves the original off position 0, so the clone's zero time shows a fresh start and not a
  // copied one.
  a.system->Mix(10);
  AudioSource& copy = a.scene.Instantiate(source);
  EXPECT_FALSE(copy.IsPlaying());
  EXPECT_EQ(copy.PlaybackTime(), 0.0);
  EXPECT_EQ(copy.clip, source.clip);
}

TEST(AudioSpatialTest, ASoundToTheListenersRightIsLouderOnTheRightAndFallsOffWithDistance) {
  AudioScene a;
  AudioSource& source = AddSource(a.scene, AudioClip::FromStereo("dc", std::vector<float>(20, 1.0f)));
  source.spatialBlend = 1.0f;
  source.GetTransform().SetPosition({4, 0, 0});
  source.Play();
  const std::span<const float> out = a.system->Mix(1);
  EXPECT_NEAR(out[0], 0.0f, 1e-6f);
  // At distance 4 the level falls to 1/4, and a sound fully to one side gets sqrt(2) on that side
  // and nothing on the other: about 0.3536.
  EXPECT_NEAR(out[1], 0.25f * std::sqrt(2.0f), 1e-5f);
}

TEST(AudioSpatialTest, WithinItsMinDistanceASoundKeepsItsFullLevel) {
  AudioScene a;
  AudioSource& source = AddSource(a.scene, AudioClip::FromStereo("dc", std::vector<float>(20, 0.5f)));
  source.spatialBlend = 1.0f;
  source.minDistance = 6.0f;
  source.GetTransform().SetPosition({0, 0, 4});
  source.Play();
  std::span<const float> out = a.system->Mix(1);
  EXPECT_NEAR(out[0], 0.5f, 1e-5f) << "straight ahead, nearer than 6 m";
  // Beyond minDistance the level is minDistance / distance, here 6 / 12, so 0.5 becomes 0.25. The
  // move is heard in the very next block.
  source.GetTransform().SetPosition({0, 0, 12});
  out = a.system->Mix(1);
  EXPECT_NEAR(out[0], 0.25f, 1e-5f) << "twice the min distance: half";
}

// However many loud sources sum up, the master bus keeps every sample within full
// scale, and a quiet sound after the burst comes back to its own level.
TEST(AudioLimiterTest, ALoudMixNeverLeavesFullScaleAndQuietSoundRecovers) {
  AudioScene a;
  std::vector<float> loud;
  for (int i = 0; i < 9600; ++i) {
    // Neighbouring samples jump between 0.9 and 1.0 of the sine, so peaks come from one sample to
    // the next rather than smoothly.
    const float s = std::sin(static_cast<float>(i) * 0.05f) * (i % 3 == 0 ? 1.0f : 0.9f);
    loud.push_back(s);
    loud.push_back(-s);
  }
  const AudioClipPtr burst = AudioClip::FromStereo("burst", loud);
  // Eight sources start together on the same clip and add up in phase, to nearly eight times full
  // scale.
  for (int i = 0; i < 8; ++i) {
    AudioSource& source = AddSource(a.scene, burst);
    source.Play();
  }
  float loudest = 0.0f, sum = 0.0f;
  // Twelve blocks of 800 frames cover exactly the 9600 frames of the burst.
  for (int block = 0; block < 12; ++block)
    for (float s : a.system->Mix(800)) {
      loudest = std::max(loudest, std::fabs(s));
      sum += std::fabs(s);
    }
  EXPECT_LE(loudest, 1.0f);
  EXPECT_GT(loudest, 0.9f) << "limited, not silenced";
  // Summed over 19200 samples, this needs a mean level above about 0.05, so a lone peak followed
  // by near silence would fail.
  EXPECT_GT(sum, 1000.0f);

  for (int i = 0; i < 10; ++i) a.system->Mix(9600);  // the burst ends; the gain recovers in 2 s
  AudioSource& quiet = AddSource(a.scene, AudioClip::FromStereo("quiet", std::vector<float>(200, 0.3f)));
  quiet.Play();
  const std::span<const float> out = a.system->Mix(50);
  // The tolerance leaves the master gain at most about 0.3 percent short of full recovery.
  EXPECT_NEAR(out[0], 0.3f, 1e-3f);
}

}  // namespace
}  // namespace engine
