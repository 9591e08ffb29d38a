#include "platform/time/time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(double realDelta) {
  if (realDelta < 0.0) realDelta = 0.0;
  realTime_ += realDelta;
  unscaledDeltaTime_ = static_cast<float>(realDelta);
  // A long stall (a breakpoint, a slow load) must not turn into a burst of game time.
  const double clamped = std::min(realDelta, static_cast<double>(maximumDeltaTime_));
  deltaTime_ = static_cast<float>(clamped * timeScale_);
  gameTime_ += deltaTime_;
  fixedAccumulator_ += deltaTime_;
  ++frameCount_;
}

int Time::TakeFixedSteps(int maxSteps) {
  int steps = 0;
  // A tiny tolerance keeps 0.02 s frames from skipping a step to rounding.
  while (fixedAccumulator_ + 1e-9 >= fixedDeltaTime_ && steps < maxSteps) {
    fixedAccumulator_ -= fixedDeltaTime_;
    ++steps;
  }
  if (steps == maxSteps)
    fixedAccumulator_ = std::min(fixedAccumulator_, static_cast<double>(fixedDeltaTime_));
  return steps;
}

void Time::BeginFixedStep() {
  inFixedStep_ = true;
  fixedTime_ += fixedDeltaTime_;
}

}  // namespace engine
