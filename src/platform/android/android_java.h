#pragma once
// The bridge's face: Java classes and objects reached by name, with typed calls.
//
//   AndroidJavaClass cls("android.os.Build$VERSION");
//   int level = cls.GetStatic<int32_t>("SDK_INT");
//   cls.Dispose();                                    // release the reference
//   AndroidJavaObject v = activity.Call<AndroidJavaObject>("getSystemService", std::string("vibrator"));
//   v.Call("vibrate", int64_t{25});                   // void call, argument boxed as long
//
// Arguments keep their C++ type as their Java type: int32_t is int, int64_t is
// long, std::vector<int64_t> is long[], and so on; other integer types do not
// compile, so a call never picks an overload by accident. A result of the wrong
// type, a missing class or method, or a call through a released or null handle
// throws AndroidJavaException.
//
// kPlayerClassName is the host application's entry class on Android; its static
// field "currentActivity" holds the running activity.

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/android/android_backend.h"
#include "platform/android/java_value.h"

namespace engine::android {

inline constexpr std::string_view kPlayerClassName = "com.tilerush.engine.PlayerActivity";

class AndroidJavaObject;

namespace detail {
inline JavaValue Box(bool v) {
  return v;
}
inline JavaValue Box(int32_t v) {
  return v;
}
inline JavaValue Box(int64_t v) {
  return v;
}
inline JavaValue Box(float v) {
  return v;
}
inline JavaValue Box(double v) {
  return v;
}
inline JavaValue Box(const std::string& v) {
  return v;
}
inline JavaValue Box(const char* v) {
  return std::string(v);
}
inline JavaValue Box(const std::vector<int64_t>& v) {
  return v;
}
inline JavaValue Box(const std::vector<int32_t>& v) {
  return v;
}
inline JavaValue Box(const JavaHandle& v) {
  return v;
}
inline JavaValue Box(const AndroidJavaObject& v);
/// Any other type would be boxed by a guess; say which type is meant instead.
template <class T>
JavaValue Box(const T&) = delete;

template <class R>
R Unbox(JavaValue value, std::string_view member);
}  // namespace detail

class AndroidJavaObject {
 public:
  /// Java's null.
  AndroidJavaObject() = default;
  explicit AndroidJavaObject(JavaHandle handle) : handle_(std::move(handle)) {}

  bool IsNull() const { return !handle_; }
  explicit operator bool() const { return static_cast<bool>(handle_); }
  const JavaHandle& Handle() const { return handle_; }
  const std::string& ClassName() const { return handle_.ClassName(); }

  /// Calls `method` with the boxed arguments and returns its result as R (void by default).
  template <class R = void, class... A>
  R Call(std::string_view method, const A&... args) const {
    const JavaValue boxed[] = {JavaValue{}, detail::Box(args)...};
    return detail::Unbox<R>(CurrentBackend().Call(handle_, method, std::span(boxed).subspan(1)), method);
  }
  /// Releases the reference; this handle reads null afterwards.
  void Dispose();

 private:
  JavaHandle handle_;
};

class AndroidJavaClass {
 public:
  /// Finds the class; throws AndroidJavaException when it does not exist.
  explicit AndroidJavaClass(std::string_view className) : handle_(CurrentBackend().FindClass(className)) {}

  const JavaHandle& Handle() const { return handle_; }
  const std::string& ClassName() const { return handle_.ClassName(); }

  /// The static field `field` as T.
  template <class T>
  T GetStatic(std::string_view field) const {
    return detail::Unbox<T>(CurrentBackend().GetStatic(handle_, field), field);
  }
  /// Calls the static `method` and returns its result as R (void by default).
  template <class R = void, class... A>
  R CallStatic(std::string_view method, const A&... args) const {
    const JavaValue boxed[] = {JavaValue{}, detail::Box(args)...};
    return detail::Unbox<R>(CurrentBackend().CallStatic(handle_, method, std::span(boxed).subspan(1)),
                            method);
  }
  /// Releases the class reference; this handle reads null afterwards.
  void Dispose();

 private:
  JavaHandle handle_;
};

namespace detail {
inline JavaValue Box(const AndroidJavaObject& v) {
  return v.Handle();
}

[[noreturn]] void ThrowWrongType(std::string_view member, const JavaValue& got, std::string_view expected);

template <class R>
R Unbox(JavaValue value, std::string_view member) {
  if constexpr (std::is_void_v<R>) {
    return;
  } else if constexpr (std::is_same_v<R, AndroidJavaObject>) {
    if (auto* h = std::get_if<JavaHandle>(&value)) return AndroidJavaObject(*h);
    ThrowWrongType(member, value, "an object");
  } else {
    if (auto* v = std::get_if<R>(&value)) return *v;
    ThrowWrongType(member, value, JavaTypeName(JavaValue(R{})));
  }
}
}  // namespace detail

}  // namespace engine::android
