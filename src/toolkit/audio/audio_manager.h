#pragma once
// AudioManager: the switches of the game's sound. It mutes and unmutes the
// sound-effect and music groups of the mixer (through their exposed volume
// parameters), switches the audio listener (the master switch), and plays or
// cross-fades music sources. The settings drive it.
//
//   SetSFXEnabled / SetMusicEnabled   0 dB when on, -100 dB when off; sources keep
//                                     playing, muted
//   SetMasterEnabled                  enables or disables `listener`, when set
//   Setup(master, sfx, music)         all three, in that order (music before sfx)
//   PlayMusic(source)                 the one music: volume 1, started
//   CrossFadeMusic(source, duration)  fades the current music out and `source` in
//                                     over `duration` seconds of game time
//   StopCurrentMusic()
//
// At most one cross-fade runs; starting music or another cross-fade abandons it
// where it is. The music it was fading out is stopped with it: nothing else
// refers to that source any more, so it would otherwise loop on unheard-of.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace toolkit {

class AudioManager : public engine::Component {
  ENGINE_COMPONENT(AudioManager)

 public:
  static constexpr float kEnabledDb = 0.0f;
  static constexpr float kDisabledDb = -100.0f;

  std::shared_ptr<engine::AudioMixer> mixer;
  /// The master switch; may be missing.
  engine::Ref<engine::AudioListener> listener;
  std::string sfxVolumeParamName;
  std::string musicVolumeParamName;

  AudioManager() = default;

  void SetSFXEnabled(bool enabled) { SetGroupEnabled(sfxVolumeParamName, enabled); }
  void SetMusicEnabled(bool enabled) { SetGroupEnabled(musicVolumeParamName, enabled); }
  void SetMasterEnabled(bool enabled);
  void Setup(bool masterEnabled, bool sfxEnabled, bool musicEnabled);

  /// Stops and forgets the current music, if any.
  void StopCurrentMusic();
  /// Abandons a cross-fade, stops the current music, and starts `source` at volume 1.
  void PlayMusic(engine::AudioSource* source);
  /// Abandons a cross-fade and fades from the current music to `newSource`, which
  /// becomes the current music at once.
  void CrossFadeMusic(engine::AudioSource* newSource, float duration);

  engine::AudioSource* CurrentMusicSource() const { return currentMusicSource.Get(); }
  bool IsCrossFading() const { return static_cast<bool>(crossFadeRoutine); }

 private:
  void SetGroupEnabled(const std::string& paramName, bool enabled);
  void StopCrossFade();
  engine::Routine CrossFade(engine::Ref<engine::AudioSource> prevSource,
                            engine::Ref<engine::AudioSource> newSource, float duration, uint64_t serial);

 public:
  static constexpr auto Fields() {
    return engine::FieldsOf<AudioManager>(
        engine::Designer<&AudioManager::mixer>("mixer"),
        engine::Reference<&AudioManager::listener>("listener"),
        engine::Designer<&AudioManager::sfxVolumeParamName>("sfxVolumeParamName"),
        engine::Designer<&AudioManager::musicVolumeParamName>("musicVolumeParamName"),
        engine::RunTime<&AudioManager::currentMusicSource>("currentMusicSource"),
        engine::RunTime<&AudioManager::crossFadeRoutine>("crossFadeRoutine"),
        engine::RunTime<&AudioManager::crossFadePrevious>("crossFadePrevious"),
        engine::RunTime<&AudioManager::crossFadeSerial>("crossFadeSerial"),
        engine::RunTime<&AudioManager::crossFadeForgotten>("crossFadeForgotten"));
  }

 protected:
  engine::Ref<engine::AudioSource> currentMusicSource;
  engine::RoutineHandle crossFadeRoutine;
  engine::Ref<engine::AudioSource> crossFadePrevious;  ///< what the running fade fades out
  uint64_t crossFadeSerial = 0;                        ///< numbers the cross-fades started
  uint64_t crossFadeForgotten = 0;                     ///< the last one that finished
};

}  // namespace toolkit
