/*
 * Holds the playing flag and position of one source, which the AudioSystem reads and advances.
 * Play sets both and registers the source; Stop only resets them, and the system drops the source
 * when it next builds its voices.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_format.h"
#include "platform/audio/audio_system.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"

namespace engine {

namespace {
bool missingSystemReported = false;
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source", this);
    return;
  }
  if (!clip) return;
  AudioSystem* system = Scene().GetSystem<AudioSystem>();
  if (system == nullptr) {
    if (!missingSystemReported) {
      missingSystemReported = true;
      Log::Warning("An audio source played in a scene without an AudioSystem: nothing will advance it", this);
    }
    return;
  }
  playback_.playing = true;
  playback_.position = 0.0;
  // Restarting a source that is still listed is fine, as AddSource ignores duplicates.
  system->AddSource(*this);
}

void AudioSource::Stop() {
  playback_.playing = false;
  playback_.position = 0.0;
}

double AudioSource::PlaybackTime() const {
  return playback_.position / kSampleRate;
}

void AudioSource::SetPlaybackTime(double seconds) {
  const double frames = clip ? static_cast<double>(clip->Frames()) : 0.0;
  // Without a clip the upper bound is 0, so the position becomes 0.
  playback_.position = std::clamp(seconds * kSampleRate, 0.0, frames);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

}  // namespace engine
