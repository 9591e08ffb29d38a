// Haptics: the throttle, the switch and log lines, and the two Android paths
// (API level 25 and 26) as the desktop stand-in of the phone records them.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/android/desktop_android.h"
#include "platform/log/log.h"
#include "toolkit/vibration/android_vibration_manager.h"
#include "toolkit/vibration/ios_taptic_manager.h"
#include "toolkit/vibration/vibration_manager.h"

namespace toolkit {
namespace {

using Type = VibrationManager::VibrationType;
using engine::LogLevel;
using engine::android::AndroidJavaException;
using engine::android::DesktopAndroid;

// Runs the vibration code against a recording device and a clock the test sets by hand. The
// managers keep their state in statics, so it has to be put back around each test or one would
// affect the next.
class VibrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device->SetRumble(false);
    engine::android::SetBackend(device);
    // Forgets the bridge and API level cached from an earlier device, so the next vibration sets
    // itself up on this one.
    AndroidVibrationManager::Reset();
    VibrationManager::ResetThrottle();
    VibrationManager::Enabled = true;
    VibrationManager::LogEnabled = true;
    // The clock captures the fixture, so TearDown must unbind it before the fixture is destroyed.
    VibrationManager::SetClock([this] { return now; });
  }
  void TearDown() override {
    VibrationManager::SetClock(nullptr);
    AndroidVibrationManager::Reset();
    engine::android::SetBackend(nullptr);
  }
  /// The vibrator's calls since the last clear, without the bridge's set-up.
  std::vector<std::string> VibratorCalls() const {
    // The trailing dot in both patterns matters: it keeps method calls and static reads, and drops
    // the getSystemService line and the line "Release android.os.VibrationEffect", which has no
    // dot after the class name.
    std::vector<std::string> out;
    for (const auto& line : device->CallLog())
      if (line.find("Vibrator.") != std::string::npos || line.find("VibrationEffect.") != std::string::npos)
        out.push_back(line);
    return out;
  }

  std::shared_ptr<DesktopAndroid> device = std::make_shared<DesktopAndroid>();
  double now = 0.0;
  engine::LogCapture log;
};

TEST_F(VibrationTest, TheThrottleDropsEqualOrWeakerWithinTheWindowAndIgnoredOnesDoNotExtendIt) {
  struct Step {
    double t;
    Type type;
    bool plays;
  };
  // Time counts from the last vibration that played. SMALL at 1.05 is 0.05 s after an equal one
  // and is dropped; MEDIUM at 1.06 is stronger and plays. SMALL at 1.12 is dropped, yet SMALL at
  // 1.17 plays: 0.11 s have passed since 1.06, and the dropped one at 1.12 does not count. BIG at
  // 1.18 is stronger and plays, and MEDIUM at 1.20 is weaker and too soon.
  const Step timeline[] = {{1.00, Type::SMALL, true},  {1.05, Type::SMALL, false}, {1.06, Type::MEDIUM, true},
                           {1.12, Type::SMALL, false}, {1.17, Type::SMALL, true},  {1.18, Type::BIG, true},
                           {1.20, Type::MEDIUM, false}};
  // Kept as float because the expected message prints a float difference; subtracting doubles
  // would print other digits. The first step plays, so these starting values never reach a
  // message.
  float last = -1.0f;
  Type lastType = Type::SMALL;
  size_t played = 0;
  for (const Step& s : timeline) {
    now = s.t;
    log.Clear();
    VibrationManager::Vibrate(s.type);
    const std::string name = VibrationManager::VibrationTypeName(s.type);
    if (s.plays) {
      ++played;
      EXPECT_TRUE(log.Contains(LogLevel::Debug, "Vibrate " + name)) << "t = " << s.t;
      last = static_cast<float>(s.t);
      lastType = s.type;
    } else {
      const std::string ignored =
          fmt::format("Vibration ignored (lower or equal type {} / {} and delay not done {}) ", name,
                      VibrationManager::VibrationTypeName(lastType), static_cast<float>(s.t) - last);
      EXPECT_TRUE(log.Contains(LogLevel::Debug, ignored))
          << "t = " << s.t << ": " << log.Entries().at(0).message;
    }
    EXPECT_EQ(log.Entries().size(), 1u);
    // Only the log is cleared in each round. The device's records pile up, so they are compared
    // with the running count.
    EXPECT_EQ(device->Vibrations().size(), played) << "t = " << s.t;
  }
}

