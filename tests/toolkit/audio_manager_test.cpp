// The audio switches and the music: group mutes in dB, the listener, cross-fades.

#include "toolkit/audio/audio_manager.h"

#include <gtest/gtest.h>

#include "audio_test_scene.h"
#include "platform/audio/audio_source.h"

namespace toolkit {
namespace {

using testing_audio::AudioScene;
using testing_audio::ClipOfFrames;

// Drives the audio manager against a real mixer, listener and music sources. Switches are checked
// by reading the mixer's parameters back, music by each source's playing state and volume.
// Cross-fades move only with Frames(), and since a frame is 1/32 s, a binary-exact value, the
// expected volumes can be compared exactly.
class AudioManagerTest : public ::testing::Test, public AudioScene {
 protected:
  AudioManagerTest() {
    manager = &scene.CreateGameObject("Audio").AddComponent<AudioManager>();
    // The fixture keeps its own hold on the mixer, so tests can read levels directly or take the
    // mixer away from the manager.
    manager->mixer = mixer;
    manager->listener = engine::Ref<engine::AudioListener>(listener);
    manager->sfxVolumeParamName = "SFXVolume";
    manager->musicVolumeParamName = "MusicVolume";
  }
  // The source loops, so it never stops by reaching its end; when a test finds it silent, the
  // manager has stopped it.
  engine::AudioSource& Music(const char* name) {
    auto& s = scene.CreateGameObject(name).AddComponent<engine::AudioSource>();
    s.playOnAwake = false;
    s.loop = true;
    s.clip = ClipOfFrames(name, 64);
    return s;
  }
  float Param(const char* name) const {
    // This start value matches no level used in the tests, so a failed read cannot pass for a real
    // one.
    float v = 12345.0f;
    EXPECT_TRUE(mixer->GetFloat(name, v));
    return v;
  }
  AudioManager* manager;
};

TEST_F(AudioManagerTest, MutingSetsMinus100AndUnmutingZeroWhateverTheLevelWas) {
  // Starting levels other than 0 show that unmuting writes 0 dB and does not bring back the level
  // from before the mute: -37 goes to -100 and then to 0.
  ASSERT_TRUE(mixer->SetFloat("SFXVolume", -37.0f));
  ASSERT_TRUE(mixer->SetFloat("MusicVolume", 4.0f));
  engine::AudioSource& music = Music("theme");
  music.Play();

  manager->SetSFXEnabled(false);
  EXPECT_EQ(Param("SFXVolume"), -100.0f);
  EXPECT_EQ(Param("MusicVolume"), 4.0f) << "the other group is left alone";
  manager->SetMusicEnabled(false);
  EXPECT_EQ(Param("MusicVolume"), -100.0f);
  EXPECT_TRUE(music.IsPlaying()) << "muted, not stopped";
  manager->SetSFXEnabled(true);
  EXPECT_EQ(Param("SFXVolume"), 0.0f);
  // Enabling a group that is already on changes nothing.
  manager->SetSFXEnabled(true);
  EXPECT_EQ(Param("SFXVolume"), 0.0f);
}

TEST_F(AudioManagerTest, SetupSwitchesTheListenerAndBothGroups) {
  // The arguments stand for master, effects and music, in that order. Master acts on the listener,
  // the other two on mixer parameters.
  manager->Setup(false, true, false);
  EXPECT_FALSE(listener->Enabled());
  EXPECT_FALSE(system->Audible());
  EXPECT_EQ(Param("SFXVolume"), 0.0f);
  EXPECT_EQ(Param("MusicVolume"), -100.0f);
  manager->SetMasterEnabled(true);
  EXPECT_TRUE(system->Audible());

  manager->listener.Reset();
  // The listener was switched on again just above, so finding it still enabled shows that this
  // call did not touch it.
  manager->SetMasterEnabled(false);  // no listener: skipped silently
  EXPECT_TRUE(listener->Enabled());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(AudioManagerTest, AMissingMixerOrParameterIsAnError) {
  manager->sfxVolumeParamName = "Nope";
  // Both failures are only logged; the call returns normally and the game goes on.
  manager->SetSFXEnabled(false);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AudioManager: the mixer exposes no parameter \"Nope\""));
  manager->mixer.reset();
  manager->SetMusicEnabled(false);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AudioManager has no mixer: cannot set \"MusicVolume\""));
}

TEST_F(AudioManagerTest, PlayMusicStopsTheCurrentOneAndStartsTheNewAtFullVolume) {
  engine::AudioSource& a = Music("a");
  engine::AudioSource& b = Music("b");
  // A quiet start value shows that PlayMusic sets the volume to 1 itself.
  b.volume = 0.2f;
  manager->PlayMusic(&a);
  manager->PlayMusic(&b);
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_TRUE(b.IsPlaying());
  EXPECT_EQ(b.volume, 1.0f);
  EXPECT_EQ(manager->CurrentMusicSource(), &b);
  manager->StopCurrentMusic();
  EXPECT_FALSE(b.IsPlaying());
  EXPECT_EQ(manager->CurrentMusicSource(), nullptr);
}

