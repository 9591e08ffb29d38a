#pragma once
// Transaction units: an amount of one kind of counted item, and a list of them
// (a reward or a price made of several kinds).

#include <cstdint>
#include <utility>
#include <vector>

#include "toolkit/data/json_read.h"

namespace toolkit {

template <class TUType>
struct TransactionUnit {
  TUType type{};
  int64_t count = 0;

  TransactionUnit() = default;
  TransactionUnit(TUType type_, int64_t count_) : type(std::move(type_)), count(count_) {}

  friend void to_json(OrderedJson& j, const TransactionUnit& tu) {
    j = OrderedJson::object();
    j["type"] = tu.type;
    j["count"] = tu.count;
  }
  friend void ReadJson(const OrderedJson& j, TransactionUnit& tu) {
    RequireObject(j);
    ReadRequiredMember(j, "type", tu.type);
    ReadRequiredMember(j, "count", tu.count);
  }
};

template <class T>
struct TransactionUnitList {
  std::vector<T> content;

  friend void to_json(OrderedJson& j, const TransactionUnitList& list) {
    j = OrderedJson::object();
    j["content"] = list.content;
  }
  friend void ReadJson(const OrderedJson& j, TransactionUnitList& list) {
    RequireObject(j);
    ReadMember(j, "content", list.content);
  }
};

}  // namespace toolkit
