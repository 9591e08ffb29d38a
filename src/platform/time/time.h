#pragma once
// The clocks of one scene.
//
//   GameTime()        scaled game seconds since start-up; sampled once per frame,
//                     still while the time scale is 0
//   RealTime()        unscaled seconds since start-up (the host decides what a
//                     second is: the wall clock in a window, the fixed frame time
//                     headless, so headless runs are deterministic)
//   DeltaTime()       this frame's scaled duration; the fixed step inside FixedUpdate
//   UnscaledDeltaTime()
//   FixedDeltaTime()  the physics step, 0.02 s unless set
//   TimeScale()       0 freezes game time, FixedUpdate and game-time waits
//   TargetFrameRate() what the windowed host paces to; -1 = as fast as possible
//   FrameCount()      frames begun since start-up
//   FixedStepFraction()  how far the game clock stands past the last fixed step, as a
//                     share of a step in [0, 1): a renderer blends poses by it

#include <cstdint>

namespace engine {

class Time {
 public:
  double GameTime() const { return gameTime_; }
  double RealTime() const { return realTime_; }
  float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float FixedDeltaTime() const { return fixedDeltaTime_; }
  double FixedTime() const { return fixedTime_; }
  float TimeScale() const { return timeScale_; }
  int TargetFrameRate() const { return targetFrameRate_; }
  int64_t FrameCount() const { return frameCount_; }
  float MaximumDeltaTime() const { return maximumDeltaTime_; }
  bool InFixedStep() const { return inFixedStep_; }
  float FixedStepFraction() const {
    const double f = fixedAccumulator_ / fixedDeltaTime_;
    return f <= 0.0 ? 0.0f : (f >= 1.0 ? 0.99999f : static_cast<float>(f));
  }

  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step > 1e-4f ? step : 1e-4f; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  void SetMaximumDeltaTime(float d) { maximumDeltaTime_ = d > 0.0f ? d : 0.3333f; }

  // Driven by the frame loop.
  void BeginFrame(double realDelta);
  /// How many fixed steps this frame owes; consumes them from the accumulator.
  int TakeFixedSteps(int maxSteps);
  void BeginFixedStep();
  void EndFixedStep() { inFixedStep_ = false; }

 private:
  double gameTime_ = 0.0;
  double realTime_ = 0.0;
  double fixedTime_ = 0.0;
  double fixedAccumulator_ = 0.0;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1.0f;
  float maximumDeltaTime_ = 0.3333f;
  int targetFrameRate_ = -1;
  int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
