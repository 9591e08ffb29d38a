#pragma once
// The mix itself: voices (a clip read at a position and rate, with a gain per
// side) summed into an interleaved stereo block. Pure functions, no locks, no
// engine state: the audio system builds the voices from its sources every frame.
//
//   MixVoices(voices, out)     adds every voice into `out` and advances it
//   AdvanceVoice(voice, n)     the same advance without rendering (long stalls)
//   PeakLimiter::Process(out)  keeps every sample within its ceiling
//
// Reading uses linear interpolation between neighbouring frames, so a rate of 1
// at a whole position reproduces the clip's samples exactly. A non-looping voice
// ends (`ended`) on the first output frame whose position reaches the clip's end;
// a looping one wraps.

#include <cstdint>
#include <span>

namespace engine {

struct MixVoice {
  std::span<const float> samples;  ///< the clip: interleaved stereo
  double position = 0.0;           ///< in clip frames
  double step = 1.0;               ///< clip frames per output frame (the pitch)
  float gainLeft = 1.0f;
  float gainRight = 1.0f;
  bool loop = false;
  bool ended = false;
  /// A voice heard at no gain whose clip is not made yet (AudioClip::Deferred) has no
  /// samples: it moves through this many frames as the clip would, adding nothing.
  int64_t silentFrames = 0;

  int64_t Frames() const { return samples.empty() ? silentFrames : static_cast<int64_t>(samples.size() / 2); }
};

/// Adds `out.size() / 2` frames of every voice that has not ended into `out`
/// (interleaved stereo; the caller clears it first) and advances the voices.
void MixVoices(std::span<MixVoice> voices, std::span<float> out);
/// Advances `voice` by `frames` output frames without rendering.
void AdvanceVoice(MixVoice& voice, int64_t frames);

/// The master bus's limiter: a gain that drops at once to what keeps a stereo
/// frame's louder side at `ceiling`, then recovers smoothly (`releaseSeconds` for
/// about two thirds of the way back). The gain is kept from block to block.
struct PeakLimiter {
  float ceiling = 0.98f;
  float releaseSeconds = 0.15f;
  float gain = 1.0f;

  void Process(std::span<float> stereo);
};

}  // namespace engine
