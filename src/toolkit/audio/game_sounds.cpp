/*
 * Composes ten sounds as scores of synthesized notes and hands them out as clips or writes them to
 * disk as WAV files. Each sound function fills its own Score: Shape sets a note's timbre, At or
 * the arpeggio and chord calls place it in time and pitch, and Made turns the finished score into
 * a clip. GameSounds::Make runs these functions through a table and copies the results into the
 * fields by index, so table and fields must keep one order. ExportGameSounds asks for everything
 * rendered at once and walks the list from All.
 */
#include "toolkit/audio/game_sounds.h"

#include <array>
#include <system_error>

#include "platform/audio/synth.h"
#include "platform/audio/wav_file.h"

namespace toolkit {

namespace {

using engine::AudioClipPtr;
using engine::synth::Envelope;
using engine::synth::MidiToFrequency;
using engine::synth::Note;
using engine::synth::Score;
using engine::synth::Wave;

using When = GameSounds::When;

/// The score's clip, made now or when first played; a loop when `loop` is given (seconds).
AudioClipPtr Made(const Score& s, When when, const char* name, float peak, double loop = 0.0) {
  // `loop` doubles as the switch: 0, the default, makes a one-shot, and a positive value is the
  // loop's length in seconds. Both timings pass the same name, peak and length, so `when` changes
  // only the moment of rendering.
  if (when == When::Now) return loop > 0.0 ? s.RenderLoop(name, loop, peak) : s.Render(name, peak);
  return loop > 0.0 ? s.RenderLoopLater(name, loop, peak) : s.RenderLater(name, peak);
}

// Start, duration and pitch stay at the Note's defaults here; At, AddChord or AddArpeggio supplies
// them.
Note Shape(Wave wave, float amplitude, Envelope envelope, float lowPass = 0.0f) {
  Note n;
  n.wave = wave;
  n.amplitude = amplitude;
  n.envelope = envelope;
  n.lowPass = lowPass;
  return n;
}

// Works on a copy, so one shaped note can serve as a template for many. endFrequency is
// overwritten on every call: leaving it out resets a glide set on the template to 0.
Note At(Note n, double start, float duration, float frequency, float endFrequency = 0.0f) {
  n.start = start;
  n.duration = duration;
  n.frequency = frequency;
  n.endFrequency = endFrequency;
  return n;
}

// A light, rising pop: it plays for every tile, so it must stay soft and short.
AudioClipPtr TileTaken(When when) {
  Score s;
  const Envelope pop{0.002f, 0.05f, 0.0f, 0.02f};
  s.Add(At(Shape(Wave::Sine, 0.6f, pop), 0.0, 0.055f, 880.0f, 1320.0f));
  // Twice the sine's frequencies at both ends (880 to 1320 against 1760 to 2640), so the two
  // layers stay an octave apart through the whole glide.
  s.Add(At(Shape(Wave::Triangle, 0.2f, pop), 0.0, 0.055f, 1760.0f, 2640.0f));
  return Made(s, when, "tile_taken", 0.6f);
}

// A rising sweep over a breath of noise and a low thump.
AudioClipPtr WaveLaunch(When when) {
  Score s;
  s.Add(At(Shape(Wave::Saw, 0.35f, {0.02f, 0.3f, 0.5f, 0.15f}, 1800.0f), 0.0, 0.35f, 180.0f, 900.0f));
  s.Add(At(Shape(Wave::Noise, 0.25f, {0.15f, 0.1f, 0.6f, 0.2f}, 1500.0f), 0.0, 0.3f, 1.0f));
  s.Add(At(Shape(Wave::Sine, 0.5f, {0.002f, 0.15f, 0.0f, 0.05f}), 0.0, 0.15f, 90.0f, 50.0f));
  return Made(s, when, "wave_launch", 0.75f);
}

// A falling, wobbly tone: the dizzy "bonk" of a stunned character.
AudioClipPtr Stun(When when) {
  Score s;
  Note wobble = Shape(Wave::Square, 0.35f, {0.003f, 0.1f, 0.6f, 0.08f}, 2500.0f);
  wobble.duty = 0.3f;
  wobble.vibratoDepth = 0.7f;
  wobble.vibratoRate = 18.0f;
  s.Add(At(wobble, 0.0, 0.28f, 700.0f, 160.0f));
  s.Add(At(Shape(Wave::Noise, 0.3f, {0.001f, 0.04f, 0.0f, 0.01f}, 3000.0f), 0.0, 0.05f, 1.0f));
  return Made(s, when, "stun", 0.7f);
}

// Four bright steps up a major chord, then a ringing top.
AudioClipPtr DoorOpen(When when) {
  Score s;
  const std::array<int, 4> steps{72, 76, 79, 84};
  s.AddArpeggio(0.0, 0.07f, 0.09f, steps, Shape(Wave::Triangle, 0.5f, {0.003f, 0.06f, 0.5f, 0.15f}));
  const std::array<int, 2> ring{84, 88};
  // Starts as the arpeggio runs out: four steps of 0.07 s make 0.28. Changing the step or the
  // number of notes means moving this start too.
  s.AddChord(0.28, 0.2f, ring, Shape(Wave::Sine, 0.25f, {0.005f, 0.2f, 0.3f, 0.3f}));
  return Made(s, when, "door_open", 0.7f);
}

// The classic two-note coin.
AudioClipPtr Coin(When when) {
  Score s;
  Note square = Shape(Wave::Square, 0.4f, {0.002f, 0.05f, 0.7f, 0.03f}, 6000.0f);
  square.duty = 0.25f;
  s.Add(At(square, 0.0, 0.07f, MidiToFrequency(83)));
  // The first note is already in the score with its short envelope; only the second, starting
  // where the first one's 0.07 s end, gets the long decay.
  square.envelope = {0.002f, 0.25f, 0.0f, 0.05f};
  s.Add(At(square, 0.07, 0.25f, MidiToFrequency(88)));
  return Made(s, when, "coin", 0.6f);
}

// A small bell: a high note and its fifth, quickly gone.
AudioClipPtr CoinArrival(When when) {
  Score s;
  const Envelope ding{0.002f, 0.25f, 0.0f, 0.05f};
  s.Add(At(Shape(Wave::Sine, 0.5f, ding), 0.0, 0.25f, MidiToFrequency(93)));
  s.Add(At(Shape(Wave::Sine, 0.2f, ding), 0.0, 0.25f, MidiToFrequency(100)));
  return Made(s, when, "coin_arrival", 0.55f);
}

// A dry tick.
AudioClipPtr ButtonClick(When when) {
  Score s;
  s.Add(At(Shape(Wave::Sine, 0.5f, {0.001f, 0.012f, 0.0f, 0.005f}), 0.0, 0.012f, 1200.0f, 900.0f));
  s.Add(At(Shape(Wave::Noise, 0.25f, {0.0005f, 0.008f, 0.0f, 0.004f}, 4000.0f), 0.0, 0.008f, 1.0f));
  return Made(s, when, "button_click", 0.5f);
}

// A fanfare: an arpeggio up to a held major chord over its root.
AudioClipPtr Victory(When when) {
  Score s;
  const std::array<int, 4> rise{67, 72, 76, 79};
  Note lead = Shape(Wave::Square, 0.25f, {0.005f, 0.08f, 0.6f, 0.1f}, 3500.0f);
  lead.duty = 0.3f;
  s.AddArpeggio(0.0, 0.1f, 0.1f, rise, lead);
  Note chord = Shape(Wave::Triangle, 0.3f, {0.01f, 0.3f, 0.6f, 0.5f});
  chord.vibratoDepth = 0.15f;
  const std::array<int, 4> top{72, 76, 79, 84};
  // 0.4 is the four arpeggio steps of 0.1 s, so chord and root enter together right after the
  // rise.
  s.AddChord(0.4, 0.8f, top, chord);
  const std::array<int, 1> root{48};
  s.AddChord(0.4, 0.8f, root, Shape(Wave::Triangle, 0.5f, {0.01f, 0.3f, 0.7f, 0.5f}, 900.0f));
  return Made(s, when, "victory", 0.75f);
}

// Four falling steps ending in a long sagging note.
AudioClipPtr Defeat(When when) {
  Score s;
  Note sad = Shape(Wave::Saw, 0.3f, {0.02f, 0.1f, 0.7f, 0.1f}, 1400.0f);
  const std::array<int, 3> fall{67, 66, 65};
  s.AddArpeggio(0.0, 0.32f, 0.26f, fall, sad);
  // Changed only after the three steps were added, so the longer release and the vibrato belong to
  // the last note alone. That note starts at 3 * 0.32 = 0.96 s and slides from MIDI note 64 down a
  // semitone to 63.
  sad.envelope.release = 0.4f;
  sad.vibratoDepth = 0.4f;
  sad.vibratoRate = 5.0f;
  s.Add(At(sad, 0.96, 0.8f, MidiToFrequency(64), MidiToFrequency(63)));
  const std::array<int, 2> low{48, 51};
  s.AddChord(0.96, 0.8f, low, Shape(Wave::Triangle, 0.25f, {0.05f, 0.2f, 0.7f, 0.4f}, 800.0f));
  return Made(s, when, "defeat", 0.7f);
}

// Eight bars at 120 beats a minute over I-vi-IV-V in C major: bouncing bass, a
// soft pad, an arpeggio, drums, and a tune over the second half. Tails fold back
// onto the start, so the loop has no seam.
AudioClipPtr MusicLoop(When when) {
  constexpr double beat = 0.5;
  constexpr double bar = 4 * beat;
  constexpr int bars = 8;
  const std::array<std::array<int, 3>, 4> chords{{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
  // One bass root for each chord above, at the same index; both are picked with b % 4, so the
  // progression plays twice in eight bars.
  const std::array<int, 4> roots{36, 45, 41, 43};
  Score s;
  const Note bass = Shape(Wave::Triangle, 0.5f, {0.005f, 0.1f, 0.6f, 0.05f}, 900.0f);
  const Note pad = Shape(Wave::Saw, 0.08f, {0.08f, 0.3f, 0.7f, 0.3f}, 1200.0f);
  Note arp = Shape(Wave::Square, 0.1f, {0.003f, 0.08f, 0.3f, 0.05f}, 3000.0f);
  arp.duty = 0.25f;
  arp.pan = 0.3f;
  const Note kick = Shape(Wave::Sine, 0.6f, {0.001f, 0.12f, 0.0f, 0.02f});
  const Note snare = Shape(Wave::Noise, 0.15f, {0.001f, 0.1f, 0.0f, 0.03f}, 5000.0f);
  Note hat = Shape(Wave::Noise, 0.05f, {0.001f, 0.03f, 0.0f, 0.01f});
  hat.pan = -0.3f;
  // Indexes into a three-note chord, one for each eighth note of a bar; values must stay within 0
  // to 2.
  const std::array<int, 8> arpOrder{0, 1, 2, 1, 0, 1, 2, 1};

  for (int b = 0; b < bars; ++b) {
    const double t0 = b * bar;
    const auto& chord = chords[static_cast<size_t>(b % 4)];
    const int root = roots[static_cast<size_t>(b % 4)];
    // Held 0.3 s short of the bar, the length of the pad's release, so that neighbouring chords do
    // not blur.
    s.AddChord(t0, static_cast<float>(bar) - 0.3f, chord, pad);
    for (int e = 0; e < 8; ++e) {
      // Eighth notes, 0.25 s apart: bar 1, e = 3 gives 2.0 + 0.75 = 2.75 s.
      const double t = t0 + e * beat / 2;
      // Odd eighths jump up an octave: a root of 36 plays 36, 48, 36, 48.
      s.Add(At(bass, t, 0.18f, MidiToFrequency(static_cast<float>(root + (e % 2 ? 12 : 0)))));
      s.Add(At(arp, t, 0.12f,
               MidiToFrequency(
                   static_cast<float>(chord[static_cast<size_t>(arpOrder[static_cast<size_t>(e)])] + 12))));
      if (e % 2 == 1) s.Add(At(hat, t, 0.03f, 1.0f));
    }
    for (int q = 0; q < 4; ++q) {
      const double t = t0 + q * beat;
      // Kick on the first and third beats, snare on the second and fourth.
      if (q % 2 == 0)
        s.Add(At(kick, t, 0.12f, 150.0f, 45.0f));
      else
        s.Add(At(snare, t, 0.1f, 1.0f));
    }
  }

  // The tune: {bar, beat, beats held, MIDI note}.
  struct TuneNote {
    // Counted from 0, as is `beat`, which restarts in each bar.
    int bar;
    double beat;
    double length;
    int note;
  };
  // The lengths in each bar add up to four beats. Keep the array size equal to the number of
  // entries: missing ones would be zero-filled and silently add a note 0 at the very start.
  const std::array<TuneNote, 14> tune{{{4, 0, 1, 76},
                                       {4, 1, 1, 79},
                                       {4, 2, 1, 76},
                                       {4, 3, 1, 74},
                                       {5, 0, 2, 72},
                                       {5, 2, 2, 76},
                                       {6, 0, 1, 81},
                                       {6, 1, 1, 79},
                                       {6, 2, 1, 77},
                                       {6, 3, 1, 76},
                                       {7, 0, 2, 74},
                                       {7, 2, 1, 79},
                                       {7, 3, 0.5, 77},
                                       {7, 3.5, 0.5, 74}}};
  Note lead = Shape(Wave::Triangle, 0.22f, {0.01f, 0.1f, 0.7f, 0.12f});
  lead.vibratoDepth = 0.1f;
  lead.pan = -0.1f;
  // Plain `bar` and `beat` are the durations in seconds, not the members. The last entry starts at
  // 7 * 2 + 3.5 * 0.5 = 15.75 s; the 0.05 s cut leaves a small gap between notes.
  for (const TuneNote& n : tune)
    s.Add(At(lead, n.bar * bar + n.beat * beat, static_cast<float>(n.length * beat) - 0.05f,
             MidiToFrequency(static_cast<float>(n.note))));
  // The loop length is 8 * 2 = 16 s, derived from the constants so that it follows a change of
  // tempo or bar count.
  return Made(s, when, "music_loop", 0.6f, bars * bar);
}

}  // namespace

GameSounds GameSounds::Make(When when) {
  using Render = AudioClipPtr (*)(When);
  // The position here decides which field receives the clip below. All entries have the same type,
  // so a swapped pair still compiles and plays the wrong sound; an entry missing from the ten
  // would be a null function pointer.
  constexpr std::array<Render, 10> kRenders{TileTaken,   WaveLaunch,  Stun,    DoorOpen, Coin,
                                            CoinArrival, ButtonClick, Victory, Defeat,   MusicLoop};
  std::array<AudioClipPtr, kRenders.size()> clips;
  for (size_t i = 0; i < kRenders.size(); ++i) clips[i] = kRenders[i](when);
  GameSounds g;
  g.tileTaken = clips[0];
  g.waveLaunch = clips[1];
  g.stun = clips[2];
  g.doorOpen = clips[3];
  g.coin = clips[4];
  g.coinArrival = clips[5];
  g.buttonClick = clips[6];
  g.victory = clips[7];
  g.defeat = clips[8];
  g.musicLoop = clips[9];
  return g;
}

std::vector<engine::AudioClipPtr> GameSounds::All() const {
  // The export sees only what is listed here, so a new field must be added too.
  return {tileTaken, waveLaunch, stun, doorOpen, coin, coinArrival, buttonClick, victory, defeat, musicLoop};
}

std::string ExportGameSounds(const std::filesystem::path& dir) {
  std::error_code ec;
  // With an error code this reports failure instead of throwing, and a folder that already exists
  // is no error.
  std::filesystem::create_directories(dir, ec);
  if (ec) return "sound export folder '" + dir.string() + "': " + ec.message();
  // All ten clips are rendered before the first file is written. The list must come back by value,
  // since the temporary GameSounds may be gone once the loop runs.
  for (const auto& clip : GameSounds::Make(GameSounds::When::Now).All()) {
    std::string error = engine::WriteWav(dir / (clip->Name() + ".wav"), *clip);
    // The first failure ends the export; files written before it stay in the folder.
    if (!error.empty()) return error;
  }
  return {};
}

}  // namespace toolkit
