#pragma once
// Weighted pools: draw one value from a list of (value, weight) entries.
//
//   RandomPoolElement<T>                   a value and its weight (default 1)
//   RandomPoolUtils::DrawElementFromPool   one weighted draw (exactly one draw from the generator)
//
// The draw picks r uniformly in [0, total] (total = sum of all weights, zero and
// negative ones included, so the upper bound is a value of its own) and returns
// the first entry with a weight of at least 1 whose running sum of such weights
// reaches r. r = 0 thus selects the first entry with a positive weight; a pool
// without one (or an empty pool) still consumes one draw and returns T{}.
// Level replays rely on that fixed number of draws.

#include <cstdint>
#include <iterator>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/random/random.h"

namespace tilerush {

template <class T>
struct RandomPoolElement {
  T element{};
  int32_t weight = 1;

  RandomPoolElement() = default;
  RandomPoolElement(T value, int32_t w = 1) : element(std::move(value)), weight(w) {}
  bool operator==(const RandomPoolElement&) const = default;
};

class RandomPoolUtils {
 public:
  /// One weighted draw over any list of pool elements (RandomPoolElement<T> or a type
  /// derived from it); T{} when no entry has a positive weight.
  template <class Pool>
  static auto DrawElementFromPool(engine::Random& random, const Pool& pool) {
    using T = std::remove_cvref_t<decltype(std::begin(pool)->element)>;
    const int64_t total = getPoolMaxValue(pool);
    // Next(min, maxExclusive) takes 32-bit bounds: weights summing beyond them are
    // clamped rather than wrapped. A bound of 0 or less still consumes its draw.
    const int64_t upper = total + 1;
    const int32_t bound = upper > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                          : upper < 0                                 ? 0
                                                                      : static_cast<int32_t>(upper);
    const int64_t r = random.Next(0, bound);
    int64_t running = 0;
    for (const auto& e : pool) {
      if (e.weight < 1) continue;
      running += e.weight;
      if (running >= r) return T(e.element);
    }
    return T{};
  }

 private:
  template <class Pool>
  static int64_t getPoolMaxValue(const Pool& pool) {
    int64_t sum = 0;
    for (const auto& e : pool) sum += e.weight;
    return sum;
  }
};

}  // namespace tilerush
