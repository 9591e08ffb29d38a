/*
 * Acts as an Android device on the desktop: it answers the bridge's calls by class and member name
 * from a small fixed set, and logs them. A caller finds a class, reads the running activity from
 * it, asks the activity for the vibrator or the content resolver, and passes each handle back in
 * the next call. The backend operations lock mutex_, record the call, resolve the handle through
 * live_ and only then act, so a call that throws is in the log too. The helpers they share take no
 * lock and count on the caller holding it. The API level decides which classes and methods exist.
 */
#include "platform/android/desktop_android.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/android/android_java.h"
#include "platform/haptics/haptic_rumble.h"

namespace engine::android {

namespace {

constexpr std::string_view kBuildVersion = "android.os.Build$VERSION";
constexpr std::string_view kVibrationEffect = "android.os.VibrationEffect";
constexpr std::string_view kSettingsSystem = "android.provider.Settings$System";
constexpr std::string_view kVibratorClass = "android.os.Vibrator";
constexpr std::string_view kResolverClass = "android.content.ContentResolver";
// The first API level with VibrationEffect and amplitude control. At 25 looking up that class
// throws ClassNotFoundException, at 26 it gives a handle.
constexpr int32_t kFirstEffectApi = 26;
constexpr size_t kReservedHandles = 64;

// Joins the Java type names for error messages, so a long[] and an int give "long[], int".
std::string Signature(std::span<const JavaValue> args) {
  std::string s;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) s += ", ";
    s += JavaTypeName(args[i]);
  }
  return s;
}

// Overloads are picked by exact count and type name, with no widening: an int does not match a
// "long" parameter. An object argument is compared by the name JavaTypeName gives it. The std::get
// calls that follow a match rely on this check.
bool Matches(std::span<const JavaValue> args, std::initializer_list<std::string_view> types) {
  if (args.size() != types.size()) return false;
  size_t i = 0;
  for (const std::string_view t : types)
    if (JavaTypeName(args[i++]) != t) return false;
  return true;
}

// Being noreturn, this can stand as the last statement of a function that returns a value, for the
// case where no overload matched.
[[noreturn]] void NoSuchMethod(std::string_view className, std::string_view method,
                               std::span<const JavaValue> args) {
  throw AndroidJavaException(
      fmt::format("java.lang.NoSuchMethodError: no method {}({}) in {}", method, Signature(args), className));
}

[[noreturn]] void NoSuchField(std::string_view className, std::string_view field) {
  throw AndroidJavaException(
      fmt::format("java.lang.NoSuchFieldError: no static field {} in {}", field, className));
}

void RequirePositive(int64_t milliseconds) {
  if (milliseconds <= 0)
    throw AndroidJavaException(
        fmt::format("java.lang.IllegalArgumentException: timing must be positive ({})", milliseconds));
}

// Amplitudes 1 and 255 pass, 0 and 256 throw, and kDefaultAmplitude passes whatever its value.
void RequireAmplitude(int32_t amplitude) {
  if (amplitude != DesktopAndroid::kDefaultAmplitude && (amplitude < 1 || amplitude > 255))
    throw AndroidJavaException(
        fmt::format("java.lang.IllegalArgumentException: amplitude must either be DEFAULT_AMPLITUDE, or "
                    "between 1 and 255 "
                    "inclusive ({})",
                    amplitude));
}

}  // namespace

std::string AndroidCall::ToString() const {
  switch (kind) {
    case Kind::FindClass:
      return fmt::format("FindClass {}", target);
    case Kind::Release:
      return fmt::format("Release {}", target);
    case Kind::GetStatic:
      return fmt::format("GetStatic {}.{}", target, member);
    case Kind::CallStatic:
    case Kind::Call:
      break;
  }
  // Only the two method calls get here and print their arguments; a call without any ends in empty
  // brackets, as in "Call android.os.Vibrator.hasVibrator()".
  std::string text = fmt::format("{} {}.{}(", kind == Kind::Call ? "Call" : "CallStatic", target, member);
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) text += ", ";
    text += Describe(args[i]);
  }
  return text + ")";
}

