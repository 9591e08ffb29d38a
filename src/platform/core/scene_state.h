#pragma once
// SceneState: what one scene owns besides its objects, so that two scenes (a balance
// run's races on several threads, a test playing two games) share nothing:
//
//   Registry()            the slot table behind its objects' ids (object_registry.h)
//   Random()              its shared random source: GlobalRandom draws from it. A new
//                         scene's source starts as a copy of the one current where it is
//                         made, so seeding GlobalRandom before making a scene seeds it
//                         (a thread's own source is seeded from the clock)
//   Service<T>()          its T, made on first use: the state of a service that the game
//                         reaches through a static interface (a singleton's slot, the
//                         vibration manager's settings and timing); T is default-
//                         constructible. A T that says `static constexpr bool kInherited
//                         = true` starts, in a new scene, as a copy of the creating
//                         scene's (settings); any other starts fresh (handles, timing)
//   PerScene<T, Tag>      a static field whose value each scene holds for itself (below)
//
//   SceneState::Current() the state of the scene current on this thread: the last one
//                         made or entered (Scene enters it for a frame, a creation, a
//                         clone or a destruction). A thread with no scene has one of its
//                         own, so a tool or a test without a scene still works.
//   Enter()               makes this state current on this thread. When the current one
//                         goes, the live one entered most recently before it is current
//                         again (a scene made for a moment inside another's set-up hands
//                         back to it)
//
// One scene is used by one thread at a time. What stays process-wide on purpose: the
// log (log.h, safe from any thread), the tables of component and system types (fixed
// once a type is first used), object instance ids (a counter), and the libraries.

#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/object_registry.h"
#include "platform/random/random.h"

namespace engine {

class SceneState {
 public:
  SceneState();
  ~SceneState();
  SceneState(const SceneState&) = delete;
  SceneState& operator=(const SceneState&) = delete;

  static SceneState& Current() { return current_ != nullptr ? *current_ : ThreadOwnState(); }
  void Enter() {
    if (current_ != this) EnterSlow();
  }

  ObjectRegistry& Registry() { return registry_; }
  engine::Random& Random() { return random_; }

  template <class T>
  T& Service() {
    const size_t index = ServiceIndex<T>();
    if (index >= services_.size()) services_.resize(index + 1);
    Holder& h = services_[index];
    if (!h.object) {
      h.object = new T();
      h.destroy = [](void* p) { delete static_cast<T*>(p); };
      if constexpr (Inherited<T>())
        h.copy = [](const void* p) -> void* { return new T(*static_cast<const T*>(p)); };
    }
    return *static_cast<T*>(h.object);
  }

 private:
  struct Holder {
    void* object = nullptr;
    void (*destroy)(void*) = nullptr;
    void* (*copy)(const void*) = nullptr;  ///< set for a state a new scene inherits
  };
  template <class T>
  static constexpr bool Inherited() {
    if constexpr (requires { T::kInherited; }) {
      return T::kInherited;
    } else {
      return false;
    }
  }
  static SceneState& ThreadOwnState();
  void EnterSlow();
  static inline thread_local SceneState* current_ = nullptr;

  struct ThreadOwn {};
  /// The state of a thread without a scene: a clock-seeded source.
  explicit SceneState(ThreadOwn) : threadOwn_(true) {}
  static size_t NextServiceIndex();
  template <class T>
  static size_t ServiceIndex() {
    static const size_t index = NextServiceIndex();
    return index;
  }

  ObjectRegistry registry_;
  engine::Random random_;
  std::vector<Holder> services_;
  bool threadOwn_ = false;
};

/// A static field whose value each scene holds for itself, used like the field:
///
///   static inline engine::PerScene<bool, struct EnabledTag> Enabled{true};
///   Enabled = false;  if (Enabled) ...
///
/// reads and writes the current scene's value (see SceneState::Current()); a scene that
/// never wrote it reads `initial`. With `inherited`, a new scene starts with the value
/// of the scene current where it is made (settings); without, it starts at `initial`.
template <class T, class Tag, bool inherited = true>
class PerScene {
 public:
  constexpr explicit PerScene(T initial) : initial_(std::move(initial)) {}
  PerScene(const PerScene&) = delete;

  T& Get() const {
    Cell& cell = SceneState::Current().Service<Cell>();
    if (!cell.set) {
      cell.value = initial_;
      cell.set = true;
    }
    return cell.value;
  }
  operator const T&() const { return Get(); }
  PerScene& operator=(T value) {
    Get() = std::move(value);
    return *this;
  }

 private:
  struct Cell {
    static constexpr bool kInherited = inherited;
    T value{};
    bool set = false;
  };
  T initial_;
};

}  // namespace engine
