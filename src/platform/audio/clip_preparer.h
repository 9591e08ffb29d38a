#pragma once
// ClipPreparer: makes deferred clips' samples (AudioClip::Deferred) before they are
// first played, away from the frames that must be quick (the first one): on a thread
// of its own where threads can be made, else one clip per Step() (the browser's page
// has none: a clip per frame).
//
//   ClipPreparer preparer(clips);   nothing made yet
//   preparer.Start();               the thread starts, where there can be one
//   preparer.Step();                without a thread: the next clip is made
//   ~ClipPreparer()                 stops after the clip being made, and waits for it
//
// A clip asked for before its turn is made by whoever asks first (the other waits).

#include <atomic>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine {

class ClipPreparer {
 public:
  explicit ClipPreparer(std::vector<AudioClipPtr> clips);
  ~ClipPreparer();
  ClipPreparer(const ClipPreparer&) = delete;
  ClipPreparer& operator=(const ClipPreparer&) = delete;

  /// Starts the thread that makes them in turn; without threads, Step() makes them.
  void Start();
  /// Without a thread: makes the next clip that is not made yet. Returns whether any is left.
  bool Step();
  /// Whether every clip is made.
  bool Done() const;

 private:
  void MakeAll();

  std::vector<AudioClipPtr> clips_;
  size_t next_ = 0;  ///< Step()'s place
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace engine
