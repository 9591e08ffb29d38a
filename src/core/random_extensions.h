#pragma once
// Utilities over the seeded generator, and its saved state.
//
//   RandomState                      a generator's complete state as bytes
//   RandomExtensions::Save/Restore   take a state, and rebuild a generator that continues from it
//   Bool                             NextDouble() >= 0.5
//   MinMax(ints)                     both bounds included, one draw (none when they are equal)
//   MinMax(floats)                   min + (max - min) * NextDouble(), max excluded
//   ListIndex / ListElem             a uniform index / element (one draw, none for a single entry)
//
// ListElem and ListIndex on an empty list throw ConfigurationError: an empty list is
// a configuration fault of whoever asked, never undefined behaviour.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/configuration_error.h"
#include "platform/random/random.h"

namespace tilerush {

class RandomState {
 public:
  RandomState() = default;
  explicit RandomState(std::vector<uint8_t> state) : state_(std::move(state)) {}
  /// The bytes written by RandomExtensions::Save.
  const std::vector<uint8_t>& State() const { return state_; }

 private:
  std::vector<uint8_t> state_;
};

class RandomExtensions {
 public:
  /// The generator's full state.
  static RandomState Save(const engine::Random& random) { return RandomState(random.SaveState()); }
  /// A generator continuing exactly where the saved one stood. Throws
  /// std::invalid_argument for bytes that Save did not write.
  static engine::Random Restore(const RandomState& state) {
    return engine::Random::RestoreState(state.State());
  }

  static bool Bool(engine::Random& random) { return random.NextDouble() >= 0.5; }

  /// An int from the smaller to the larger bound, both included.
  static int32_t MinMax(engine::Random& random, int32_t n1, int32_t n2) {
    if (n1 == n2) return n1;
    const int64_t lo = n1 < n2 ? n1 : n2;
    const int64_t hi = n1 < n2 ? n2 : n1;
    return static_cast<int32_t>(lo + static_cast<int64_t>(random.Next()) % (hi - lo + 1));
  }

  /// A float in [min, max), computed in double precision.
  static float MinMax(engine::Random& random, float min, float max) {
    return static_cast<float>(static_cast<double>(min) +
                              (static_cast<double>(max) - static_cast<double>(min)) * random.NextDouble());
  }

  static int32_t ListIndex(engine::Random& random, int32_t listCount) {
    if (listCount <= 0) throw ConfigurationError("ListIndex on an empty list");
    return MinMax(random, 0, listCount - 1);
  }
  template <class C>
  static int32_t ListIndex(engine::Random& random, const C& collection) {
    return ListIndex(random, static_cast<int32_t>(std::size(collection)));
  }
  template <class C>
  static const auto& ListElem(engine::Random& random, const C& list) {
    return list[static_cast<size_t>(ListIndex(random, list))];
  }
};

}  // namespace tilerush
