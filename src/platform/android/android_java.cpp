/*
 * Keeps the process's one back-end and releases Java references through it. Handles do not
 * remember which back-end made them: after SetBackend, old ones are sent to the new one.
 */
#include "platform/android/android_java.h"

#include "platform/android/desktop_android.h"

namespace engine::android {

namespace {
// Built on first use, so it does not depend on the order in which static objects are initialised.
std::shared_ptr<AndroidBackend>& Slot() {
  static std::shared_ptr<AndroidBackend> backend = std::make_shared<DesktopAndroid>();
  return backend;
}
}  // namespace

AndroidBackend& CurrentBackend() {
  return *Slot();
}

void SetBackend(std::shared_ptr<AndroidBackend> backend) {
  Slot() = backend ? std::move(backend) : std::make_shared<DesktopAndroid>();
}

void AndroidJavaObject::Dispose() {
  // Clearing the handle makes a second Dispose do nothing; copies of this object keep theirs.
  if (handle_) CurrentBackend().Release(handle_);
  handle_ = {};
}

void AndroidJavaClass::Dispose() {
  if (handle_) CurrentBackend().Release(handle_);
  handle_ = {};
}

namespace detail {
void ThrowWrongType(std::string_view member, const JavaValue& got, std::string_view expected) {
  throw AndroidJavaException("java.lang.ClassCastException: " + std::string(member) + " gave " +
                             Describe(got) + " where " + std::string(expected) + " was expected");
}
}  // namespace detail

}  // namespace engine::android
