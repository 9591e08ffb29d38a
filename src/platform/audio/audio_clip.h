#pragma once
// AudioClip: an immutable sound in the mix format (float, stereo, 48 kHz).
//
//   AudioClip::FromStereo(name, samples)   interleaved left/right samples
//   AudioClip::FromMono(name, samples)     one channel, copied to both sides
//   AudioClip::LoadWav(path)               any WAV SDL reads, converted to the mix format
//   AudioClip::DecodeWav(name, bytes)      the same from a WAV file's bytes in memory
//   AudioClip::Deferred(name, frames, make) samples made on first use (synthesised sounds)
//   Name(), Frames(), Length(), Samples()  what it holds
//   Ready(), Prepare()                     whether a deferred clip's samples are made; make them
//
// Clips are shared, read-only assets (`AudioClipPtr`): sources, sound records and
// the mixer hold the same clip without copying it, and nothing changes it once made.
// A deferred clip knows its length from the start; its samples are made once, by the
// first Samples() or Prepare(), on whichever thread comes first (the others wait).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// A loaded clip, or the reason it could not be loaded.
struct AudioClipResult {
  AudioClipPtr clip;
  std::string error;  ///< names the file and what is wrong with it; empty on success
  explicit operator bool() const { return clip != nullptr; }
};

class AudioClip {
 public:
  /// A clip of interleaved stereo samples. Throws std::invalid_argument when the
  /// count is odd or a sample is not finite: such a buffer is a programming fault.
  static AudioClipPtr FromStereo(std::string name, std::vector<float> interleaved);
  /// A clip whose left and right channels are both `mono`. Throws as FromStereo.
  static AudioClipPtr FromMono(std::string name, std::span<const float> mono);
  /// Reads a WAV file (PCM 8/16/32-bit, float, any rate, mono or stereo) and
  /// converts it to the mix format. The clip is named after the file's stem.
  /// The file must be a regular file of at most kMaxWavBytes.
  static AudioClipResult LoadWav(const std::string& path);
  /// A clip of `frames` stereo frames whose interleaved samples `make` gives when they
  /// are first needed. Samples() throws std::invalid_argument (as FromStereo) when `make`
  /// gives another count or a sample that is not finite.
  static AudioClipPtr Deferred(std::string name, int64_t frames, std::function<std::vector<float>()> make);
  /// Decodes the bytes of a WAV file; `where` names it in the messages.
  static AudioClipResult DecodeWav(std::string name, std::string_view bytes, const std::string& where);
  /// Larger WAV files are not the game's sounds (a minute of 48 kHz stereo is 11 MB).
  static constexpr size_t kMaxWavBytes = size_t{16} << 20;
  /// Longer sounds are refused (after resampling, they would take this much memory per minute: 23 MB).
  static constexpr int kMaxClipSeconds = 300;

  const std::string& Name() const { return name_; }
  /// Sample frames (one left and one right sample each); a deferred clip's too.
  int64_t Frames() const { return frames_; }
  /// Duration in seconds.
  double Length() const;
  /// Interleaved left/right samples (a deferred clip's are made first).
  std::span<const float> Samples() const {
    if (!ready_.load(std::memory_order_acquire)) Prepare();
    return samples_;
  }
  /// Whether the samples are there (always, except for a deferred clip not yet made).
  bool Ready() const { return ready_.load(std::memory_order_acquire); }
  /// Makes a deferred clip's samples now, or waits for the thread making them.
  void Prepare() const;

 private:
  AudioClip(std::string name, std::vector<float> samples)
      : name_(std::move(name)),
        samples_(std::move(samples)),
        frames_(static_cast<int64_t>(samples_.size() / 2)) {
    ready_.store(true, std::memory_order_relaxed);
  }
  AudioClip(std::string name, int64_t frames, std::function<std::vector<float>()> make)
      : name_(std::move(name)), frames_(frames), make_(std::move(make)) {}
  std::string name_;
  mutable std::vector<float> samples_;
  int64_t frames_ = 0;
  mutable std::function<std::vector<float>()> make_;
  mutable std::once_flag made_;
  mutable std::atomic<bool> ready_{false};
};

}  // namespace engine
