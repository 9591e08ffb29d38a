// The Android bridge over the desktop stand-in: typed calls, class lookup by
// API level, released handles, and the record of crossings.

#include <gtest/gtest.h>

#include <memory>

#include "platform/android/android_java.h"
#include "platform/android/desktop_android.h"

namespace engine::android {
namespace {

// Runs the typed Java bridge against DesktopAndroid, a backend that answers calls in the process
// and records them. Each test gets a fresh device, which SetUp installs with SetBackend and
// TearDown removes. A test looks up a class, reads a static field or calls a method, follows the
// returned handles, and then checks the value, the exception or the device's records.
class AndroidBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device->SetRumble(false);
    SetBackend(device);
  }
  // The backend is shared beyond the fixture, so it is cleared here to keep later tests from
  // reaching this test's device.
  void TearDown() override { SetBackend(nullptr); }
  std::shared_ptr<DesktopAndroid> device = std::make_shared<DesktopAndroid>();
};

TEST_F(AndroidBridgeTest, ArgumentsMatchOnlyByTheirExactJavaTypes) {
  AndroidJavaClass effect("android.os.VibrationEffect");
  // The C++ argument types select the Java signature: int64_t stands for long and int32_t for int.
  // The braces spell out each width, as a plain 25 would be an int.
  EXPECT_NO_THROW(effect.CallStatic<AndroidJavaObject>("createOneShot", int64_t{25}, int32_t{64}));
  try {
    effect.CallStatic<AndroidJavaObject>("createOneShot", int32_t{25}, int32_t{64});
    FAIL() << "an int where a long is expected must not match";
  } catch (const AndroidJavaException& e) {
    // The message lists the argument types that were asked for, not their values, which shows that
    // the lookup failed before the call ran.
    EXPECT_STREQ(
        e.what(),
        "java.lang.NoSuchMethodError: no method createOneShot(int, int) in android.os.VibrationEffect");
  }
  // The arguments are those of the successful call above; only the requested result type differs,
  // so it counts in the match too.
  EXPECT_THROW(effect.CallStatic<int32_t>("createOneShot", int64_t{25}, int32_t{64}), AndroidJavaException)
      << "a result of another type than asked";
  EXPECT_THROW(effect.CallStatic<AndroidJavaObject>("createOneShot", int64_t{25}, int32_t{0}),
               AndroidJavaException)
      << "amplitude 0 is refused, as on a device";
}

TEST_F(AndroidBridgeTest, TheEffectClassExistsFromApi26) {
  device->SetApiLevel(25);
  EXPECT_THROW(AndroidJavaClass("android.os.VibrationEffect"), AndroidJavaException);
  // A dollar sign separates a nested Java class from its outer class. This class is found at both
  // API levels, unlike the effect class.
  AndroidJavaClass version("android.os.Build$VERSION");
  EXPECT_EQ(version.GetStatic<int32_t>("SDK_INT"), 25);
  device->SetApiLevel(26);
  EXPECT_EQ(AndroidJavaClass("android.os.VibrationEffect").GetStatic<int32_t>("DEFAULT_AMPLITUDE"), -1);
  // The handle was taken at level 25 and the level has changed since; a missing field still throws
  // rather than reading as zero.
  EXPECT_THROW(version.GetStatic<int32_t>("NO_SUCH_FIELD"), AndroidJavaException);
}

TEST_F(AndroidBridgeTest, AReleasedOrNullHandleCannotBeUsed) {
  AndroidJavaClass version("android.os.Build$VERSION");
  // The copy shares the reference, so disposing of either handle ends both.
  const AndroidJavaClass copy = version;
  version.Dispose();
  EXPECT_THROW(copy.GetStatic<int32_t>("SDK_INT"), AndroidJavaException);
  CurrentBackend().Release(copy.Handle());  // a second release is harmless
  // Two new references are taken so that one can fill the place just freed. The old copy must not
  // come alive through it.
  const AndroidJavaClass again("android.os.Build$VERSION");
  const AndroidJavaClass other("android.os.Build$VERSION");
  EXPECT_EQ(again.GetStatic<int32_t>("SDK_INT"), DesktopAndroid::kDefaultApiLevel);
  EXPECT_EQ(other.GetStatic<int32_t>("SDK_INT"), DesktopAndroid::kDefaultApiLevel);
  EXPECT_THROW(copy.GetStatic<int32_t>("SDK_INT"), AndroidJavaException)
      << "a released reference stays released when a new one takes its place";
  AndroidJavaObject activity =
      AndroidJavaClass(kPlayerClassName).GetStatic<AndroidJavaObject>("currentActivity");
  // An unknown service gives a null object instead of an exception; only calling a method on a
  // null handle throws, as the next line checks.
  EXPECT_TRUE(activity.Call<AndroidJavaObject>("getSystemService", std::string("location")).IsNull());
  EXPECT_THROW(AndroidJavaObject().Call("cancel"), AndroidJavaException);
}

