#pragma once
// VibrationManager: short vibrations on game events, in three strengths, with a
// throttle. A static service: the game calls VibrationManager::Vibrate(type),
// the settings switch it through `Enabled`. Its fields, throttle and clock are the
// current scene's (SceneState): scenes on other threads have their own, and a new
// scene starts with the settings of the one it was made from and a fresh throttle.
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

#include "platform/core/scene_state.h"
#include "platform/scene/component.h"

namespace toolkit {

class VibrationManager : public engine::Component {
  ENGINE_COMPONENT(VibrationManager)

 public:
  /// Ordered by strength.
  enum class VibrationType : int32_t { SMALL = 0, MEDIUM = 1, BIG = 2 };

  template <class T, class Tag>
  using Setting = engine::PerScene<T, Tag>;
  static inline Setting<bool, struct EnabledTag> Enabled{true};
  static inline Setting<float, struct MinDelayTag> MinDelay{0.1f};
  static inline Setting<int64_t, struct SmallLenTag> AndroidSmallLen{25};
  static inline Setting<int32_t, struct SmallAmplitudeTag> AndroidSmallAmplitude{64};
  static inline Setting<int64_t, struct MediumLenTag> AndroidMediumLen{100};
  static inline Setting<int32_t, struct MediumAmplitudeTag> AndroidMediumAmplitude{128};
  static inline Setting<int64_t, struct BigLenTag> AndroidBigLen{300};
  /// -1: the vibrator's own default amplitude.
  static inline Setting<int32_t, struct BigAmplitudeTag> AndroidBigAmplitude{-1};
  static inline Setting<bool, struct LogEnabledTag> LogEnabled{true};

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
  template <class T, class Tag>
  using Fresh = engine::PerScene<T, Tag, false>;
  static inline Fresh<float, struct LastTimeTag> lastVibrationFrameTime{-1.0f};
  static inline Fresh<VibrationType, struct LastTypeTag> lastVibrationType{VibrationType::SMALL};
};

}  // namespace toolkit
