#pragma once
// AudioClip: an immutable sound in the mix format (float, stereo, 48 kHz).
//
//   AudioClip::FromStereo(name, samples)   interleaved left/right samples
//   AudioClip::FromMono(name, samples)     one channel, copied to both sides
//   AudioClip::LoadWav(path)               any WAV SDL reads, converted to the mix format
//   AudioClip::DecodeWav(name, bytes)      the same from a WAV file's bytes in memory
//   Name(), Frames(), Length(), Samples()  what it holds
//
// Clips are shared, read-only assets (`AudioClipPtr`): sources, sound records and
// the mixer hold the same clip without copying it, and nothing changes it once made.

#include <cstdint>
#include <memory>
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
  /// Decodes the bytes of a WAV file; `where` names it in the messages.
  static AudioClipResult DecodeWav(std::string name, std::string_view bytes, const std::string& where);
  /// Larger WAV files are not the game's sounds (a minute of 48 kHz stereo is 11 MB).
  static constexpr size_t kMaxWavBytes = size_t{16} << 20;
  /// Longer sounds are refused (after resampling, they would take this much memory per minute: 23 MB).
  static constexpr int kMaxClipSeconds = 300;

  const std::string& Name() const { return name_; }
  /// Sample frames (one left and one right sample each).
  int64_t Frames() const { return static_cast<int64_t>(samples_.size() / 2); }
  /// Duration in seconds.
  double Length() const;
  /// Interleaved left/right samples.
  std::span<const float> Samples() const { return samples_; }

 private:
  AudioClip(std::string name, std::vector<float> samples)
      : name_(std::move(name)), samples_(std::move(samples)) {}
  std::string name_;
  std::vector<float> samples_;
};

}  // namespace engine
