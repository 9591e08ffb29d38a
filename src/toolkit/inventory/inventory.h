#pragma once
// Inventory<TUType>: lasting counts (coins, best score, level reached ...) keyed
// by a typed key, with the reward and cost operations of the shop and the game.
//
//   GetCount(type)               0 when there is no entry
//   AddReward(type, count) / AddReward(tu) / AddRewards(list)
//   SetCount(type, count)
//   HasCost(tu) / PayCost(tu)    a unit of count 0 is always affordable and free
//
// Counts are signed 64-bit and nothing bounds them: a negative reward lowers a
// count below zero if asked to. Arithmetic stops at the ends of the range instead
// of wrapping around, so a hand-edited file holding the largest count cannot turn
// the next reward into the most negative one.

#include <cstdint>
#include <limits>

#include "toolkit/inventory/serializable_dictionary.h"
#include "toolkit/inventory/transaction_unit.h"

namespace toolkit {

template <class TUType>
class Inventory : public SerializableDictionary<TUType, int64_t> {
 public:
  /// The count stored for `type`, or 0.
  int64_t GetCount(const TUType& type) const {
    const int64_t* stored = this->Find(type);
    return stored != nullptr ? *stored : 0;
  }

  /// Adds `count` to the entry of `tuType`, creating it (even for 0) when missing.
  void AddReward(const TUType& tuType, int64_t count) {
    if (int64_t* stored = this->Find(tuType)) {
      *stored = SaturatingAdd(*stored, count);
    } else {
      this->Add(tuType, count);
    }
  }
  template <class TU>
  void AddReward(const TU& tu) {
    AddReward(tu.type, tu.count);
  }
  /// Every unit of `rewards.content`, in list order.
  template <class TUList>
  void AddRewards(const TUList& rewards) {
    for (const auto& tu : rewards.content) AddReward(tu);
  }

  /// The entry for `type` becomes `count` (added when missing).
  void SetCount(const TUType& type, int64_t count) { this->Set(type, count); }

  /// True for a count of 0; otherwise whether an entry holds at least `tu.count`.
  template <class TU>
  bool HasCost(const TU& tu) const {
    if (tu.count == 0) return true;
    const int64_t* stored = this->Find(tu.type);
    return stored != nullptr && *stored >= tu.count;
  }

  /// Takes `tu.count` when affordable and says so; otherwise changes nothing.
  template <class TU>
  bool PayCost(const TU& tu) {
    if (tu.count == 0) return true;
    if (!HasCost(tu)) return false;
    int64_t* stored = this->Find(tu.type);
    *stored = SaturatingSubtract(*stored, tu.count);
    return true;
  }

 private:
  static int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  static int64_t SaturatingSubtract(int64_t a, int64_t b) {
    int64_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
};

}  // namespace toolkit
