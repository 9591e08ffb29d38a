#pragma once
// DesktopAndroid: the desktop stand-in for an Android device, behind the bridge.
//
// It knows the classes the game reaches and answers as they do on a device, with
// the same signatures (so an int passed where a long is expected fails here as
// it would there):
//   PlayerActivity (kPlayerClassName)    static "currentActivity"
//   the activity                          "getSystemService"(String), "getContentResolver"()
//   android.os.Build$VERSION              static int "SDK_INT" (SetApiLevel)
//   android.os.VibrationEffect            API 26+: static int "DEFAULT_AMPLITUDE",
//                                         "createOneShot"(long, int),
//                                         "createWaveform"(long[], int), (long[], int[], int)
//   the vibrator                          "hasVibrator"(), "hasAmplitudeControl"() (26+),
//                                         "vibrate"(long), "vibrate"(long[], int),
//                                         "vibrate"(VibrationEffect) (26+), "cancel"()
//   android.provider.Settings$System      static "getInt"(ContentResolver, String)
//                                         for "accelerometer_rotation" (SetAutoRotation)
//
// Every crossing is recorded (Calls(), CallLog()), every vibration the vibrator
// receives too (Vibrations()); one-shot vibrations also rumble the SDL haptic
// device when one is present. The records keep the latest kRecordLimit entries of
// each kind, so a long run does not grow without end; DroppedRecords() counts the
// older ones let go.
//
// Once warmed up, a crossing whose arguments are scalars or objects allocates
// nothing: names are interned (InternName), the records are reserved to
// kRecordLimit and keep short argument lists and one-shot timings inline, and
// handed-out references live in reused slots.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android/android_backend.h"
#include "platform/android/inline_list.h"
#include "platform/core/slot_map.h"

namespace engine::android {

struct AndroidCall {
  enum class Kind { FindClass, GetStatic, CallStatic, Call, Release };
  Kind kind;
  std::string_view target;  ///< the class name (of the class, or of the object called); interned
  std::string_view member;  ///< field or method, interned; empty for FindClass and Release
  InlineList<JavaValue, 3> args;
  /// "CallStatic android.os.VibrationEffect.createOneShot(long 25, int 64)"
  std::string ToString() const;
};

/// What the vibrator was asked to play.
struct DesktopVibration {
  InlineList<int64_t, 1> timings;     ///< one element for a one-shot: its length in ms
  InlineList<int32_t, 1> amplitudes;  ///< one-shot: its amplitude; empty when none was given
  int32_t repeat = -1;                ///< waveforms: index to repeat from, -1 none
  bool viaEffect = false;             ///< through a VibrationEffect (API 26+) rather than the old calls
};

class DesktopAndroid : public AndroidBackend {
 public:
  static constexpr int kDefaultApiLevel = 30;
  static constexpr int32_t kDefaultAmplitude = -1;
  static constexpr size_t kRecordLimit = 4096;

  DesktopAndroid();

  void SetApiLevel(int32_t level) { apiLevel_ = level; }
  int32_t ApiLevel() const { return apiLevel_; }
  void SetHasVibrator(bool has) { hasVibrator_ = has; }
  void SetHasAmplitudeControl(bool has) { hasAmplitudeControl_ = has; }
  /// The device's auto-rotate setting ("accelerometer_rotation" 1 or 0).
  void SetAutoRotation(bool on) { autoRotation_ = on; }
  /// Whether one-shots rumble the SDL haptic device (on by default).
  void SetRumble(bool on) { rumble_ = on; }

  const std::vector<AndroidCall>& Calls() const { return calls_; }
  /// The calls as text, one line each (see AndroidCall::ToString).
  std::vector<std::string> CallLog() const;
  const std::vector<DesktopVibration>& Vibrations() const { return vibrations_; }
  void ClearRecords();
  /// Records let go because a list was full (the oldest half goes at once).
  uint64_t DroppedRecords() const { return dropped_; }

  JavaHandle FindClass(std::string_view className) override;
  JavaValue GetStatic(const JavaHandle& javaClass, std::string_view field) override;
  JavaValue CallStatic(const JavaHandle& javaClass, std::string_view method,
                       std::span<const JavaValue> args) override;
  JavaValue Call(const JavaHandle& object, std::string_view method, std::span<const JavaValue> args) override;
  void Release(const JavaHandle& handle) override;

 private:
  enum class Role { Class, Activity, Vibrator, Resolver, Effect };
  // One slot per reference handed out; several may name the same device object.
  // A released slot is reused under a new generation, and ids are never reused:
  // a stale handle never resolves.
  struct Live {
    uint64_t id = 0;
    const std::string* className = nullptr;
    Role role = Role::Class;
    DesktopVibration effect;  ///< for VibrationEffect objects
  };
  JavaHandle NewHandle(std::string_view className, Role role, DesktopVibration effect = {});
  const Live& Resolve(const JavaHandle& handle, std::string_view member) const;
  JavaValue CallVibrationEffect(std::string_view method, std::span<const JavaValue> args);
  JavaValue CallVibrator(std::string_view method, std::span<const JavaValue> args);
  void Vibrate(DesktopVibration vibration);
  template <typename T>
  void Record(std::vector<T>& list, T entry);

  struct SlotKey {
    uint32_t index = 0;
    uint32_t generation = 0;
  };
  SlotMap<Live, SlotKey> live_;
  uint64_t nextId_ = 1;
  std::vector<AndroidCall> calls_;
  std::vector<DesktopVibration> vibrations_;
  uint64_t dropped_ = 0;
  int32_t apiLevel_ = kDefaultApiLevel;
  bool hasVibrator_ = true;
  bool hasAmplitudeControl_ = true;
  bool autoRotation_ = true;
  bool rumble_ = true;
  // Like a JVM, the stand-in takes calls from any thread (a balance run's races).
  mutable std::recursive_mutex mutex_;
};

}  // namespace engine::android
