#pragma once
// AudioSystem: the scene's sound, stepped with the frame.
//
// Design: the frame loop owns playback. Every frame (LateFrame, after updates
// and routines) the system takes the frame's real duration in output frames,
// mixes every playing source over exactly that span on the main thread, moves
// each source's position on by what it rendered and stops non-looping sources at
// their end. The finished block goes to the output device's queue (see
// audio_output.h), which SDL drains on its own thread. So "is playing" and the
// end of a clip follow the frame clock the same way with a sound card, with SDL's
// dummy driver (headless runs, tests) and with no device at all (silent, still
// advancing).
//
//   scene.AddSystem<AudioSystem>()     once per scene, by the host
//   OpenDevice()                       the device opened later ({.openDevice = false})
//   Mix(frames)                        one block by hand (tests, benchmarks)
//   SetOutputTap(fn)                   sees every mixed block (tests, recording)
//   PlayingCount(), Audible(), HasDevice()
//
// Gain of a source: volume (clamped to 0..1) x its group's gain down to Master
// x the listener switch (no enabled listener = 0) x, for spatial sources, the
// distance roll-off and left/right placement relative to the first listener.
// The sum goes through a peak limiter on the master bus (see audio_mix.h): however
// many sources play at once, no sample leaves it above full scale.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/audio_mix.h"
#include "platform/core/ref.h"
#include "platform/scene/scene.h"

namespace engine {

class AudioSource;
class AudioListener;
class AudioOutput;

class AudioSystem : public SceneSystem {
 public:
  struct Options {
    bool openDevice = true;  ///< false: mix and advance without any device
  };
  /// The longest span mixed in one go; beyond it (a stall) sources only advance.
  static constexpr int64_t kMaxMixFrames = 24000;
  /// Spatial sounds are at full volume up to this distance, then fall off as 1/d.
  static constexpr float kMinDistance = 1.0f;  ///< the least a source's minDistance counts for
  /// Beyond this distance spatial sounds keep the level they have here.
  static constexpr float kMaxDistance = 500.0f;

  AudioSystem();
  explicit AudioSystem(Options options);
  ~AudioSystem() override;

  void LateFrame(Scene& scene) override;

  /// Mixes `frames` output frames of every playing source, advancing them, and
  /// returns the block (interleaved stereo; valid until the next mix). A stall
  /// longer than kMaxMixFrames returns only the last kMaxMixFrames frames.
  std::span<const float> Mix(int64_t frames);
  /// Called with every block LateFrame mixes; empty to remove.
  void SetOutputTap(std::function<void(std::span<const float>)> tap) { tap_ = std::move(tap); }

  /// Sources playing now.
  size_t PlayingCount() const;
  /// True while an enabled listener is on an active object.
  bool Audible() const;
  bool HasDevice() const { return output_ != nullptr; }
  /// Opens the output device now when it is not open (a window opens it after its first
  /// frame: finding a device can take longer than the frame). Mixing goes on without one.
  void OpenDevice();

 private:
  friend class AudioSource;
  friend class AudioListener;
  void AddSource(AudioSource& source);
  void AddListener(AudioListener& listener);
  void RemoveListener(AudioListener& listener);
  const AudioListener* FirstListener() const;
  void BuildVoices();
  void SpatialGains(const AudioSource& source, float& left, float& right) const;
  void WriteBack();

  std::vector<Ref<AudioSource>> sources_;  ///< playing, in the order they started
  std::vector<Ref<AudioListener>> listeners_;
  std::vector<MixVoice> voices_;  ///< parallel to sources_ during a mix
  std::vector<float> block_;
  PeakLimiter limiter_;
  std::function<void(std::span<const float>)> tap_;
  std::unique_ptr<AudioOutput> output_;
  double frameDebt_ = 0.0;
  bool listenersFound_ = false;
};

}  // namespace engine
