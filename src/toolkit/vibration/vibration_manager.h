#pragma once
// VibrationManager: short vibrations on game events, in three strengths, with a
// throttle. A static service: the game calls VibrationManager::Vibrate(type),
// the settings switch it through `Enabled`.
//
// Throttle: a vibration is dropped when it comes less than `MinDelay` seconds of
// game time after the last accepted one and is not stronger than it. A stronger
// one always plays; a dropped one does not extend the window. Game time stands
// still while the time scale is 0, so during a pause only stronger vibrations
// play.
//
// The clock: the host binds the game clock of its scene with SetClock (the
// scaled time sampled at the start of the frame). Unbound, the process's steady
// clock stands in for it. The throttle belongs to the clock: binding one starts it
// afresh, and a clock that goes back throttles nothing.
//
// Every accepted vibration goes to AndroidVibrationManager::CreateOneShot with
// the type's length and amplitude (the desktop stand-in of the phone records it
// and rumbles a haptic device when there is one).

#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/component.h"

namespace toolkit {

class VibrationManager : public engine::Component {
  ENGINE_COMPONENT(VibrationManager)

 public:
  /// Ordered by strength.
  enum class VibrationType : int32_t { SMALL = 0, MEDIUM = 1, BIG = 2 };

  static inline bool Enabled = true;
  static inline float MinDelay = 0.1f;
  static inline int64_t AndroidSmallLen = 25;
  static inline int32_t AndroidSmallAmplitude = 64;
  static inline int64_t AndroidMediumLen = 100;
  static inline int32_t AndroidMediumAmplitude = 128;
  static inline int64_t AndroidBigLen = 300;
  /// -1: the vibrator's own default amplitude.
  static inline int32_t AndroidBigAmplitude = -1;
  static inline bool LogEnabled = true;

  /// Plays `type` unless switched off or throttled; logs what it did (see LogEnabled).
  /// An error of the Android side reaches the caller.
  static void Vibrate(VibrationType type);

  /// Binds the game clock: `gameTimeNow` returns the scaled game time of the frame in seconds.
  static void SetClock(std::function<double()> gameTimeNow);
  /// The enumeration name ("SMALL", "MEDIUM", "BIG"); the number for any other value.
  static std::string VibrationTypeName(VibrationType type);
  /// Back to the start of a run: no vibration accepted yet (tests; a fresh session).
  static void ResetThrottle();

 private:
  static float Now();
  static inline float lastVibrationFrameTime = -1.0f;
  static inline VibrationType lastVibrationType = VibrationType::SMALL;
};

}  // namespace toolkit
