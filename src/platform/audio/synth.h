#pragma once
// A small synthesizer: notes (a waveform, a pitch that may glide, an ADSR
// envelope, a filter, a place in the stereo field) laid out on a score and
// rendered into a clip. Deterministic: the same score gives the same samples.
//
//   synth::Note, synth::Envelope, synth::Wave     what one note is
//   synth::MidiToFrequency(69) == 440              pitches by MIDI number
//   Score::Add / AddChord / AddArpeggio            laying notes out in seconds
//   Score::Render(name)                            a one-shot sound
//   Score::RenderLoop(name, length)                a seamless loop of exact length
//   RenderLater / RenderLoopLater                  the same clips, their samples made on first use

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine::synth {

enum class Wave : uint8_t { Sine, Triangle, Square, Saw, Noise };

/// Attack, decay and release in seconds, sustain as a level (0 to 1).
struct Envelope {
  float attack = 0.005f;
  float decay = 0.08f;
  float sustain = 0.6f;
  float release = 0.12f;
  /// The level `t` seconds after the note starts, for a note held `held` seconds.
  float Level(float t, float held) const;
};

inline float Envelope::Level(float t, float held) const {
  if (t < 0.0f) return 0.0f;
  const auto heldLevel = [&](float at) {
    if (at < attack) return attack > 0.0f ? at / attack : 1.0f;
    const float d = at - attack;
    if (d < decay) return 1.0f + (sustain - 1.0f) * (decay > 0.0f ? d / decay : 1.0f);
    return sustain;
  };
  if (t < held) return heldLevel(t);
  const float r = t - held;
  if (r >= release) return 0.0f;
  return heldLevel(held) * (1.0f - r / release);
}

struct Note {
  double start = 0.0;         ///< seconds from the start of the score
  float duration = 0.1f;      ///< seconds held; the release rings on after it
  float frequency = 440.0f;   ///< Hz at the start
  float endFrequency = 0.0f;  ///< Hz reached at the end of the held time (0: no glide)
  float amplitude = 0.5f;
  Wave wave = Wave::Sine;
  Envelope envelope;
  float duty = 0.5f;          ///< square waves: the share of each cycle spent high
  float pan = 0.0f;           ///< -1 left, 0 centre, 1 right
  float lowPass = 0.0f;       ///< cut-off in Hz of a gentle filter; 0 = none
  float vibratoDepth = 0.0f;  ///< semitones
  float vibratoRate = 5.0f;   ///< Hz
};

/// Frequency in Hz of a MIDI note number (60 = middle C, 69 = A 440 Hz).
float MidiToFrequency(float midiNote);

class Score {
 public:
  /// Adds one note; returns it for adjustments.
  Note& Add(const Note& note);
  /// The `shape` note at every pitch of `midiNotes`, all starting at `start`.
  void AddChord(double start, float duration, std::span<const int> midiNotes, const Note& shape);
  /// The `shape` note at each pitch of `midiNotes` in turn, `spacing` seconds apart.
  void AddArpeggio(double start, float spacing, float duration, std::span<const int> midiNotes,
                   const Note& shape);

  /// The whole score, until the last release has ended, scaled so that its
  /// loudest sample is `peak`.
  AudioClipPtr Render(std::string name, float peak = 0.8f) const;
  /// Exactly `length` seconds; whatever rings past the end is folded back onto
  /// the start, so the clip loops without a seam.
  AudioClipPtr RenderLoop(std::string name, double length, float peak = 0.8f) const;
  /// Render and RenderLoop as deferred clips (AudioClip::Deferred): the same samples, made
  /// when first asked for; the clip keeps a copy of the score until then.
  AudioClipPtr RenderLater(std::string name, float peak = 0.8f) const;
  AudioClipPtr RenderLoopLater(std::string name, double length, float peak = 0.8f) const;

  const std::vector<Note>& Notes() const { return notes_; }
  /// Seconds until the last note's release ends.
  double Length() const;
  /// Stereo frames of Render's clip: until the last release has ended.
  int64_t Frames() const;

 private:
  std::vector<float> RenderSamples(int64_t frames, bool wrap) const;
  std::vector<Note> notes_;
};

}  // namespace engine::synth
