#pragma once
// Pseudo-random numbers.
//
//   Random                     a seeded generator; the same 32-bit seed gives the same draws
//     Next()                   int in [0, 2^31 - 1)
//     Next(maxExclusive)       int in [0, maxExclusive)
//     Next(min, maxExclusive)  int in [min, maxExclusive); min when maxExclusive <= min
//     NextDouble()             double in [0, 1)
//     NextFloat()              float in [0, 1)
//     NextUInt32()             the raw 32-bit output
//     SaveState / RestoreState the complete state as bytes, and a generator rebuilt from them
//   GlobalRandom               the engine's shared source, seeded from the clock at start-up
//     Value()                  float in [0, 1], both ends included
//     Range(float, float)      float between the two, both ends included
//     Range(int, int)          int in [min, maxExclusive); min when maxExclusive <= min
//     Seed(seed)               makes the shared source repeatable (tests, replays)
//
// The algorithm is PCG32 (XSH-RR output over a 64-bit linear congruential
// state): a few cycles per draw, statistically sound for a game, and only 16
// bytes of state, so saving it with a level costs nothing (the Mersenne Twister
// would need 2.5 KB). Draw sequences are only promised to repeat within one
// build; saved states carry a version so that a future change is detected.
//
// Every draw advances the generator at least once, a degenerate range included,
// so the number of draws a caller makes never depends on the bounds it passes.

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Random {
 public:
  /// Seeded from the clock (and a counter, so two generators made in the same
  /// instant still differ): for sources that must not repeat between runs.
  Random();
  /// Deterministic: the same seed always gives the same sequence of draws.
  explicit Random(uint32_t seed);

  /// A non-negative int below 2^31 - 1, i.e. in [0, 2147483646].
  int32_t Next();
  /// An int in [0, maxExclusive); 0 when maxExclusive <= 0.
  int32_t Next(int32_t maxExclusive);
  /// An int in [min, maxExclusive), unbiased; min when maxExclusive <= min.
  int32_t Next(int32_t min, int32_t maxExclusive);
  /// A double in [0, 1) with 53 random bits.
  double NextDouble();
  /// A float in [0, 1) with 24 random bits.
  float NextFloat();
  /// The generator's raw 32-bit output.
  uint32_t NextUInt32();

  /// The complete state: a magic and version header, the state and a checksum.
  std::vector<uint8_t> SaveState() const;
  /// A generator that continues exactly where the saved one stood. Throws
  /// std::invalid_argument saying what is wrong for bytes SaveState did not write.
  static Random RestoreState(std::span<const uint8_t> bytes);

  /// A fresh seed from the clock, different on every call.
  static uint32_t ClockSeed();

  /// Same state: both will draw the same sequence from here on.
  bool operator==(const Random&) const = default;

 private:
  Random(uint64_t state, uint64_t increment) : state_(state), increment_(increment) {}
  uint32_t Bounded(uint32_t range);

  uint64_t state_ = 0;
  uint64_t increment_ = 0;  ///< selects the stream; always odd
};

/// The engine's shared random source (character colours, AI targets and other
/// draws that are not part of a level's replay). Main thread only.
class GlobalRandom {
 public:
  /// A float in [0, 1], both ends included.
  static float Value();
  /// A float from `min` to `max`, both included; the bounds may come in either order.
  static float Range(float min, float max);
  /// An int in [min, maxExclusive); min when maxExclusive <= min.
  static int Range(int min, int maxExclusive);
  /// Restarts the shared source from `seed`.
  static void Seed(uint32_t seed);
};

}  // namespace engine
