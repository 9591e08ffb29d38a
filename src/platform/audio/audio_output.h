#pragma once
// AudioOutput: the one SDL output device (float32 stereo 48 kHz), fed by the
// main thread.
//
// Why a queue and not our own callback: the mix runs on the main thread, in the
// frame loop, from the positions the frame loop owns (see audio_system.h). The
// device only has to drain finished samples, which SDL's own queue does on its
// audio thread (SDL_QueueAudio). No code or data of ours is touched by that
// thread, so there is nothing to lock and nothing that can race.
//
//   AudioOutput::Open()     the device, or nullptr when it is already in use by
//                           another system or cannot be opened (said once per run)
//   Queue(samples)          hands one mixed block to the device, keeping the
//                           queue between a small cushion and a latency cap
//   QueuedFrames()          what the device has not played yet

#include <cstdint>
#include <memory>
#include <span>

namespace engine {

class AudioOutput {
 public:
  /// Frames kept queued at least, so that a late frame does not starve the device.
  static constexpr int64_t kCushionFrames = 1600;  // about 33 ms
  /// Frames queued at most: a frame that took long must not add to the delay.
  static constexpr int64_t kMaxQueuedFrames = 7200;  // 150 ms

  /// Opens the default output device. Only one output exists at a time; while it
  /// is open, further calls return nullptr. When SDL has no device (no driver,
  /// no sound card), a warning is logged once per run and nullptr returned.
  static std::unique_ptr<AudioOutput> Open();
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  /// Queues interleaved stereo samples. Tops the queue up with silence to the
  /// cushion first; drops the oldest part of `samples` beyond the latency cap.
  void Queue(std::span<const float> samples);
  int64_t QueuedFrames() const;

 private:
  explicit AudioOutput(uint32_t device) : device_(device) {}
  uint32_t device_;
};

}  // namespace engine