// Both lists get their full capacity here. Record keeps them within kRecordLimit, so appending
// does not have to reallocate them.
DesktopAndroid::DesktopAndroid() {
  calls_.reserve(kRecordLimit);
  vibrations_.reserve(kRecordLimit);
  live_.Reserve(kReservedHandles);
}

std::vector<std::string> DesktopAndroid::CallLog() const {
  const std::lock_guard lock(mutex_);
  std::vector<std::string> lines;
  for (const auto& c : calls_) lines.push_back(c.ToString());
  return lines;
}

void DesktopAndroid::ClearRecords() {
  const std::lock_guard lock(mutex_);
  calls_.clear();
  vibrations_.clear();
  // The counter covers both lists, so it is reset only together with them.
  dropped_ = 0;
}

template <typename T>
void DesktopAndroid::Record(std::vector<T>& list, T entry) {
  // A full list loses its oldest half at once, so the shift of the remaining entries is paid once
  // per half list and not on every call. With a limit of 1000, the 1001st entry would drop 500 and
  // leave 501.
  if (list.size() >= kRecordLimit) {
    const auto half = static_cast<std::ptrdiff_t>(kRecordLimit / 2);
    list.erase(list.begin(), list.begin() + half);
    dropped_ += static_cast<uint64_t>(half);
  }
  list.push_back(std::move(entry));
}

// Puts a new object in live_ and returns the handle that names its slot. The slot and the handle
// both keep a pointer to the interned name, so that string must stay at its address while either
// is in use. The id comes from a running counter and goes into both, which lets Resolve tell this
// object from a later one in the same slot.
JavaHandle DesktopAndroid::NewHandle(std::string_view className, Role role, DesktopVibration effect) {
  const std::string& name = InternName(className);
  const uint64_t id = nextId_++;
  const SlotKey key = live_.Insert(Live{id, &name, role, std::move(effect)});
  return JavaHandle{id, &name, role == Role::Class, key.index, key.generation};
}

// Turns a handle into its live entry, or throws what Java would for a null or released reference.
// The result points into live_, so callers take what they need from it before adding or erasing
// entries.
const DesktopAndroid::Live& DesktopAndroid::Resolve(const JavaHandle& handle, std::string_view member) const {
  if (!handle)
    throw AndroidJavaException(fmt::format("java.lang.NullPointerException: {} on a null reference", member));
  const Live* live = live_.Get(SlotKey{handle.slot, handle.generation});
  if (live == nullptr || live->id != handle.id)
    throw AndroidJavaException(
        fmt::format("java.lang.IllegalStateException: {} through a released reference to {}", member,
                    handle.ClassName()));
  return *live;
}

JavaHandle DesktopAndroid::FindClass(std::string_view className) {
  const std::lock_guard lock(mutex_);
  Record(calls_, AndroidCall{AndroidCall::Kind::FindClass, InternName(className), {}, {}});
  // The vibrator and the content resolver are not found by name; their handles come from the
  // activity's methods.
  const bool known = className == kPlayerClassName || className == kBuildVersion ||
                     className == kSettingsSystem ||
                     (className == kVibrationEffect && apiLevel_ >= kFirstEffectApi);
  if (!known) throw AndroidJavaException("java.lang.ClassNotFoundException: " + std::string(className));
  return NewHandle(className, Role::Class);
}

JavaValue DesktopAndroid::GetStatic(const JavaHandle& javaClass, std::string_view field) {
  const std::lock_guard lock(mutex_);
  Record(calls_,
         AndroidCall{AndroidCall::Kind::GetStatic, InternName(javaClass.ClassName()), InternName(field), {}});
  const Live& cls = Resolve(javaClass, field);
  const std::string_view className = *cls.className;
  // The activity object carries the same class name as its class, so the role, not the name, tells
  // whether static members can be read.
  if (cls.role != Role::Class) NoSuchField(className, field);
  // Every read makes a new handle with its own slot, which stays taken until that handle is
  // released.
  if (className == kPlayerClassName && field == "currentActivity")
    return NewHandle(kPlayerClassName, Role::Activity);
  if (className == kBuildVersion && field == "SDK_INT") return apiLevel_;
  if (className == kVibrationEffect && field == "DEFAULT_AMPLITUDE") return kDefaultAmplitude;
  NoSuchField(className, field);
}

