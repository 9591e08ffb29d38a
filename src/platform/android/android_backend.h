#pragma once
// AndroidBackend: what the bridge asks of the Java side. On a phone it is JNI;
// on the desktop it is DesktopAndroid (desktop_android.h), a stand-in device
// that records every call and answers like the real classes the game uses.
//
//   CurrentBackend()          the process's back-end (DesktopAndroid unless replaced)
//   SetBackend(backend)       swaps it (tests, another device model); null restores
//                             a fresh desktop stand-in
//
// Every operation throws AndroidJavaException for what would be a Java
// exception on the device. Main thread only, like every caller of the bridge.

#include <memory>
#include <span>
#include <string_view>

#include "platform/android/java_value.h"

namespace engine::android {

class AndroidBackend {
 public:
  virtual ~AndroidBackend() = default;
  /// A handle to the class of that fully qualified name ("android.os.Build$VERSION").
  virtual JavaHandle FindClass(std::string_view className) = 0;
  /// The value of a static field.
  virtual JavaValue GetStatic(const JavaHandle& javaClass, std::string_view field) = 0;
  /// Calls a static method; the arguments' types pick the overload.
  virtual JavaValue CallStatic(const JavaHandle& javaClass, std::string_view method,
                               std::span<const JavaValue> args) = 0;
  /// Calls a method of an object; the arguments' types pick the overload.
  virtual JavaValue Call(const JavaHandle& object, std::string_view method,
                         std::span<const JavaValue> args) = 0;
  /// Releases the reference; the handle must not be used afterwards.
  virtual void Release(const JavaHandle& handle) = 0;
};

AndroidBackend& CurrentBackend();
void SetBackend(std::shared_ptr<AndroidBackend> backend);

}  // namespace engine::android
