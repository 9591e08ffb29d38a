#pragma once
// Event<Args...>: a list of listeners called in the order they were added.
//
// `Add` returns a handle that `Remove` takes. Adding or removing listeners while
// the event is being invoked is safe: a listener added during a dispatch is first
// called by the next one, a listener removed during a dispatch is not called
// again, even later in the same dispatch. Copying an event gives an empty one:
// listeners belong to the object that added them, not to clones.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using Action = std::function<void()>;

struct ListenerHandle {
  uint64_t id = 0;
  constexpr explicit operator bool() const { return id != 0; }
  constexpr bool operator==(const ListenerHandle&) const = default;
};

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

  ListenerHandle Add(Listener listener) {
    // A listener that comes and goes (a door on its owner's tile count) reuses the
    // box of an earlier one instead of allocating a new one.
    std::unique_ptr<Entry> entry;
    if (spare_.capacity() == 0) spare_.reserve(kMaxSpare);  // now, not when one leaves
    if (spare_.empty()) {
      entry = std::make_unique<Entry>();
    } else {
      entry = std::move(spare_.back());
      spare_.pop_back();
    }
    entry->id = ++lastId_;
    entry->listener = std::move(listener);
    entries_.push_back(std::move(entry));
    return {lastId_};
  }

  /// Removes the listener; false when the handle names none of this event's listeners.
  bool Remove(ListenerHandle handle) {
    for (auto& e : entries_) {
      if (e->id == handle.id && e->id != 0) {
        e->id = 0;
        if (dispatching_ == 0)
          Compact();
        else
          dirty_ = true;
        return true;
      }
    }
    return false;
  }

  void Invoke(Args... args) {
    ++dispatching_;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
      // Entries are boxed, so one stays put while its listener adds others.
      Entry& e = *entries_[i];
      if (e.id != 0) e.listener(args...);
    }
    if (--dispatching_ == 0 && dirty_) Compact();
  }

  void Clear() {
    for (auto& e : entries_) e->id = 0;
    if (dispatching_ == 0)
      Compact();
    else
      dirty_ = true;
  }

  size_t ListenerCount() const {
    size_t n = 0;
    for (const auto& e : entries_) n += e->id != 0;
    return n;
  }

 private:
  struct Entry {
    uint64_t id;
    Listener listener;
  };
  void Compact() {
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i]->id != 0) {
        if (kept != i) entries_[kept] = std::move(entries_[i]);
        ++kept;
      } else if (spare_.size() < kMaxSpare) {
        entries_[i]->listener = nullptr;  // drops what the listener held
        spare_.push_back(std::move(entries_[i]));
      }
    }
    entries_.resize(kept);
    dirty_ = false;
  }
  static constexpr size_t kMaxSpare = 4;
  std::vector<std::unique_ptr<Entry>> spare_;
  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t lastId_ = 0;
  int dispatching_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