JavaValue DesktopAndroid::CallStatic(const JavaHandle& javaClass, std::string_view method,
                                     std::span<const JavaValue> args) {
  const std::lock_guard lock(mutex_);
  // The record outlives the call, while the span views an array local to the caller, so the
  // arguments go into a list of the record's own. Its size of three fits the longest overload,
  // createWaveform with timings, amplitudes and repeat.
  Record(calls_, AndroidCall{AndroidCall::Kind::CallStatic, InternName(javaClass.ClassName()),
                             InternName(method), InlineList<JavaValue, 3>(args)});
  const Live& cls = Resolve(javaClass, method);
  const std::string_view className = *cls.className;
  if (cls.role != Role::Class) NoSuchMethod(className, method, args);
  if (className == kVibrationEffect) return CallVibrationEffect(method, args);
  if (className == kSettingsSystem && method == "getInt" && Matches(args, {kResolverClass, "String"})) {
    // The result is not used: the call is there to throw when the resolver passed in is null or
    // already released.
    Resolve(std::get<JavaHandle>(args[0]), method);
    const std::string& name = std::get<std::string>(args[1]);
    if (name != "accelerometer_rotation")
      throw AndroidJavaException("android.provider.Settings$SettingNotFoundException: " + name);
    // Boxed as an int, not a bool, because Unbox accepts only the exact type and getInt is read as
    // int32_t.
    return int32_t{autoRotation_ ? 1 : 0};
  }
  NoSuchMethod(className, method, args);
}

// Checks the arguments when the effect is created, as the device does, and keeps the effect in the
// new handle's entry until vibrate is called with it.
JavaValue DesktopAndroid::CallVibrationEffect(std::string_view method, std::span<const JavaValue> args) {
  DesktopVibration effect;
  effect.viaEffect = true;
  if (method == "createOneShot" && Matches(args, {"long", "int"})) {
    effect.timings = {std::get<int64_t>(args[0])};
    effect.amplitudes = {std::get<int32_t>(args[1])};
    RequirePositive(effect.timings[0]);
    RequireAmplitude(effect.amplitudes[0]);
  } else if (method == "createWaveform" && Matches(args, {"long[]", "int"})) {
    effect.timings.Assign(std::get<std::vector<int64_t>>(args[0]));
    effect.repeat = std::get<int32_t>(args[1]);
  } else if (method == "createWaveform" && Matches(args, {"long[]", "int[]", "int"})) {
    effect.timings.Assign(std::get<std::vector<int64_t>>(args[0]));
    effect.amplitudes.Assign(std::get<std::vector<int32_t>>(args[1]));
    effect.repeat = std::get<int32_t>(args[2]);
    if (effect.timings.size() != effect.amplitudes.size())
      throw AndroidJavaException(
          "java.lang.IllegalArgumentException: timing and amplitude arrays must be of equal length");
  } else {
    NoSuchMethod(kVibrationEffect, method, args);
  }
  // The repeat index is -1 for no repeat, or a position in the timings: with three timings, -1 to
  // 2 pass and 3 throws. An empty list counts as one entry, so 0 passes there.
  if (effect.repeat < -1 || effect.repeat >= static_cast<int32_t>(std::max<size_t>(effect.timings.size(), 1)))
    throw AndroidJavaException(
        fmt::format("java.lang.ArrayIndexOutOfBoundsException: repeat index {}", effect.repeat));
  return NewHandle(kVibrationEffect, Role::Effect, std::move(effect));
}

