#include "platform/core/scene_state.h"

#include <algorithm>

namespace engine {
namespace {

// This thread's live states, the most recently entered last.
thread_local std::vector<SceneState*> tLive;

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
  tLive.push_back(this);
  current_ = this;
}

SceneState::~SceneState() {
  // Services go first, then (with the members) the registry: a service may hold
  // handles, never objects.
  for (auto it = services_.rbegin(); it != services_.rend(); ++it)
    if (it->object != nullptr) it->destroy(it->object);
  services_.clear();
  if (threadOwn_) return;  // never listed (and the list may be gone at thread exit)
  std::erase(tLive, this);
  if (current_ == this) current_ = tLive.empty() ? nullptr : tLive.back();
}

SceneState& SceneState::ThreadOwnState() {
  // A thread without a scene: a state of its own, made on first use, never in tLive.
  thread_local SceneState own{ThreadOwn{}};
  return own;
}

void SceneState::EnterSlow() {
  if (const auto it = std::find(tLive.begin(), tLive.end(), this); it != tLive.end()) {
    tLive.erase(it);
    tLive.push_back(this);
  }
  current_ = this;
}

size_t SceneState::NextServiceIndex() {
  static std::atomic<size_t> next{0};
  return next++;
}

}  // namespace engine
