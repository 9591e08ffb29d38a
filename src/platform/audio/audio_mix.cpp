/*
 * Renders voices into a stereo block with linear interpolation, then holds the peaks down.
 * MixVoices passes each voice that has not ended to MixOne, which picks the audible or the silent
 * form of Advance, so both kinds move by the same steps. Positions and end flags stay in the
 * voices between blocks, and the limiter keeps its own gain, so it has to see the summed blocks in
 * order.
 */
#include "platform/audio/audio_mix.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_format.h"

namespace engine {

namespace {

// Wraps a looping position into [0, frames).
double Wrap(double position, int64_t frames) {
  const double length = static_cast<double>(frames);
  if (position >= length || position < 0.0) {
    // fmod keeps the sign of the position, so a negative one needs a length added: -3 in a
    // 10-frame clip becomes 7.
    position = std::fmod(position, length);
    if (position < 0.0) position += length;
  }
  return position;
}

/// Steps `v` through `out.size() / 2` output frames; an audible voice adds its samples
/// into `out`, a silent one (no samples yet) takes the same steps and adds nothing.
template <bool kAudible>
void Advance(MixVoice& v, std::span<float> out, int64_t frames) {
  const size_t outFrames = out.size() / 2;
  double pos = v.position;
  const double step = v.step > 0.0 ? v.step : 0.0;
  const float* s = v.samples.data();
  for (size_t i = 0; i < outFrames; ++i) {
    if (pos >= static_cast<double>(frames)) {
      if (!v.loop) {
        v.ended = true;
        break;
      }
      pos = Wrap(pos, frames);
    }
    if constexpr (kAudible) {
      const int64_t i0 = static_cast<int64_t>(pos);
      const float frac = static_cast<float>(pos - static_cast<double>(i0));
      int64_t i1 = i0 + 1;
      float l = s[2 * i0], r = s[2 * i0 + 1];
      if (frac != 0.0f) {
        // Past the last frame a loop blends towards frame 0, anything else towards silence: at
        // 3.25 in a 4-frame clip, frame 3 is heard at 0.75.
        if (i1 >= frames) i1 = v.loop ? 0 : -1;
        const float l1 = i1 >= 0 ? s[2 * i1] : 0.0f;
        const float r1 = i1 >= 0 ? s[2 * i1 + 1] : 0.0f;
        l += (l1 - l) * frac;
        r += (r1 - r) * frac;
      }
      out[2 * i] += l * v.gainLeft;
      out[2 * i + 1] += r * v.gainRight;
    }
    pos += step;
  }
  // Ends a voice in the block that uses up its last frame, not one block later.
  if (!v.ended && !v.loop && pos >= static_cast<double>(frames)) v.ended = true;
  v.position = v.loop ? Wrap(pos, frames) : pos;
}

void MixOne(MixVoice& v, std::span<float> out) {
  const int64_t frames = v.Frames();
  if (frames == 0) {
    v.ended = true;  // nothing to play, looping or not
    return;
  }
  if (v.samples.empty())
    Advance<false>(v, out, frames);
  else
    Advance<true>(v, out, frames);
}

}  // namespace

void MixVoices(std::span<MixVoice> voices, std::span<float> out) {
  for (MixVoice& v : voices)
    if (!v.ended) MixOne(v, out);
}

void PeakLimiter::Process(std::span<float> stereo) {
  // Share of the remaining gap closed per frame: 0.15 s is 7200 frames, so about 0.00014.
  const float release =
      1.0f - std::exp(-1.0f / (std::max(releaseSeconds, 1e-4f) * static_cast<float>(kSampleRate)));
  for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
    float& l = stereo[i];
    float& r = stereo[i + 1];
    // A sample that is not a number would poison the gain for good: silence it.
    if (!std::isfinite(l)) l = 0.0f;
    if (!std::isfinite(r)) r = 0.0f;
    const float peak = std::max(std::fabs(l), std::fabs(r));
    const float target = peak > ceiling ? ceiling / peak : 1.0f;
    // A peak of 1.96 under a 0.98 ceiling gives target 0.5, taken at once; the way back up is
    // gradual.
    gain = target < gain ? target : gain + (target - gain) * release;
    l *= gain;
    r *= gain;
  }
}

void AdvanceVoice(MixVoice& voice, int64_t frames) {
  if (voice.ended || frames <= 0) return;
  const int64_t length = voice.Frames();
  if (length == 0) {
    voice.ended = true;
    return;
  }
  const double step = voice.step > 0.0 ? voice.step : 0.0;
  // One multiplication replaces the stepping: from 50, 100 frames at step 2 reach 250, which wraps
  // to 50 in a 200-frame loop.
  const double pos = voice.position + step * static_cast<double>(frames);
  if (voice.loop) {
    voice.position = Wrap(pos, length);
  } else {
    voice.position = pos;
    voice.ended = pos >= static_cast<double>(length);
  }
}

}  // namespace engine
