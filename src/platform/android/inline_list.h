#pragma once
// InlineList<T, N>: a short, immutable-once-filled list that keeps up to N
// values inside itself and only longer ones on the heap. The bridge's records
// use it, so that recording a typical crossing (a few scalar arguments, a
// one-shot's single timing) allocates nothing.
//
//   InlineList<int64_t, 1> timings{25};     // inline
//   timings.Assign(pattern);                // a longer pattern goes to the heap
//   timings == std::vector<int64_t>{25}     // compares with a vector by value

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <vector>

namespace engine::android {

template <class T, size_t N>
class InlineList {
 public:
  using value_type = T;
  using const_iterator = const T*;
  using iterator = const T*;

  InlineList() = default;
  InlineList(std::initializer_list<T> values) { Assign(std::span<const T>(values.begin(), values.size())); }
  explicit InlineList(std::span<const T> values) { Assign(values); }

  void Assign(std::span<const T> values) {
    size_ = values.size();
    if (size_ <= N) {
      std::copy(values.begin(), values.end(), inline_.begin());
      std::fill(inline_.begin() + static_cast<std::ptrdiff_t>(size_), inline_.end(), T{});
      heap_.clear();
    } else {
      heap_.assign(values.begin(), values.end());
    }
  }

  const T* data() const { return size_ <= N ? inline_.data() : heap_.data(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T& operator[](size_t i) const { return data()[i]; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  operator std::span<const T>() const { return {data(), size_}; }

  friend bool operator==(const InlineList& a, const InlineList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
  friend bool operator==(const InlineList& a, const std::vector<T>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  std::array<T, N> inline_{};
  size_t size_ = 0;
  std::vector<T> heap_;
};

}  // namespace engine::android
