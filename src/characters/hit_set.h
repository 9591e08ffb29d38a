#pragma once
// HitSet: the objects one wave has already reached, by id. It keeps its storage
// from one wave to the next (Clear keeps the capacity), so a wave that reaches no
// more objects than the reserved number never touches the heap.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/ref.h"

namespace tilerush {

class HitSet {
 public:
  explicit HitSet(size_t capacity = 0) { ids_.reserve(capacity); }

  bool Contains(engine::ObjectId id) const { return std::binary_search(ids_.begin(), ids_.end(), Key(id)); }
  /// Adds `id`; false when it was already there.
  bool Insert(engine::ObjectId id) {
    const uint64_t key = Key(id);
    const auto at = std::lower_bound(ids_.begin(), ids_.end(), key);
    if (at != ids_.end() && *at == key) return false;
    ids_.insert(at, key);
    return true;
  }
  void Clear() { ids_.clear(); }
  size_t Size() const { return ids_.size(); }
  size_t Capacity() const { return ids_.capacity(); }

 private:
  static uint64_t Key(engine::ObjectId id) { return id.Key(); }
  std::vector<uint64_t> ids_;  ///< sorted
};

}  // namespace tilerush