JavaValue DesktopAndroid::Call(const JavaHandle& object, std::string_view method,
                               std::span<const JavaValue> args) {
  const std::lock_guard lock(mutex_);
  Record(calls_, AndroidCall{AndroidCall::Kind::Call, InternName(object.ClassName()), InternName(method),
                             InlineList<JavaValue, 3>(args)});
  const Live& target = Resolve(object, method);
  switch (target.role) {
    case Role::Activity:
      // A service other than the vibrator gives Java's null, not an exception, so the caller has
      // to test the handle.
      if (method == "getSystemService" && Matches(args, {"String"}))
        return std::get<std::string>(args[0]) == "vibrator"
                   ? JavaValue(NewHandle(kVibratorClass, Role::Vibrator))
                   : JavaValue(JavaHandle{});
      if (method == "getContentResolver" && args.empty()) return NewHandle(kResolverClass, Role::Resolver);
      break;
    case Role::Vibrator:
      return CallVibrator(method, args);
    default:
      break;
  }
  NoSuchMethod(*target.className, method, args);
}

JavaValue DesktopAndroid::CallVibrator(std::string_view method, std::span<const JavaValue> args) {
  if (method == "hasVibrator" && args.empty()) return hasVibrator_;
  // Below API 26 the test fails and the call ends in NoSuchMethodError, as on a device that lacks
  // the method.
  if (method == "hasAmplitudeControl" && args.empty() && apiLevel_ >= kFirstEffectApi)
    return hasAmplitudeControl_;
  if (method == "cancel" && args.empty()) {
    if (rumble_) HapticRumble::Instance().Stop();
    return {};
  }
  if (method == "vibrate" && Matches(args, {"long"})) {
    DesktopVibration v;
    v.timings = {std::get<int64_t>(args[0])};
    Vibrate(std::move(v));
    return {};
  }
  if (method == "vibrate" && Matches(args, {"long[]", "int"})) {
    DesktopVibration v;
    v.timings.Assign(std::get<std::vector<int64_t>>(args[0]));
    v.repeat = std::get<int32_t>(args[1]);
    Vibrate(std::move(v));
    return {};
  }
  if (method == "vibrate" && apiLevel_ >= kFirstEffectApi && Matches(args, {kVibrationEffect})) {
    // Vibrate takes the effect by value, so the handle may be released afterwards without changing
    // the record.
    Vibrate(Resolve(std::get<JavaHandle>(args[0]), method).effect);
    return {};
  }
  NoSuchMethod(kVibratorClass, method, args);
}

// Records every vibration, even with no vibrator or with rumble off, and plays only a single
// timing without repeat on the rumble device. Waveforms are recorded but not played.
void DesktopAndroid::Vibrate(DesktopVibration vibration) {
  const bool oneShot = vibration.timings.size() == 1 && vibration.repeat == -1;
  // The duration is tested here because vibrate(long) does not go through RequirePositive.
  if (rumble_ && hasVibrator_ && oneShot && vibration.timings[0] > 0) {
    const int32_t amplitude = vibration.amplitudes.empty() ? kDefaultAmplitude : vibration.amplitudes[0];
    // The default amplitude plays at full strength; others scale linearly, so 51 gives 0.2.
    const float strength = amplitude == kDefaultAmplitude ? 1.0f : static_cast<float>(amplitude) / 255.0f;
    // The limit of 60000 ms is applied before the cast, since a large 64-bit duration would wrap
    // in 32 bits; 70000 plays as 60000.
    HapticRumble::Instance().Play(strength,
                                  static_cast<uint32_t>(std::min<int64_t>(vibration.timings[0], 60000)));
  }
  Record(vibrations_, std::move(vibration));
}

void DesktopAndroid::Release(const JavaHandle& handle) {
  const std::lock_guard lock(mutex_);
  Record(calls_, AndroidCall{AndroidCall::Kind::Release, InternName(handle.ClassName()), {}, {}});
  const Live* live = live_.Get(SlotKey{handle.slot, handle.generation});
  // Unlike the other operations, releasing a null or already released handle is recorded and then
  // ignored. The id check keeps a stale handle from erasing a newer object.
  if (live == nullptr || live->id != handle.id || handle.id == 0) return;
  live_.Erase(SlotKey{handle.slot, handle.generation});
}

}  // namespace engine::android
