#pragma once
// The one format every clip is kept in and the mixer writes: 32-bit float,
// interleaved stereo, 48 kHz. Clips are converted to it once, when they are made,
// so the mix never resamples for format reasons (only for pitch).
//
//   kSampleRate, kChannels        the mix format
//   kSilentDb                     at or below this a volume is silence
//   DbToGain(dB), GainToDb(gain)  volume conversions

#include <cmath>

namespace engine {

inline constexpr int kSampleRate = 48000;
inline constexpr int kChannels = 2;
/// Volumes at or below this many dB are silent (the mixer's floor).
inline constexpr float kSilentDb = -80.0f;
/// The loudest volume a mixer group accepts; louder values are heard at this.
inline constexpr float kMaxDb = 20.0f;

/// Linear gain of a volume in decibels; 0 at or below kSilentDb (and for NaN).
inline float DbToGain(float db) {
  if (!(db > kSilentDb)) return 0.0f;
  if (db > kMaxDb) db = kMaxDb;
  return std::pow(10.0f, db / 20.0f);
}

/// Volume in decibels of a linear gain; kSilentDb for silence.
inline float GainToDb(float gain) {
  if (!(gain > 0.0f)) return kSilentDb;
  const float db = 20.0f * std::log10(gain);
  return db < kSilentDb ? kSilentDb : db;
}

}  // namespace engine