// Each scene's clock starts at 0: the last scene's vibration at t = 50 must not hold back the next one.
TEST_F(VibrationTest, ANewSceneClockIsNotThrottledByTheOldScenesTime) {
  double oldScene = 50.0;
  VibrationManager::SetClock([&] { return oldScene; });
  VibrationManager::Vibrate(Type::BIG);
  double newScene = 0.0;
  VibrationManager::SetClock([&] { return newScene; });
  log.Clear();
  // Measured against the old clock, this would be -50 s after a stronger vibration, which a plain
  // "less than the window" test would drop.
  VibrationManager::Vibrate(Type::SMALL);
  EXPECT_EQ(log.Count(LogLevel::Debug, "Vibrate SMALL"), 1u);
  // The same binding with its clock going back (a restarted scene) plays too.
  newScene = 0.05;
  VibrationManager::Vibrate(Type::BIG);
  newScene = 0.0;
  log.Clear();
  // The clock has gone from 0.05 back to 0, and SMALL is weaker than the BIG just requested, so it
  // plays only if a negative elapsed time does not count as inside the window.
  VibrationManager::Vibrate(Type::SMALL);
  EXPECT_EQ(log.Count(LogLevel::Debug, "Vibrate SMALL"), 1u);
}

TEST_F(VibrationTest, DisabledLogsOnlyThatAndLeavesTheThrottleAlone) {
  VibrationManager::Enabled = false;
  now = 5.0;
  VibrationManager::Vibrate(Type::BIG);
  EXPECT_EQ(log.Count(LogLevel::Debug, "Vibration disabled"), 1u);
  EXPECT_EQ(log.Entries().size(), 1u);
  EXPECT_TRUE(device->Calls().empty()) << "the bridge is not even touched";

  VibrationManager::Enabled = true;
  // The clock still reads 5.0, the time of the refused BIG. Had that one been recorded, this
  // weaker one would be dropped.
  VibrationManager::Vibrate(Type::SMALL);
  EXPECT_EQ(device->Vibrations().size(), 1u) << "the first accepted vibration of the run still plays";
  VibrationManager::LogEnabled = false;
  log.Clear();
  now = 5.01;
  VibrationManager::Vibrate(Type::SMALL);
  // Of these two, SMALL comes 0.01 s after an equal one and is dropped, while MEDIUM is stronger
  // and plays. That makes two vibrations in all, and neither outcome is logged.
  VibrationManager::Vibrate(Type::MEDIUM);
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_EQ(device->Vibrations().size(), 2u);
}

TEST_F(VibrationTest, OnApi25ASmallVibrationIsAPlain25msCallWithoutAmplitude) {
  device->SetApiLevel(25);
  VibrationManager::Vibrate(Type::SMALL);
  // The whole log is compared, so order counts: the activity leads to the vibrator service, then
  // the API level is read and its class released, and the vibration comes last.
  const std::vector<std::string> expected{
      "FindClass com.tilerush.engine.PlayerActivity",
      "GetStatic com.tilerush.engine.PlayerActivity.currentActivity",
      "Call com.tilerush.engine.PlayerActivity.getSystemService(String \"vibrator\")",
      "FindClass android.os.Build$VERSION",
      "GetStatic android.os.Build$VERSION.SDK_INT",
      "Release android.os.Build$VERSION",
      "Call android.os.Vibrator.vibrate(long 25)"};
  EXPECT_EQ(device->CallLog(), expected);
  ASSERT_EQ(device->Vibrations().size(), 1u);
  EXPECT_TRUE(device->Vibrations()[0].amplitudes.empty());
}

TEST_F(VibrationTest, OnApi26ABigVibrationIsAOneShotEffectOf300msAtAmplitudeMinusOne) {
  device->SetApiLevel(26);
  VibrationManager::Vibrate(Type::BIG);
  const std::vector<std::string> calls = VibratorCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], "CallStatic android.os.VibrationEffect.createOneShot(long 300, int -1)");
  // Tests for a prefix only, because the text after '#' identifies one particular effect object.
  EXPECT_EQ(calls[1].rfind("Call android.os.Vibrator.vibrate(android.os.VibrationEffect#", 0), 0u)
      << calls[1];
  ASSERT_EQ(device->Vibrations().size(), 1u);
  EXPECT_TRUE(device->Vibrations()[0].viaEffect);
  EXPECT_EQ(device->Vibrations()[0].timings, std::vector<int64_t>{300});
  EXPECT_EQ(device->Vibrations()[0].amplitudes, std::vector<int32_t>{-1});
}

TEST_F(VibrationTest, TheBridgeIsSetUpOnceAndTheApiLevelAskedOnce) {
  VibrationManager::Vibrate(Type::SMALL);
  // The first vibration has done the set-up; clearing here leaves just the calls of the second one
  // to be counted.
  device->ClearRecords();
  now = 1.0;
  VibrationManager::Vibrate(Type::MEDIUM);
  const std::vector<std::string> calls = device->CallLog();
  ASSERT_EQ(calls.size(), 3u) << "no class lookup, no SDK_INT: only the effect, the vibrate and the release";
  // No API level is set in this test, so this effect call also relies on the desktop device
  // reporting 26 or higher by default.
  EXPECT_EQ(calls[0], "CallStatic android.os.VibrationEffect.createOneShot(long 100, int 128)");
  EXPECT_EQ(calls[2], "Release android.os.VibrationEffect") << "each effect is let go after use";
}

