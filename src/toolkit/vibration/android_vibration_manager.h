#pragma once
// AndroidVibrationManager: a thin static bridge to the Android vibrator service.
// From API level 26 it sends VibrationEffect objects; below, it uses the older
// direct "vibrate" calls (amplitudes are then dropped).
//
// The first call of any operation touches the bridge: the player class, its
// running activity and the activity's vibrator service, in that order. The API
// level, the default amplitude and the capability answers are asked once and
// cached: every crossing to Java is costly. An error of the Java side (no
// activity, no vibrator service, a rejected argument) reaches the caller as
// engine::android::AndroidJavaException.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/android/android_java.h"

namespace toolkit {

class AndroidVibrationManager {
 public:
  /// A one-shot at the vibrator's default amplitude.
  static void CreateOneShot(int64_t milliseconds);
  /// A one-shot at `amplitude` (1 to 255, or -1 for the default); below API 26 the amplitude is dropped.
  static void CreateOneShot(int64_t milliseconds, int32_t amplitude);
  /// A pattern of off/on timings, repeated from index `repeat` (-1: once).
  static void CreateWaveform(const std::vector<int64_t>& timings, int32_t repeat);
  /// A pattern with an amplitude per timing; below API 26 the amplitudes are dropped.
  static void CreateWaveform(const std::vector<int64_t>& timings, const std::vector<int32_t>& amplitudes,
                             int32_t repeat);
  static bool HasVibrator();
  /// False below API 26 without asking the device.
  static bool HasAmplituideControl();
  static void Cancel();
  static bool IsSupport() { return true; }

  /// Forgets the handles and caches, so that the next call touches the bridge
  /// afresh (tests, or after the activity was recreated).
  static void Reset();

 private:
  static void EnsureBridge();
  static int32_t getSDKInt();
  static engine::android::AndroidJavaClass& GetVibrationEffectClass();
  static int32_t GetDefaultAmplitude();
  static void CreateVibrationEffect(std::string_view function, const auto&... args);
  static void OldVibrate(int64_t milliseconds);
  static void OldVibrate(const std::vector<int64_t>& pattern, int32_t repeat);

  // Each thread resolves its own references, as a JNI thread does.
  static inline thread_local std::optional<engine::android::AndroidJavaClass> playerClass;
  static inline thread_local engine::android::AndroidJavaObject currentActivity;
  static inline thread_local engine::android::AndroidJavaObject vibrator;
  static inline thread_local std::optional<engine::android::AndroidJavaClass> vibrationEffectClass;
  static inline thread_local std::optional<int32_t> defaultAmplitude;
  static inline thread_local std::optional<bool> _hasVibrator;
  static inline thread_local std::optional<bool> _hasAmplitudeControl;
  static inline thread_local std::optional<int32_t> _sdkInt;
};

}  // namespace toolkit
