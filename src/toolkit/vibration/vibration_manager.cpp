#include "toolkit/vibration/vibration_manager.h"

#include <fmt/format.h>

#include <chrono>

#include "platform/log/log.h"
#include "toolkit/vibration/android_vibration_manager.h"

namespace toolkit {

namespace {
// The scene's game clock; a new scene starts unbound.
engine::PerScene<std::function<double()>, struct ClockTag, false> gClock{std::function<double()>{}};

std::function<double()>& Clock() {
  return gClock.Get();
}

double SteadySeconds() {
  // The first call fixes the zero point, so the seconds start near 0 and keep their precision when
  // Now() narrows them to float.
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Pattern {
  int64_t length;
  int32_t amplitude;
};

Pattern PatternOf(VibrationManager::VibrationType type) {
  using T = VibrationManager::VibrationType;
  switch (type) {
    case T::SMALL:
      return {VibrationManager::AndroidSmallLen, VibrationManager::AndroidSmallAmplitude};
    case T::MEDIUM:
      return {VibrationManager::AndroidMediumLen, VibrationManager::AndroidMediumAmplitude};
    case T::BIG:
      return {VibrationManager::AndroidBigLen, VibrationManager::AndroidBigAmplitude};
  }
  return {0, -1};
}
}  // namespace

void VibrationManager::SetClock(std::function<double()> gameTimeNow) {
  Clock() = std::move(gameTimeNow);
  // The last vibration's time belongs to the clock it was read from: a new scene's
  // clock starts at 0 and must not be throttled by the old scene's time.
  ResetThrottle();
}

float VibrationManager::Now() {
  return static_cast<float>(Clock() ? Clock()() : SteadySeconds());
}

void VibrationManager::ResetThrottle() {
  // With a clock at 0 the first request sees 0 - (-1) = 1 second elapsed, well over the default
  // MinDelay of 0.1, so it plays.
  lastVibrationFrameTime = -1.0f;
  lastVibrationType = VibrationType::SMALL;
}

std::string VibrationManager::VibrationTypeName(VibrationType type) {
  switch (type) {
    case VibrationType::SMALL:
      return "SMALL";
    case VibrationType::MEDIUM:
      return "MEDIUM";
    case VibrationType::BIG:
      return "BIG";
  }
  return std::to_string(static_cast<int32_t>(type));
}

void VibrationManager::Vibrate(VibrationType type) {
  if (!Enabled) {
    if (LogEnabled) engine::Log::Debug("Vibration disabled");
    return;
  }
  const float now = Now();
  const float elapsed = now - lastVibrationFrameTime;
  // A clock that went back (a scene restarted under the same binding) throttles nothing.
  if (elapsed >= 0.0f && elapsed < MinDelay && type <= lastVibrationType) {
    if (LogEnabled)
      engine::Log::Debug(fmt::format("Vibration ignored (lower or equal type {} / {} and delay not done {}) ",
                                     VibrationTypeName(type), VibrationTypeName(lastVibrationType), elapsed));
    return;
  }
  // Stored before the vibrator is called: if that call throws, the request still counts as
  // accepted.
  lastVibrationFrameTime = now;
  lastVibrationType = type;
  const Pattern p = PatternOf(type);
  AndroidVibrationManager::CreateOneShot(p.length, p.amplitude);
  if (LogEnabled) engine::Log::Debug("Vibrate " + VibrationTypeName(type));
}

}  // namespace toolkit
