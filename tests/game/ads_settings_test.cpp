#include "content/ads_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "saved_data_test_support.h"

namespace tilerush {
namespace {

class AdsSettingsTest : public testing::DataFolderTest {
 protected:
  content::AdsSettings Load(const char* text, content::Report& report) {
    std::filesystem::create_directories(PathOf("ads"));
    if (text != nullptr) WriteFile(content::kAdsFile, text);
    return content::LoadAdsSettings(PathOf(""), report);
  }
};

TEST_F(AdsSettingsTest, MembersOverrideTheDefaultsAndAMissingFileMeansNoFakeAds) {
  content::Report report;
  const content::AdsSettings none = Load(nullptr, report);
  EXPECT_FALSE(none.fakeAds);
  const content::AdsSettings s = Load(R"({"fakeAds": true, "rewarded": {"duration": 2}})", report);
  EXPECT_TRUE(report.Ok());
  EXPECT_TRUE(s.fakeAds);
  EXPECT_FLOAT_EQ(s.rewarded.duration, 2.0f);
  EXPECT_FALSE(s.rewarded.canSkip) << "kept from the defaults";
  EXPECT_FLOAT_EQ(s.interstitial.duration, 3.0f);
}

TEST_F(AdsSettingsTest, ABadFileIsAFaultAtItsPlaceAndLeavesFakeAdsOff) {
  struct Case {
    const char* text;
    const char* pointer;
  };
  for (const Case& c : {Case{R"({"fakeAds": "yes"})", "/fakeAds"},
                        Case{R"({"fakeAds": true, "rewarded": {"duration": -1}})", "/rewarded/duration"},
                        Case{R"({"fakeAds": true, "interstitial": {"skip": true}})", "/interstitial/skip"},
                        Case{R"({"fakeAds": true,)", ""}}) {
    SCOPED_TRACE(c.text);
    content::Report report;
    EXPECT_FALSE(Load(c.text, report).fakeAds);
    ASSERT_EQ(report.FaultCount(), 1u);
    EXPECT_EQ(report.Entries()[0].file, content::kAdsFile);
    EXPECT_EQ(report.Entries()[0].pointer, c.pointer);
  }
}

}  // namespace
}  // namespace tilerush
