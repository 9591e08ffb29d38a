// Screen auto-rotation following the device's setting, through the Android bridge.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/android/android_backend.h"
#include "platform/android/desktop_android.h"
#include "platform/scene/scene.h"
#include "platform/sdk/screen.h"
#include "toolkit/device/screen_autorotation.h"

namespace toolkit {
namespace {

using engine::Screen;
using engine::ScreenOrientation;

// Runs the rotation component against a simulated Android device installed as the bridge's
// backend. A test changes the device's setting, sends a focus event through the scene and reads
// the result from Screen's static fields. Both the backend and those fields are global, so the
// fixture puts them back after each test.
class ScreenAutorotationTest : public ::testing::Test {
 protected:
  ScreenAutorotationTest() { engine::android::SetBackend(device); }
  ~ScreenAutorotationTest() override {
    engine::android::SetBackend(nullptr);
    Screen::autorotateToPortrait = Screen::autorotateToPortraitUpsideDown = true;
    Screen::autorotateToLandscapeLeft = Screen::autorotateToLandscapeRight = true;
    Screen::orientation = ScreenOrientation::AutoRotation;
  }
  // True only if all four directions equal the argument, so AllAllowed(false) means that every one
  // is off, not merely that some are.
  static bool AllAllowed(bool allowed) {
    return Screen::autorotateToPortrait == allowed && Screen::autorotateToPortraitUpsideDown == allowed &&
           Screen::autorotateToLandscapeLeft == allowed && Screen::autorotateToLandscapeRight == allowed;
  }

  std::shared_ptr<engine::android::DesktopAndroid> device =
      std::make_shared<engine::android::DesktopAndroid>();
  engine::Scene scene;
};

TEST_F(ScreenAutorotationTest, GainingFocusFollowsTheDeviceSetting) {
  scene.CreateGameObject("Screen").AddComponent<ScreenAutorotation>();
  // Set to a fixed orientation first, so that the change to AutoRotation below is visible.
  Screen::orientation = ScreenOrientation::Portrait;

  device->SetAutoRotation(false);
  scene.SendApplicationFocus(true);
  EXPECT_TRUE(AllAllowed(false));
  EXPECT_EQ(Screen::orientation, ScreenOrientation::AutoRotation);  // so the screen stays as it is

  device->SetAutoRotation(true);
  // The device setting is already on again, so the unchanged flags show that only gaining focus
  // reads it.
  scene.SendApplicationFocus(false);  // losing focus changes nothing
  EXPECT_TRUE(AllAllowed(false));
  scene.SendApplicationFocus(true);
  EXPECT_TRUE(AllAllowed(true));
}

TEST_F(ScreenAutorotationTest, AsksTheSettingByNameAndGivesEveryReferenceBack) {
  ScreenAutorotation& rotation = scene.CreateGameObject("Screen").AddComponent<ScreenAutorotation>();
  // Drops the calls recorded while the component was being created, leaving those of one toggle.
  device->ClearRecords();
  rotation.ToggleAutoRotation();
  // The order and number of entries must match exactly. Four references are obtained, namely the
  // activity class, the activity, its resolver and the settings class, and the same four are
  // released in reverse order. The setting itself comes back as a number and needs no release.
  EXPECT_THAT(
      device->CallLog(),
      ::testing::ElementsAre(
          "FindClass com.tilerush.engine.PlayerActivity",
          "GetStatic com.tilerush.engine.PlayerActivity.currentActivity",
          "Call com.tilerush.engine.PlayerActivity.getContentResolver()",
          "FindClass android.provider.Settings$System",
          "CallStatic android.provider.Settings$System.getInt(android.content.ContentResolver#3, String "
          "\"accelerometer_rotation\")",
          "Release android.provider.Settings$System", "Release android.content.ContentResolver",
          "Release com.tilerush.engine.PlayerActivity", "Release com.tilerush.engine.PlayerActivity"));
}

}  // namespace
}  // namespace toolkit
