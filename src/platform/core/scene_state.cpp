#include "platform/core/scene_state.h"

#include <algorithm>
#include <cassert>
#include <thread>

namespace engine {
namespace {

// This thread's live states, the most recently entered last. A plain array: it must
// still be there while static objects are destroyed after the thread's own objects (a
// scene kept in a static, as a fuzz target keeps one).
constexpr size_t kMaxLive = 64;
thread_local SceneState* tLive[kMaxLive];
thread_local size_t tLiveCount = 0;

void Forget(SceneState* state) {
  SceneState** end = tLive + tLiveCount;
  SceneState** at = std::find(tLive, end, state);
  if (at == end) return;
  std::copy(at + 1, end, at);
  --tLiveCount;
}

void Remember(SceneState* state) {
  Forget(state);
  assert(tLiveCount < kMaxLive && "too many scenes alive on one thread");
  if (tLiveCount == kMaxLive) return;  // not handed back to when a later one goes
  tLive[tLiveCount++] = state;
}

// The state of this thread when no scene is current (plain, like tLive).
thread_local SceneState* tOwn = nullptr;

// Set while the program starts, on its main thread.
const std::thread::id kMainThread = std::this_thread::get_id();

}  // namespace

SceneState::SceneState() {
  const SceneState& parent = Current();
  random_ = parent.random_;
  services_.resize(parent.services_.size());
  for (size_t i = 0; i < parent.services_.size(); ++i) {
    const Holder& from = parent.services_[i];
    if (from.object != nullptr && from.copy != nullptr)
      services_[i] = {from.copy(from.object), from.destroy, from.copy};
  }
  Remember(this);
  current_ = this;
}

SceneState::~SceneState() {
  // Services go first, then (with the members) the registry: a service may hold
  // handles, never objects.
  for (auto it = services_.rbegin(); it != services_.rend(); ++it)
    if (it->object != nullptr) it->destroy(it->object);
  services_.clear();
  if (threadOwn_) return;  // never listed
  Forget(this);
  if (current_ == this) current_ = tLiveCount > 0 ? tLive[tLiveCount - 1] : nullptr;
}

SceneState& SceneState::ThreadOwnState() {
  // A thread without a scene: a state of its own, made on first use, never listed. The
  // main thread's is never destroyed, since static objects may still reach it while
  // they are destroyed; another thread's goes with the thread.
  if (tOwn == nullptr) {
    tOwn = new SceneState(ThreadOwn{});
    struct Reaper {
      ~Reaper() {
        if (std::this_thread::get_id() == kMainThread) return;
        delete tOwn;
        tOwn = nullptr;
      }
    };
    static thread_local Reaper reaper;
  }
  return *tOwn;
}

void SceneState::EnterSlow() {
  Remember(this);
  current_ = this;
}

size_t SceneState::NextServiceIndex() {
  static std::atomic<size_t> next{0};
  return next++;
}

}  // namespace engine
