#pragma once
// The inventory types as JSON, for the files that write or read them (the save's):
//
//   TUTypeStrId              {"type":<int>,"id":<string>}, both members needed
//   TransactionUnit          {"type":<key>,"count":<int>}, both members needed
//   TransactionUnitList      {"content":[<unit>...]}
//   SerializableDictionary   {"keys":[...],"values":[...]}; a missing list reads as
//                            empty; a fault names its place ("/keys/1" for a duplicate
//                            key, "" for lists of different lengths)
//
// Apart from the types themselves, which every screen sees through the saved data,
// so that the JSON library reaches only these files. Found by argument-dependent
// lookup, like any record's to_json and ReadJson.

#include <string>
#include <type_traits>

#include "toolkit/data/json_read.h"
#include "toolkit/inventory/serializable_dictionary.h"
#include "toolkit/inventory/transaction_unit.h"
#include "toolkit/inventory/tu_type_str_id.h"

namespace toolkit {

template <class EnumType>
void to_json(OrderedJson& j, const TUTypeStrId<EnumType>& key) {
  j = OrderedJson::object();
  j["type"] = static_cast<std::underlying_type_t<EnumType>>(key.type);
  j["id"] = key.id;
}
/// Both members are needed: a key without its category or id names nothing.
template <class EnumType>
void ReadJson(const OrderedJson& j, TUTypeStrId<EnumType>& key) {
  RequireObject(j);
  ReadRequiredMember(j, "type", key.type);
  ReadRequiredMember(j, "id", key.id);
}

template <class TUType>
void to_json(OrderedJson& j, const TransactionUnit<TUType>& tu) {
  j = OrderedJson::object();
  j["type"] = tu.type;
  j["count"] = tu.count;
}
template <class TUType>
void ReadJson(const OrderedJson& j, TransactionUnit<TUType>& tu) {
  RequireObject(j);
  ReadRequiredMember(j, "type", tu.type);
  ReadRequiredMember(j, "count", tu.count);
}

template <class T>
void to_json(OrderedJson& j, const TransactionUnitList<T>& list) {
  j = OrderedJson::object();
  j["content"] = list.content;
}
template <class T>
void ReadJson(const OrderedJson& j, TransactionUnitList<T>& list) {
  RequireObject(j);
  ReadMember(j, "content", list.content);
}

template <class TKey, class TValue, class Hash>
void to_json(OrderedJson& j, const SerializableDictionary<TKey, TValue, Hash>& d) {
  d.OnBeforeSerialize();
  j = OrderedJson::object();
  j["keys"] = d.keys;
  j["values"] = d.values;
}
template <class TKey, class TValue, class Hash>
void ReadJson(const OrderedJson& j, SerializableDictionary<TKey, TValue, Hash>& d) {
  RequireObject(j);
  d.keys.clear();
  d.values.clear();
  ReadMember(j, "keys", d.keys);
  ReadMember(j, "values", d.values);
  try {
    d.OnAfterDeserialize();
  } catch (const DuplicateKeyError& e) {
    d.Clear();
    throw JsonError("/keys/" + std::to_string(e.Index()), e.what());
  } catch (const std::invalid_argument& e) {
    throw JsonError("", e.what());
  }
}

}  // namespace toolkit
