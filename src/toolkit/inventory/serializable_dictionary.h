#pragma once
// SerializableDictionary<TKey, TValue>: a hash dictionary that writes itself as
// two parallel lists, {"keys":[...],"values":[...]}, and reads itself back.
//
//   Count, Contains, Find, Add, Set, Clear, begin/end     the dictionary
//   OnBeforeSerialize   fills the `keys` and `values` image from the entries
//   OnAfterDeserialize  rebuilds the entries from the image; lists of different
//                       lengths or a key given twice throw
//
// Entries enumerate in the order their keys were first added (there is no
// removal), which is the order the lists are written in. Between serializations
// the entries are the truth; the two lists are only their image, refreshed by
// OnBeforeSerialize (they are `mutable` so that a const record can be written).

#include <cstddef>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "toolkit/data/json_fwd.h"
#include "toolkit/inventory/tu_type_str_id.h"

namespace toolkit {

/// A key found twice while a dictionary is rebuilt from its lists.
class DuplicateKeyError : public std::invalid_argument {
 public:
  explicit DuplicateKeyError(size_t index)
      : std::invalid_argument("An item with the same key has already been added."), index_(index) {}
  /// Position of the second occurrence in the key list.
  size_t Index() const { return index_; }

 private:
  size_t index_;
};

template <class TKey, class TValue, class Hash = KeyHash>
class SerializableDictionary {
 public:
  using Entry = std::pair<TKey, TValue>;

  SerializableDictionary() = default;

  size_t Count() const { return entries_.size(); }
  bool Contains(const TKey& key) const { return index_.contains(key); }
  /// The value under `key`, or nullptr when there is none. Valid until the next Add.
  const TValue* Find(const TKey& key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  TValue* Find(const TKey& key) {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  /// Adds a new entry; throws DuplicateKeyError (index = Count()) when `key` is present.
  void Add(const TKey& key, TValue value) {
    if (index_.contains(key)) throw DuplicateKeyError(entries_.size());
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(value));
  }
  /// The entry for `key` becomes `value`, added at the end when missing.
  void Set(const TKey& key, TValue value) {
    if (TValue* existing = Find(key)) {
      *existing = std::move(value);
    } else {
      Add(key, std::move(value));
    }
  }
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  /// The serialized image is refreshed from the entries, in enumeration order.
  void OnBeforeSerialize() const {
    keys.clear();
    values.clear();
    keys.reserve(entries_.size());
    values.reserve(entries_.size());
    for (const auto& [k, v] : entries_) {
      keys.push_back(k);
      values.push_back(v);
    }
  }

  /// The entries are rebuilt from the image, pair by pair in list order.
  void OnAfterDeserialize() {
    Clear();
    if (keys.size() != values.size()) {
      throw std::invalid_argument(
          "there are " + std::to_string(keys.size()) + " keys and " + std::to_string(values.size()) +
          " values after deserialization. Make sure that both key and value types are "
          "serializable.");
    }
    for (size_t i = 0; i < keys.size(); ++i) Add(keys[i], values[i]);
  }

  // Written and read by inventory_json.h, which fills and reads the image lists.
  template <class K, class V, class H>
  friend void to_json(OrderedJson& j, const SerializableDictionary<K, V, H>& d);
  template <class K, class V, class H>
  friend void ReadJson(const OrderedJson& j, SerializableDictionary<K, V, H>& d);

 private:
  mutable std::vector<TKey> keys;
  mutable std::vector<TValue> values;
  std::vector<Entry> entries_;
  std::unordered_map<TKey, size_t, Hash> index_;
};

}  // namespace toolkit
