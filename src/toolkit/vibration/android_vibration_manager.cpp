/*
 * Plays and cancels device vibrations through Java handles that are fetched on first use and
 * shared by all callers. An operation first makes sure of the bridge, then picks by API level
 * between building a VibrationEffect and passing raw numbers to the vibrator. Facts about the
 * device sit in optionals, filled at the first question and kept until Reset.
 */
#include "toolkit/vibration/android_vibration_manager.h"

namespace toolkit {

using engine::android::AndroidJavaClass;
using engine::android::AndroidJavaObject;

namespace {
// VibrationEffect and hasAmplitudeControl do not exist on Android below this level.
constexpr int32_t kFirstEffectApi = 26;
}

void AndroidVibrationManager::EnsureBridge() {
  // playerClass stands for all three handles, so they must be set and cleared together.
  if (playerClass) return;
  // Built aside and committed together: a failure leaves the bridge untouched,
  // and the next call tries again.
  AndroidJavaClass player(engine::android::kPlayerClassName);
  AndroidJavaObject activity = player.GetStatic<AndroidJavaObject>("currentActivity");
  AndroidJavaObject service = activity.Call<AndroidJavaObject>("getSystemService", std::string("vibrator"));
  playerClass = player;
  currentActivity = activity;
  vibrator = service;
}

void AndroidVibrationManager::Reset() {
  playerClass.reset();
  currentActivity = {};
  vibrator = {};
  vibrationEffectClass.reset();
  defaultAmplitude.reset();
  _hasVibrator.reset();
  _hasAmplitudeControl.reset();
  _sdkInt.reset();
}

int32_t AndroidVibrationManager::getSDKInt() {
  if (!_sdkInt) {
    AndroidJavaClass version("android.os.Build$VERSION");
    _sdkInt = version.GetStatic<int32_t>("SDK_INT");
    version.Dispose();
  }
  return *_sdkInt;
}

AndroidJavaClass& AndroidVibrationManager::GetVibrationEffectClass() {
  if (!vibrationEffectClass) vibrationEffectClass.emplace("android.os.VibrationEffect");
  return *vibrationEffectClass;
}

int32_t AndroidVibrationManager::GetDefaultAmplitude() {
  if (!defaultAmplitude) defaultAmplitude = GetVibrationEffectClass().GetStatic<int32_t>("DEFAULT_AMPLITUDE");
  return *defaultAmplitude;
}

// The function is a static factory of VibrationEffect, and args must match its Java parameters:
// int64_t for long, int32_t for int.
void AndroidVibrationManager::CreateVibrationEffect(std::string_view function, const auto&... args) {
  AndroidJavaObject effect = GetVibrationEffectClass().CallStatic<AndroidJavaObject>(function, args...);
  vibrator.Call("vibrate", effect);
  effect.Dispose();  // one effect per vibration: let the device forget it at once
}

void AndroidVibrationManager::OldVibrate(int64_t milliseconds) {
  vibrator.Call("vibrate", milliseconds);
}

void AndroidVibrationManager::OldVibrate(const std::vector<int64_t>& pattern, int32_t repeat) {
  vibrator.Call("vibrate", pattern, repeat);
}

void AndroidVibrationManager::CreateOneShot(int64_t milliseconds) {
  EnsureBridge();
  if (getSDKInt() < kFirstEffectApi) {
    OldVibrate(milliseconds);
  } else {
    // The default amplitude may be read only on this branch, as it is a constant of
    // VibrationEffect.
    CreateOneShot(milliseconds, GetDefaultAmplitude());
  }
}

void AndroidVibrationManager::CreateOneShot(int64_t milliseconds, int32_t amplitude) {
  EnsureBridge();
  if (getSDKInt() < kFirstEffectApi) {
    OldVibrate(milliseconds);
  } else {
    CreateVibrationEffect("createOneShot", milliseconds, amplitude);
  }
}

// Timings start with a pause: {0, 100, 50, 100} vibrates at once for 100 ms, rests 50 and vibrates
// 100 again; with repeat 2 it loops from the 50.
void AndroidVibrationManager::CreateWaveform(const std::vector<int64_t>& timings, int32_t repeat) {
  EnsureBridge();
  if (getSDKInt() < kFirstEffectApi) {
    OldVibrate(timings, repeat);
  } else {
    CreateVibrationEffect("createWaveform", timings, repeat);
  }
}

void AndroidVibrationManager::CreateWaveform(const std::vector<int64_t>& timings,
                                             const std::vector<int32_t>& amplitudes, int32_t repeat) {
  EnsureBridge();
  if (getSDKInt() < kFirstEffectApi) {
    OldVibrate(timings, repeat);
  } else {
    CreateVibrationEffect("createWaveform", timings, amplitudes, repeat);
  }
}

bool AndroidVibrationManager::HasVibrator() {
  EnsureBridge();
  // An empty optional means not asked yet, so a false answer is kept as well.
  if (!_hasVibrator) _hasVibrator = vibrator.Call<bool>("hasVibrator");
  return *_hasVibrator;
}

bool AndroidVibrationManager::HasAmplituideControl() {
  EnsureBridge();
  // The level is tested first because older devices lack the method; their false is cached too.
  if (!_hasAmplitudeControl)
    _hasAmplitudeControl = getSDKInt() >= kFirstEffectApi && vibrator.Call<bool>("hasAmplitudeControl");
  return *_hasAmplitudeControl;
}

void AndroidVibrationManager::Cancel() {
  // Cancel may be the first call, when vibrator is still empty.
  EnsureBridge();
  vibrator.Call("cancel");
}

}  // namespace toolkit
