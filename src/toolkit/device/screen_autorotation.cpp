#include "toolkit/device/screen_autorotation.h"

#include <string>

#include "platform/android/android_java.h"
#include "platform/log/log.h"
#include "platform/sdk/screen.h"

namespace toolkit {

namespace {

/// Releases a bridge reference on every way out, an exception from the Java side included.
template <class Handle>
class Released {
 public:
  explicit Released(Handle& handle) : handle_(handle) {}
  ~Released() {
    try {
      handle_.Dispose();
    } catch (const std::exception& e) {
      engine::Log::Exception(e);  // a destructor must not throw; the leak is only logged
    }
  }
  Released(const Released&) = delete;
  Released& operator=(const Released&) = delete;

 private:
  Handle& handle_;
};

}  // namespace

void ScreenAutorotation::ToggleAutoRotation() {
  const bool allowed = DeviceAutoRotationIsOn();
  engine::Screen::autorotateToPortrait = allowed;
  engine::Screen::autorotateToPortraitUpsideDown = allowed;
  engine::Screen::autorotateToLandscapeLeft = allowed;
  engine::Screen::autorotateToLandscapeRight = allowed;
  engine::Screen::orientation = engine::ScreenOrientation::AutoRotation;
}

bool ScreenAutorotation::DeviceAutoRotationIsOn() {
  using engine::android::AndroidJavaClass;
  using engine::android::AndroidJavaObject;
  AndroidJavaClass player(engine::android::kPlayerClassName);
  Released releasePlayer(player);
  // Every reference taken here is given back: focus changes often, and each
  // one kept would stay alive on the Java side for the whole run.
  AndroidJavaObject activity = player.GetStatic<AndroidJavaObject>("currentActivity");
  Released releaseActivity(activity);
  AndroidJavaObject resolver = activity.Call<AndroidJavaObject>("getContentResolver");
  Released releaseResolver(resolver);
  AndroidJavaClass settings("android.provider.Settings$System");
  Released releaseSettings(settings);
  return settings.CallStatic<int32_t>("getInt", resolver, std::string("accelerometer_rotation")) == 1;
}

}  // namespace toolkit
