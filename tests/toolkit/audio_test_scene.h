#pragma once
// A scene with sound for the toolkit's audio tests: SDL's dummy driver (unless
// the environment names another), the audio system, a listener, a default mixer,
// and clips of known length.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_format.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_system.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"

namespace toolkit::testing_audio {

/// One frame of 1/32 s: binary-exact, so clocks add up without rounding.
inline constexpr double kFrame = 1.0 / 32.0;
inline constexpr int kFrameSamples = engine::kSampleRate / 32;

/// A clip lasting `frames` frames of kFrame.
inline engine::AudioClipPtr ClipOfFrames(std::string name, int frames) {
  return engine::AudioClip::FromStereo(
      std::move(name), std::vector<float>(static_cast<size_t>(frames * kFrameSamples * 2), 0.1f));
}

struct AudioScene {
  AudioScene() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    system = &scene.AddSystem<engine::AudioSystem>();
    listener = &scene.CreateGameObject("Listener").AddComponent<engine::AudioListener>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.RunFrame(kFrame);
  }
  engine::LogCapture log;
  engine::Scene scene;
  engine::AudioSystem* system;
  engine::AudioListener* listener;
  std::shared_ptr<engine::AudioMixer> mixer = engine::AudioMixer::CreateDefault();
};

}  // namespace toolkit::testing_audio
