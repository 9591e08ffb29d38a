/*
 * Turns a list of notes into interleaved stereo samples by adding each note's oscillator, low-pass
 * filter and envelope into one shared buffer. The buffer length is fixed first, from the last
 * release or from a requested loop length, and one routine then renders both cases, differing only
 * in what happens to samples outside it. The sum is scaled to a peak afterwards, so note
 * amplitudes matter only relative to each other. Oscillator, filter and noise state is local to
 * each note, so a score gives the same samples at once or deferred.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_format.h"

namespace engine::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kSecondsPerSample = 1.0f / kSampleRate;

// Softens the steps of square and saw waves so they do not alias into a buzz.
float PolyBlep(double phase, double increment) {
  // Just after the jump the correction runs from -1 up to 0; just before it, from 0 up to 1. A
  // saw, which subtracts it, therefore meets at 0 on both sides of the wrap.
  if (phase < increment) {
    const double t = phase / increment;
    return static_cast<float>(t + t - t * t - 1.0);
  }
  if (phase > 1.0 - increment) {
    const double t = (phase - 1.0) / increment;
    return static_cast<float>(t * t + t + t + 1.0);
  }
  return 0.0f;
}

// Xorshift generator; the state must not start at 0, since it would stay there and give a constant
// -1.
struct NoiseSource {
  uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

float Oscillator(Wave wave, double phase, double increment, float duty, NoiseSource& noise) {
  switch (wave) {
    case Wave::Sine:
      return static_cast<float>(std::sin(kTwoPi * phase));
    case Wave::Triangle:
      return static_cast<float>(1.0 - 4.0 * std::fabs(phase - 0.5));
    case Wave::Saw:
      return static_cast<float>(2.0 * phase - 1.0) - PolyBlep(phase, increment);
    case Wave::Square: {
      // Keeps both levels in every cycle, so a duty of 0 or 1 does not flatten into a constant.
      const double d = std::clamp(static_cast<double>(duty), 0.05, 0.95);
      float v = phase < d ? 1.0f : -1.0f;
      v += PolyBlep(phase, increment);
      // Moves the falling edge to phase 0, where PolyBlep expects a jump: with d = 0.25, phase
      // 0.25 becomes 1.0 and wraps to 0.
      const double shifted = phase + 1.0 - d;
      v -= PolyBlep(shifted >= 1.0 ? shifted - 1.0 : shifted, increment);
      return v;
    }
    case Wave::Noise:
      return noise.Next();
  }
  return 0.0f;
}

double NoteEnd(const Note& n) {
  return n.start + n.duration + n.envelope.release;
}

}  // namespace

float MidiToFrequency(float midiNote) {
  return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f);
}

// The reference points into the vector, so a later Add may invalidate it.
Note& Score::Add(const Note& note) {
  notes_.push_back(note);
  return notes_.back();
}

void Score::AddChord(double start, float duration, std::span<const int> midiNotes, const Note& shape) {
  for (const int m : midiNotes) {
    Note n = shape;
    n.start = start;
    n.duration = duration;
    n.frequency = MidiToFrequency(static_cast<float>(m));
    // Drops the shape's glide, whose single end pitch would otherwise pull every note of the chord
    // to it.
    n.endFrequency = 0.0f;
    Add(n);
  }
}

void Score::AddArpeggio(double start, float spacing, float duration, std::span<const int> midiNotes,
                        const Note& shape) {
  for (size_t i = 0; i < midiNotes.size(); ++i) {
    Note n = shape;
    n.start = start + spacing * static_cast<double>(i);
    n.duration = duration;
    n.frequency = MidiToFrequency(static_cast<float>(midiNotes[i]));
    n.endFrequency = 0.0f;
    Add(n);
  }
}

double Score::Length() const {
  double end = 0.0;
  for (const Note& n : notes_) end = std::max(end, NoteEnd(n));
  return end;
}

std::vector<float> Score::RenderSamples(int64_t frames, bool wrap) const {
  std::vector<float> out(static_cast<size_t>(frames) * kChannels, 0.0f);
  // An empty loop must leave here, as the wrap below takes a remainder by `frames`.
  if (frames == 0) return out;
  for (size_t index = 0; index < notes_.size(); ++index) {
    const Note& n = notes_[index];
    const int64_t first = static_cast<int64_t>(std::llround(n.start * kSampleRate));
    const int64_t count = static_cast<int64_t>(std::ceil((n.duration + n.envelope.release) * kSampleRate));
    // Equal-power panning: centre gives an angle of pi/4 and a gain of 1 on both sides, full left
    // gives about 1.414 and 0.
    const float angle = (std::clamp(n.pan, -1.0f, 1.0f) + 1.0f) * 0.785398163f;
    const float left = std::cos(angle) * 1.41421356f, right = std::sin(angle) * 1.41421356f;
    const double glide =
        n.endFrequency > 0.0f && n.frequency > 0.0f ? std::log(n.endFrequency / n.frequency) : 0.0;
    const float filter =
        n.lowPass > 0.0f ? 1.0f - std::exp(-static_cast<float>(kTwoPi) * n.lowPass / kSampleRate) : 1.0f;
    NoiseSource noise{static_cast<uint32_t>(2654435761u * (index + 1)) | 1u};
    // The glide is exponential (even steps in pitch): one multiplication per sample.
    const int64_t glideSamples = std::max<int64_t>(1, static_cast<int64_t>(n.duration * kSampleRate));
    // Going from 440 to 880 Hz over 4800 samples multiplies by 2^(1/4800) each time; after the
    // held time the pitch stays there through the release.
    const double glideStep = glide != 0.0 ? std::exp(glide / static_cast<double>(glideSamples)) : 1.0;
    double baseFreq = n.frequency;
    double phase = 0.0;
    float filtered = 0.0f;
    for (int64_t i = 0; i < count; ++i) {
      const float t = static_cast<float>(i) * kSecondsPerSample;
      double freq = baseFreq;
      if (i < glideSamples) baseFreq *= glideStep;
      if (n.vibratoDepth != 0.0f)
        freq *= std::exp2(n.vibratoDepth * std::sin(kTwoPi * n.vibratoRate * t) / 12.0);
      // The cap at half a cycle per sample also lets the single subtraction below keep the phase
      // under 1.
      const double increment = std::min(freq / kSampleRate, 0.5);
      const float raw = Oscillator(n.wave, phase, increment, n.duty, noise);
      filtered += (raw - filtered) * filter;
      const float v = filtered * n.amplitude * n.envelope.Level(t, n.duration);
      phase += increment;
      if (phase >= 1.0) phase -= 1.0;  // increments stay below one cycle
      int64_t at = first + i;
      // Without wrapping, a note that starts before 0 still has later samples to place, while one
      // past the end has none.
      if (at < 0 || at >= frames) {
        if (!wrap) {
          if (at < 0) continue;
          break;
        }
        // The second remainder handles negative positions: with 10 frames, -3 goes to 7 and 12
        // goes to 2.
        at = ((at % frames) + frames) % frames;
      }
      out[static_cast<size_t>(2 * at)] += v * left;
      out[static_cast<size_t>(2 * at + 1)] += v * right;
    }
  }
  return out;
}

namespace {
/// Scales `samples` so that the loudest is `peak`.
std::vector<float> Normalised(std::vector<float> samples, float peak) {
  float loudest = 0.0f;
  for (const float s : samples) loudest = std::max(loudest, std::fabs(s));
  // Silence stays as it is instead of dividing by zero.
  if (loudest > 0.0f) {
    const float scale = peak / loudest;
    for (float& s : samples) s *= scale;
  }
  return samples;
}

// A negative length counts as 0, giving an empty clip.
int64_t LoopFrames(double length) {
  return static_cast<int64_t>(std::llround(std::max(length, 0.0) * kSampleRate));
}
}  // namespace

int64_t Score::Frames() const {
  return static_cast<int64_t>(std::ceil(Length() * kSampleRate));
}

AudioClipPtr Score::Render(std::string name, float peak) const {
  return AudioClip::FromStereo(std::move(name), Normalised(RenderSamples(Frames(), false), peak));
}

AudioClipPtr Score::RenderLoop(std::string name, double length, float peak) const {
  return AudioClip::FromStereo(std::move(name), Normalised(RenderSamples(LoopFrames(length), true), peak));
}

AudioClipPtr Score::RenderLater(std::string name, float peak) const {
  const int64_t frames = Frames();
  // The frame count is settled now, and the captured copy keeps later changes to this score out of
  // the clip.
  return AudioClip::Deferred(std::move(name), frames, [score = *this, frames, peak] {
    return Normalised(score.RenderSamples(frames, false), peak);
  });
}

AudioClipPtr Score::RenderLoopLater(std::string name, double length, float peak) const {
  const int64_t frames = LoopFrames(length);
  return AudioClip::Deferred(std::move(name), frames, [score = *this, frames, peak] {
    return Normalised(score.RenderSamples(frames, true), peak);
  });
}

}  // namespace engine::synth
