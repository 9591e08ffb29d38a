/*
 * Switches mixer groups between two levels and keeps the current music and the fade that leads to
 * it. CrossFadeMusic starts a coroutine that moves both volumes frame by frame, while
 * currentMusicSource already names the incoming source. crossFadeRoutine and crossFadePrevious
 * describe the running fade, so PlayMusic and CrossFadeMusic go through StopCrossFade before they
 * start anything.
 */
#include "toolkit/audio/audio_manager.h"

#include "platform/log/log.h"
#include "platform/time/time.h"

namespace toolkit {

void AudioManager::SetGroupEnabled(const std::string& paramName, bool enabled) {
  if (!mixer) {
    engine::Log::Error("AudioManager has no mixer: cannot set \"" + paramName + "\"", this);
    return;
  }
  if (!mixer->SetFloat(paramName, enabled ? kEnabledDb : kDisabledDb))
    engine::Log::Error("AudioManager: the mixer exposes no parameter \"" + paramName + "\"", this);
}

void AudioManager::SetMasterEnabled(bool enabled) {
  if (listener) listener->SetEnabled(enabled);
}

void AudioManager::Setup(bool masterEnabled, bool sfxEnabled, bool musicEnabled) {
  SetMasterEnabled(masterEnabled);
  SetMusicEnabled(musicEnabled);
  SetSFXEnabled(sfxEnabled);
}

void AudioManager::StopCurrentMusic() {
  if (currentMusicSource) currentMusicSource->Stop();
  currentMusicSource.Reset();
}

void AudioManager::StopCrossFade() {
  if (!crossFadeRoutine) return;
  StopRoutine(crossFadeRoutine);
  crossFadeRoutine = {};
  // After fading a source into itself, the outgoing source is also the current one and is left to
  // the caller.
  if (crossFadePrevious && crossFadePrevious != currentMusicSource) crossFadePrevious->Stop();
  crossFadePrevious.Reset();
}

void AudioManager::PlayMusic(engine::AudioSource* source) {
  StopCrossFade();
  StopCurrentMusic();
  if (source == nullptr) return;
  // An abandoned fade may have left this source at a partial volume.
  source->volume = 1.0f;
  source->Play();
  currentMusicSource = engine::Ref<engine::AudioSource>(source);
}

void AudioManager::CrossFadeMusic(engine::AudioSource* newSource, float duration) {
  StopCrossFade();
  // The serial tells this fade's end from an earlier one's: a first fade with duration 0 sets
  // crossFadeForgotten to 1 inside StartRoutine, which equals its serial, so its handle is not
  // stored.
  const uint64_t serial = ++crossFadeSerial;
  const engine::RoutineHandle handle = StartRoutine(
      CrossFade(currentMusicSource, engine::Ref<engine::AudioSource>(newSource), duration, serial));
  // A fade with nothing to wait for has already finished (and forgotten itself)
  // by the time StartRoutine returns.
  if (crossFadeForgotten != serial) {
    crossFadeRoutine = handle;
    crossFadePrevious = currentMusicSource;
  }
  currentMusicSource = engine::Ref<engine::AudioSource>(newSource);
}

engine::Routine AudioManager::CrossFade(engine::Ref<engine::AudioSource> prevSource,
                                        engine::Ref<engine::AudioSource> newSource, float duration,
                                        uint64_t serial) {
  if (newSource) newSource->Play();
  float t = 0.0f;
  while (t < duration) {
    // With duration 2 and t 0.5, the old source is at 0.75 and the new one at 0.25.
    if (prevSource) prevSource->volume = 1.0f - t / duration;
    if (newSource) newSource->volume = t / duration;
    co_await engine::EndOfFrame{};
    t += Time().DeltaTime();
  }
  if (prevSource) prevSource->Stop();
  crossFadeForgotten = serial;
  crossFadeRoutine = {};
  crossFadePrevious.Reset();
  co_await engine::NextFrame{};
}

}  // namespace toolkit
