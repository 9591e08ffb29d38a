#pragma once
// A scene with sound, as the host builds it, for the audio tests: SDL's dummy
// driver (unless the environment names another), the audio system, a listener.

#include <cstdlib>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/scene.h"

namespace engine::testing_audio {

inline void UseDummyAudioDriver() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

/// `frames` stereo frames whose left sample is i + 1 and right sample -(i + 1), scaled by `scale`.
inline AudioClipPtr RampClip(const char* name, int frames, float scale = 0.01f) {
  std::vector<float> s;
  for (int i = 0; i < frames; ++i) {
    s.push_back(static_cast<float>(i + 1) * scale);
    s.push_back(-static_cast<float>(i + 1) * scale);
  }
  return AudioClip::FromStereo(name, std::move(s));
}

struct AudioScene {
  explicit AudioScene(AudioSystem::Options options = {}) {
    UseDummyAudioDriver();
    system = &scene.AddSystem<AudioSystem>(options);
    listener = &scene.CreateGameObject("Listener").AddComponent<AudioListener>();
  }
  Scene scene;
  AudioSystem* system;
  AudioListener* listener;
};

}  // namespace engine::testing_audio
