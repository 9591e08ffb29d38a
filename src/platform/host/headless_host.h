#pragma once
// HeadlessHost: drives a scene with a fixed frame time and no window, no GL.
//
// As fast as the machine allows (tests, benchmarks, simulations), or paced to real
// time. The frame time is also what the real clock advances by, so a headless run
// with the same seeds and inputs is deterministic.

#include <cstdint>
#include <functional>

#include "platform/scene/scene.h"

namespace engine {

class HeadlessHost {
 public:
  struct Options {
    double frameTime = 1.0 / 60.0;
    bool pacedToRealTime = false;
  };

  explicit HeadlessHost(Scene& scene) : HeadlessHost(scene, Options{}) {}
  HeadlessHost(Scene& scene, Options options) : scene_(scene), options_(options) {}

  /// Runs one frame; called before it, `beforeFrame` may feed input.
  void Step();
  /// Runs frames until `frames` have run, `stop` answers true (checked after each
  /// frame) or a stop signal was caught (see stop_signals.h).
  /// Returns the number of frames run.
  int64_t Run(int64_t frames, const std::function<bool()>& stop = {});
  /// Sends the quit notification to every live component.
  void Quit() { scene_.SendApplicationQuit(); }

  std::function<void()> beforeFrame;

  Scene& GetScene() { return scene_; }
  const Options& GetOptions() const { return options_; }

 private:
  Scene& scene_;
  Options options_;
};

}  // namespace engine
