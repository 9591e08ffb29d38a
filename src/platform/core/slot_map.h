#pragma once
// SlotMap<T, Id>: values kept in reused slots and named by generation-checked ids.
//
//   Insert(value)      stores it in a free slot (or a new one) and returns its id
//   Get(id)            the value, or nullptr once it was erased (the slot's generation
//                      moved on, so an old id never reaches a newer value in its slot)
//   Contains(id), Erase(id), Size() (live values), Reserve(n)
//   ForEach(f)         f(id, value) for every live value, in slot order
//   [index], LiveAt(index), IdAt(index), SlotCount()
//                      by slot index, for tables that link their values by index
//                      (a body's first collider, the next collider on the body)
//
// `Id` is any struct with `uint32_t index` and `uint32_t generation` where generation 0
// means "none" (each world keeps its own id type, so a body's id is no collider's).
// Erasing resets the value to T{} so that whatever it held is released at once.
// Values move when the table grows: hold ids across insertions, not pointers.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

template <class T, class Id>
class SlotMap {
 public:
  Id Insert(T value) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.value = std::move(value);
    s.live = true;
    ++live_;
    return Id{index, s.generation};
  }

  T* Get(Id id) {
    if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
    Slot& s = slots_[id.index];
    return s.live && s.generation == id.generation ? &s.value : nullptr;
  }
  const T* Get(Id id) const { return const_cast<SlotMap*>(this)->Get(id); }
  bool Contains(Id id) const { return Get(id) != nullptr; }

  /// False when `id` names nothing (never given, or already erased).
  bool Erase(Id id) {
    T* value = Get(id);
    if (value == nullptr) return false;
    Slot& s = slots_[id.index];
    s.value = T{};
    s.live = false;
    if (++s.generation == 0) s.generation = 1;  // 0 stays "none"
    free_.push_back(id.index);
    --live_;
    return true;
  }

  size_t Size() const { return live_; }
  /// Slots made so far, live or free: indices run below it.
  uint32_t SlotCount() const { return static_cast<uint32_t>(slots_.size()); }
  T& operator[](uint32_t index) { return slots_[index].value; }
  const T& operator[](uint32_t index) const { return slots_[index].value; }
  bool LiveAt(uint32_t index) const { return index < slots_.size() && slots_[index].live; }
  /// The id of the value in slot `index` (of the next one while the slot is free).
  Id IdAt(uint32_t index) const { return Id{index, slots_[index].generation}; }
  void Reserve(size_t n) {
    slots_.reserve(n);
    free_.reserve(n);
  }

  template <class F>
  void ForEach(F&& f) {
    for (uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].live) f(Id{i, slots_[i].generation}, slots_[i].value);
  }
  template <class F>
  void ForEach(F&& f) const {
    for (uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].live) f(Id{i, slots_[i].generation}, slots_[i].value);
  }

 private:
  struct Slot {
    T value{};
    uint32_t generation = 1;
    bool live = false;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t live_ = 0;
};

}  // namespace engine
