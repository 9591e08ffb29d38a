#pragma once
// ChildList: the ordered children of a Transform.
//
// A vector with room kept in front of its first element, so that taking a child
// out near either end moves only the short side. Pool containers are the case it
// serves: clones come back at the end and are taken again from the front, among
// hundreds of siblings.
//
// Nearly every file sees this header (through the component's), so it keeps to
// <vector> and <cstring>: the search, which wants <algorithm>, is in child_list.cpp.

#include <cstddef>
#include <cstring>
#include <vector>

namespace engine {

class Transform;

class ChildList {
 public:
  size_t size() const { return items_.size() - head_; }
  bool empty() const { return size() == 0; }
  Transform* operator[](size_t i) const { return items_[head_ + i]; }
  Transform* back() const { return items_.back(); }
  Transform* const* begin() const { return items_.data() + head_; }
  Transform* const* end() const { return items_.data() + items_.size(); }

  /// Puts `child` at `index` (clamped to [0, size()]).
  void insert(size_t index, Transform* child) {
    if (index > size()) index = size();
    if (index == 0 && head_ > 0) {
      items_[--head_] = child;
      return;
    }
    // Room in front is given back only once it is as large as the children
    // themselves, so that the move it costs is paid for by as many removals.
    if (head_ >= size() && items_.size() == items_.capacity()) Compact();
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(head_ + index), child);
  }

  /// Takes out the child at `index`, moving whichever side of it is shorter.
  void erase(size_t index) {
    const size_t at = head_ + index;
    if (index < size() / 2) {
      // The children before it move one place on (std::move_backward's memmove).
      std::memmove(items_.data() + head_ + 1, items_.data() + head_, index * sizeof(Transform*));
      ++head_;
    } else {
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    if (empty()) clear();
  }

  /// Room for `n` children without growing.
  void reserve(size_t n) {
    if (head_ > 0) Compact();
    items_.reserve(n);
  }

  void pop_back() {
    items_.pop_back();
    if (empty()) clear();
  }
  void clear() {
    items_.clear();
    head_ = 0;
  }
  /// The position of `child`, or size() when it is not here.
  size_t find(const Transform* child) const;

 private:
  /// Gives the room in front back to the end.
  void Compact() {
    items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }

  std::vector<Transform*> items_;
  size_t head_ = 0;  ///< free slots before the first child
};

}  // namespace engine
