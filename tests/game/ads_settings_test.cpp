/*
 * Writes small ads files into a test data folder and checks that the loader reads the fakeAds
 * switch, and that it answers off with a single fault when the file is bad.
 */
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

TEST_F(AdsSettingsTest, TheSwitchIsReadAndAMissingFileMeansNoFakeAds) {
  content::Report report;
  // The null case has to come first: the calls after it leave a file in the folder.
  EXPECT_FALSE(Load(nullptr, report).fakeAds);
  EXPECT_TRUE(Load(R"({"fakeAds": true})", report).fakeAds);
  EXPECT_FALSE(Load(R"({})", report).fakeAds);
  EXPECT_TRUE(report.Ok());
}

TEST_F(AdsSettingsTest, ABadFileIsAFaultAtItsPlaceAndLeavesFakeAdsOff) {
  struct Case {
    const char* text;
    const char* pointer;
  };
  // A value of the wrong type, a member that is refused and text that ends too early. The last two
  // say true for fakeAds, yet the result must be off.
  for (const Case& c : {Case{R"({"fakeAds": "yes"})", "/fakeAds"},
                        Case{R"({"fakeAds": true, "rewarded": {"duration": 5}})", "/rewarded"},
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
