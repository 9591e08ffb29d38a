#pragma once
// Transaction units: an amount of one kind of counted item, and a list of them
// (a reward or a price made of several kinds). As JSON: inventory_json.h.

#include <cstdint>
#include <utility>
#include <vector>

namespace toolkit {

template <class TUType>
struct TransactionUnit {
  TUType type{};
  int64_t count = 0;

  TransactionUnit() = default;
  TransactionUnit(TUType type_, int64_t count_) : type(std::move(type_)), count(count_) {}
};

template <class T>
struct TransactionUnitList {
  std::vector<T> content;
};

}  // namespace toolkit