TEST_F(AudioManagerTest, ACrossFadeOfDurationZeroStopsThePreviousAtOnceAndKeepsTheNewVolume) {
  engine::AudioSource& a = Music("a");
  engine::AudioSource& b = Music("b");
  manager->PlayMusic(&a);
  // Set after PlayMusic, which would have overwritten it with 1.
  a.volume = 0.7f;
  b.volume = 0.3f;
  manager->CrossFadeMusic(&b, 0.0f);
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_EQ(a.volume, 0.7f);
  EXPECT_TRUE(b.IsPlaying());
  EXPECT_EQ(b.volume, 0.3f);
  EXPECT_EQ(manager->CurrentMusicSource(), &b);
  EXPECT_FALSE(manager->IsCrossFading());
  // Extra frames show that no fade is left behind to change the volume later.
  Frames(2);
  EXPECT_TRUE(b.IsPlaying());
  EXPECT_EQ(b.volume, 0.3f);
}

TEST_F(AudioManagerTest, ACrossFadeStepsTheVolumesEachFrameThenStopsThePrevious) {
  engine::AudioSource& a = Music("a");
  engine::AudioSource& b = Music("b");
  manager->PlayMusic(&a);
  // Four frames make four steps of a quarter. After the first, elapsed time over duration is 1/4,
  // so the old music is at 0.75 and the new one at 0.25.
  manager->CrossFadeMusic(&b, 4 * testing_audio::kFrame);
  EXPECT_EQ(manager->CurrentMusicSource(), &b) << "the new music is current at once";
  EXPECT_TRUE(b.IsPlaying());
  const float expectedA[] = {0.75f, 0.5f, 0.25f};
  for (int frame = 0; frame < 3; ++frame) {
    Frames(1);
    EXPECT_EQ(a.volume, expectedA[frame]) << "frame " << frame;
    EXPECT_EQ(b.volume, 1.0f - expectedA[frame]);
    EXPECT_TRUE(a.IsPlaying());
  }
  // On the fourth frame the elapsed time reaches the duration. That frame ends the fade without
  // another volume step, so the new music stays at 0.75 and does not reach 1.
  Frames(1);
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_EQ(a.volume, 0.25f) << "stopped at its last volume";
  EXPECT_EQ(b.volume, 0.75f) << "the new one keeps the last step's volume";
  EXPECT_FALSE(manager->IsCrossFading());
}

TEST_F(AudioManagerTest, PlayMusicAbandonsARunningCrossFadeWhereItIs) {
  engine::AudioSource& a = Music("a");
  engine::AudioSource& b = Music("b");
  engine::AudioSource& c = Music("c");
  manager->PlayMusic(&a);
  manager->CrossFadeMusic(&b, 4 * testing_audio::kFrame);
  // One step of the fade leaves a at 0.75 and b at 0.25.
  Frames(1);
  manager->PlayMusic(&c);
  EXPECT_FALSE(manager->IsCrossFading());
  EXPECT_FALSE(b.IsPlaying()) << "b was the current music";
  EXPECT_FALSE(a.IsPlaying()) << "the music fading out goes with its fade, not left looping unreachable";
  EXPECT_EQ(a.volume, 0.75f) << "volumes stay where the fade left them";
  EXPECT_EQ(b.volume, 0.25f);
  // The abandoned fade had three frames left, so four are enough to expose one that was still
  // running.
  Frames(4);
  EXPECT_TRUE(c.IsPlaying());
  EXPECT_EQ(c.volume, 1.0f);
  EXPECT_EQ(manager->CurrentMusicSource(), &c);
}

TEST_F(AudioManagerTest, ACrossFadeStartedDuringAnotherFadesFromTheCurrentMusic) {
  engine::AudioSource& a = Music("a");
  engine::AudioSource& b = Music("b");
  engine::AudioSource& c = Music("c");
  manager->PlayMusic(&a);
  manager->CrossFadeMusic(&b, 4 * testing_audio::kFrame);
  Frames(2);
  // The first fade is cut off halfway. Its outgoing music stops at once, and b, current since that
  // fade began, becomes the one fading out.
  manager->CrossFadeMusic(&c, 2 * testing_audio::kFrame);
  EXPECT_FALSE(a.IsPlaying());
  Frames(2);
  EXPECT_FALSE(b.IsPlaying());
  EXPECT_TRUE(c.IsPlaying());
  // Of the two frames, the first steps c to 1/2 and the second only ends the fade, so c stays
  // there.
  EXPECT_EQ(c.volume, 0.5f);
}

}  // namespace
}  // namespace toolkit