TEST_F(AndroidBridgeTest, EveryCrossingIsRecordedWithItsTypedArguments) {
  AndroidJavaObject activity =
      AndroidJavaClass(kPlayerClassName).GetStatic<AndroidJavaObject>("currentActivity");
  AndroidJavaObject vibrator = activity.Call<AndroidJavaObject>("getSystemService", "vibrator");
  vibrator.Call("vibrate", std::vector<int64_t>{0, 25, 50, 25}, int32_t{-1});
  AndroidJavaObject resolver = activity.Call<AndroidJavaObject>("getContentResolver");
  // A change made on the device itself is not a crossing, so it adds nothing to the log counted
  // below.
  device->SetAutoRotation(false);
  EXPECT_EQ(AndroidJavaClass("android.provider.Settings$System")
                .CallStatic<int32_t>("getInt", resolver, std::string("accelerometer_rotation")),
            0);
  const std::vector<std::string> log = device->CallLog();
  // Seven crossings: find the activity class, read its field, get the service, vibrate, get the
  // resolver, find the settings class, call getInt.
  ASSERT_EQ(log.size(), 7u);
  EXPECT_EQ(log[0], "FindClass com.tilerush.engine.PlayerActivity");
  EXPECT_EQ(log[1], "GetStatic com.tilerush.engine.PlayerActivity.currentActivity");
  EXPECT_EQ(log[2], "Call com.tilerush.engine.PlayerActivity.getSystemService(String \"vibrator\")");
  EXPECT_EQ(log[3], "Call android.os.Vibrator.vibrate(long[] {0, 25, 50, 25}, int -1)");
  // Only the start is compared, because the object's number follows the #; rfind with position 0
  // matches nowhere else.
  EXPECT_EQ(
      log[6].rfind("CallStatic android.provider.Settings$System.getInt(android.content.ContentResolver#", 0),
      0u)
      << log[6];
  ASSERT_EQ(device->Vibrations().size(), 1u);
  EXPECT_EQ(device->Vibrations()[0].timings, (std::vector<int64_t>{0, 25, 50, 25}));
  // The pattern went straight to the vibrator, without a VibrationEffect.
  EXPECT_FALSE(device->Vibrations()[0].viaEffect);
}

TEST_F(AndroidBridgeTest, ALongRunKeepsOnlyTheLatestRecords) {
  AndroidJavaObject activity =
      AndroidJavaClass(kPlayerClassName).GetStatic<AndroidJavaObject>("currentActivity");
  AndroidJavaObject vibrator = activity.Call<AndroidJavaObject>("getSystemService", "vibrator");
  // More than twice the limit, so old records have to be dropped. The sizes are checked as upper
  // bounds, which leaves open how many go at a time.
  const size_t made = DesktopAndroid::kRecordLimit * 2 + 10;
  for (size_t i = 0; i < made; ++i) vibrator.Call("vibrate", static_cast<int64_t>(i));
  ASSERT_LE(device->Vibrations().size(), DesktopAndroid::kRecordLimit);
  ASSERT_LE(device->Calls().size(), DesktopAndroid::kRecordLimit);
  // A single duration is recorded as a list of one. The last call passed made - 1, so the newest
  // record is the one that survives.
  EXPECT_EQ(device->Vibrations().back().timings, (std::vector<int64_t>{static_cast<int64_t>(made - 1)}));
  EXPECT_GT(device->DroppedRecords(), 0u);
  device->ClearRecords();
  EXPECT_EQ(device->DroppedRecords(), 0u);
}

}  // namespace
}  // namespace engine::android
