#pragma once
// RingQueue: a first-in first-out queue over one circular buffer.
//
// A pool's free clones go in at the back and come out at the front, over and
// over. std::deque would give a block back and take a new one each time the two
// ends cross a block boundary; here the buffer only grows (doubling) when it is
// full, so a pool that has reached its size never allocates again.

#include <cstddef>
#include <utility>
#include <vector>

namespace toolkit {

template <class T>
class RingQueue {
 public:
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  size_t capacity() const { return slots_.size(); }

  /// The i-th element from the front.
  T& operator[](size_t i) { return slots_[Wrap(head_ + i)]; }
  const T& operator[](size_t i) const { return slots_[Wrap(head_ + i)]; }
  T& front() { return slots_[head_]; }
  const T& front() const { return slots_[head_]; }
  T& back() { return (*this)[count_ - 1]; }
  const T& back() const { return (*this)[count_ - 1]; }

  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (count_ == slots_.size()) Grow(slots_.empty() ? kFirstCapacity : slots_.size() * 2);
    T& slot = slots_[Wrap(head_ + count_)];
    slot = T(std::forward<Args>(args)...);
    ++count_;
    return slot;
  }

  void pop_front() {
    slots_[head_] = T();
    head_ = Wrap(head_ + 1);
    --count_;
  }

  void clear() {
    for (size_t i = 0; i < count_; ++i) (*this)[i] = T();
    head_ = 0;
    count_ = 0;
  }

  /// Room for `n` elements without growing.
  void reserve(size_t n) {
    if (n > slots_.size()) Grow(n);
  }

  /// Calls `f(element)` front to back.
  template <class F>
  void ForEach(F&& f) const {
    for (size_t i = 0; i < count_; ++i) f((*this)[i]);
  }

 private:
  static constexpr size_t kFirstCapacity = 8;

  size_t Wrap(size_t i) const { return i < slots_.size() ? i : i - slots_.size(); }

  void Grow(size_t newCapacity) {
    std::vector<T> grown(newCapacity);
    for (size_t i = 0; i < count_; ++i) grown[i] = std::move((*this)[i]);
    slots_ = std::move(grown);
    head_ = 0;
  }

  std::vector<T> slots_;
  size_t head_ = 0;
  size_t count_ = 0;
};

}  // namespace toolkit
