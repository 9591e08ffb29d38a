#pragma once
// AudioSource: plays one clip on its object.
//
//   clip, volume, pitch, outputAudioMixerGroup, loop, playOnAwake, spatialBlend
//   Play()            starts the clip from its beginning (restarts when playing)
//   Stop()            stops and rewinds
//   IsPlaying()       true from Play until Stop, disabling, or a non-looping clip's end
//   PlaybackTime()    seconds into the clip
//
// Playback is stepped by the scene's AudioSystem (see audio_system.h) with real
// time, so a clip ends after its length in seconds whether or not a device is
// open, and keeps playing while the game's time scale is 0. In a scene without
// an AudioSystem nothing can advance it: Play then warns once per run and does
// nothing. A source with
// `playOnAwake` starts each time it is enabled; disabling it stops it.
// `volume` is linear (0 to 1), `pitch` the playback rate (1 = as recorded; 0
// holds the sound still, negative rates count as 0), `spatialBlend` mixes plain
// stereo (0) with sound placed relative to the listener (1).

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource)

 public:
  AudioClipPtr clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  AudioMixerGroupPtr outputAudioMixerGroup;
  bool loop = false;
  bool playOnAwake = true;
  float spatialBlend = 0.0f;
  /// Spatial sounds are at full volume up to this distance, then fall off as 1/d.
  float minDistance = 1.0f;

  AudioSource() = default;

  /// Starts `clip` from its beginning. Without a clip nothing plays; on a
  /// disabled source or inactive object a warning is logged and nothing plays.
  void Play();
  /// Stops and rewinds; nothing happens when not playing.
  void Stop();
  bool IsPlaying() const { return playback_.playing; }
  /// Seconds into the clip.
  double PlaybackTime() const;
  /// Moves the play position (clamped to the clip); takes effect at the next mix.
  void SetPlaybackTime(double seconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  // Playback state belongs to this source only: a clone starts silent.
  struct Playback {
    bool playing = false;
    double position = 0.0;  ///< in clip frames
    Playback() = default;
    Playback(const Playback&) {}
    Playback& operator=(const Playback&) { return *this; }
  };
  Playback playback_;
};

}  // namespace engine
