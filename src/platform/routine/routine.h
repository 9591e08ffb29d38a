#pragma once
// Timed routines: C++20 coroutines that a component runs across frames.
//
//   Routine Blink() {                       // any function returning Routine
//     co_await WaitForSeconds{0.5f};        // game time (stops at time scale 0)
//     co_await WaitForSecondsRealtime{1};   // real time
//     co_await NextFrame{};                 // resume in the next frame
//     co_await EndOfFrame{};                // resume at the end of this frame
//     co_await WaitUntil{[&] { return done; }};
//     co_await OtherRoutine();              // run another routine to its end
//   }
//   StartRoutine(Blink());                  // on a Component
//
// A started routine runs at once up to its first wait. Waits on the clocks are
// checked once per frame after Update. A routine ends when its body returns, when
// it is stopped, or when its component is destroyed or its object deactivated.
// An exception escaping a routine is logged and ends that routine only.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/ref.h"
#include "platform/routine/coroutine.h"
#include "platform/routine/routine_handle.h"

namespace engine {

class Component;
class Time;
struct RoutineEntry;

enum class RoutineWait : uint8_t { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Until };

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      coro::Transfer await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    RoutineEntry* entry = nullptr;
    coro::coroutine_handle<promise_type> parent;
    std::exception_ptr exception;

    // Routine frames come from a small recycling store: a stun or a wave starting in
    // the middle of a race allocates nothing once a frame of its size was freed.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  /// Awaiting a routine runs it as part of the awaiting one, to its end.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    coro::Transfer await_suspend(Handle parent) noexcept;
    void await_resume();
  };
  Awaiter operator co_await() & { return {handle_}; }
  Awaiter operator co_await() && { return {handle_}; }

 private:
  Handle handle_;
};

/// The scheduler's record of one started routine.
struct RoutineEntry {
  uint64_t id = 0;
  Ref<Component> owner;
  Routine::Handle root;
  Routine::Handle current;  ///< the innermost routine awaiting something
  RoutineWait wait = RoutineWait::None;
  double until = 0.0;
  int64_t frame = 0;
  std::function<bool()> predicate;
  const Time* time = nullptr;
  bool running = false;
  bool stopped = false;
  /// The owner's own list of its routines (see Component), so that stopping a
  /// component's routines never walks the others. Empty once finished.
  Component* linkedOwner = nullptr;
  RoutineEntry* prevOfOwner = nullptr;
  RoutineEntry* nextOfOwner = nullptr;
};

struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate && predicate(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

/// Runs the routines of one scene.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  /// Called by a component going away: its routines forget it (they read it as gone).
  static void OwnerDeleted(Component& owner);
  /// Resumes routines whose clock wait or frame wait is over (after Update).
  void RunDue();
  /// Resumes routines waiting for the end of the frame.
  void RunEndOfFrame();
  size_t RunningCount() const;

 private:
  void Resume(RoutineEntry& e);
  void Finish(RoutineEntry& e);
  static void LinkToOwner(RoutineEntry& e, Component& owner);
  static void UnlinkFromOwner(RoutineEntry& e);
  void Compact();
  /// A cleared entry, recycled from a finished routine when there is one.
  std::unique_ptr<RoutineEntry> NewEntry();
  const Time& time_;
  std::vector<std::unique_ptr<RoutineEntry>> entries_;
  std::vector<std::unique_ptr<RoutineEntry>> spare_;  ///< finished entries kept for reuse
  uint64_t lastId_ = 0;
  int walking_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
