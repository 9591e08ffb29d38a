#include "platform/audio/clip_preparer.h"

#include <algorithm>
#include <exception>
#include <system_error>

namespace engine {

ClipPreparer::ClipPreparer(std::vector<AudioClipPtr> clips) : clips_(std::move(clips)) {
  std::erase(clips_, nullptr);
}

ClipPreparer::~ClipPreparer() {
  stop_.store(true);
  if (thread_.joinable()) thread_.join();
}

void ClipPreparer::Start() {
#ifndef __EMSCRIPTEN__
  if (thread_.joinable() || Done()) return;
  try {
    thread_ = std::thread([this] { MakeAll(); });
  } catch (const std::system_error&) {
    // No thread to be had: Step() makes them.
  }
#endif
}

void ClipPreparer::MakeAll() {
  for (const AudioClipPtr& clip : clips_) {
    if (stop_.load()) return;
    try {
      clip->Prepare();
    } catch (const std::exception&) {
      // A clip that cannot be made fails again where it is played, which reports it.
    }
  }
}

bool ClipPreparer::Step() {
  if (thread_.joinable()) return !Done();
  while (next_ < clips_.size() && clips_[next_]->Ready()) ++next_;
  if (next_ < clips_.size()) {
    try {
      clips_[next_]->Prepare();
    } catch (const std::exception&) {
      // As on the thread: it fails again where it is played.
    }
    ++next_;
  }
  return !Done();
}

bool ClipPreparer::Done() const {
  return std::all_of(clips_.begin(), clips_.end(), [](const AudioClipPtr& clip) { return clip->Ready(); });
}

}  // namespace engine