TEST_F(VibrationTest, AnAndroidErrorReachesTheCallerAndTheBridgeRetriesLater) {
  device->SetApiLevel(26);
  EXPECT_THROW(VibrationManager::Vibrate(static_cast<Type>(7)), AndroidJavaException)
      << "an unknown type has length 0, which the vibration effect refuses";
  EXPECT_FALSE(log.Contains(LogLevel::Debug, "Vibrate 7"));

  // A device without the player class: the set-up fails, and is tried again next time.
  class NoActivity : public DesktopAndroid {
   public:
    // Fails for the player class alone and passes other lookups on, so the set-up breaks at its
    // first step.
    engine::android::JavaHandle FindClass(std::string_view name) override {
      if (name == engine::android::kPlayerClassName)
        throw AndroidJavaException("java.lang.ClassNotFoundException");
      return DesktopAndroid::FindClass(name);
    }
  };
  // Without this reset the bridge set up by the vibration above would be reused, and the failing
  // lookup would not be reached.
  AndroidVibrationManager::Reset();
  engine::android::SetBackend(std::make_shared<NoActivity>());
  EXPECT_THROW(AndroidVibrationManager::CreateOneShot(10), AndroidJavaException);
  engine::android::SetBackend(device);
  device->ClearRecords();
  // There is deliberately no reset after the good device returns: the failed attempt must not have
  // been remembered as a finished set-up.
  AndroidVibrationManager::CreateOneShot(10);
  EXPECT_EQ(device->CallLog().front(), "FindClass com.tilerush.engine.PlayerActivity");
}

TEST_F(VibrationTest, TheRestOfTheBridgeFollowsTheApiLevel) {
  struct Case {
    int api;
    std::vector<std::string> calls;
    bool amplitudeControl;
  };
  // Below 26 the amplitudes {0, 200} are left out of the call, and amplitude control is answered
  // as false without asking the device. From 26 on, a one-shot without an amplitude first reads
  // the default, -1. The last int of a waveform is the repeat index: -1 plays once, 0 loops from
  // the start.
  const Case cases[] = {
      {25,
       {"Call android.os.Vibrator.vibrate(long 40)",
        "Call android.os.Vibrator.vibrate(long[] {0, 30, 20, 30}, int -1)",
        "Call android.os.Vibrator.vibrate(long[] {0, 30}, int 0)", "Call android.os.Vibrator.hasVibrator()",
        "Call android.os.Vibrator.cancel()"},
       false},
      {26,
       {"GetStatic android.os.VibrationEffect.DEFAULT_AMPLITUDE",
        "CallStatic android.os.VibrationEffect.createOneShot(long 40, int -1)",
        "CallStatic android.os.VibrationEffect.createWaveform(long[] {0, 30, 20, 30}, int -1)",
        "CallStatic android.os.VibrationEffect.createWaveform(long[] {0, 30}, int[] {0, 200}, int 0)",
        "Call android.os.Vibrator.hasVibrator()", "Call android.os.Vibrator.hasAmplitudeControl()",
        "Call android.os.Vibrator.cancel()"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.api);
    // The API level is cached, so without a reset the second case would still run with level 25.
    AndroidVibrationManager::Reset();
    device->SetApiLevel(c.api);
    device->ClearRecords();
    AndroidVibrationManager::CreateOneShot(40);
    AndroidVibrationManager::CreateWaveform({0, 30, 20, 30}, -1);
    AndroidVibrationManager::CreateWaveform({0, 30}, {0, 200}, 0);
    EXPECT_TRUE(AndroidVibrationManager::HasVibrator());
    EXPECT_EQ(AndroidVibrationManager::HasAmplituideControl(), c.amplitudeControl);
    // Asked a second time on purpose: each query appears at most once in the expected calls, so a
    // repeated call to the device would fail the comparison below.
    EXPECT_TRUE(AndroidVibrationManager::HasVibrator());
    EXPECT_EQ(AndroidVibrationManager::HasAmplituideControl(), c.amplitudeControl) << "cached";
    AndroidVibrationManager::Cancel();
    std::vector<std::string> calls;
    for (const auto& line : VibratorCalls())
      if (line.rfind("Call android.os.Vibrator.vibrate(android", 0) != 0) calls.push_back(line);
    EXPECT_EQ(calls, c.calls);
  }
  EXPECT_TRUE(AndroidVibrationManager::IsSupport());
  EXPECT_FALSE(IosTapticManager::IsSupport());
}

}  // namespace
}  // namespace toolkit
