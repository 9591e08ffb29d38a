// The build's version record: text forms, and reading the file the build writes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "build_info.h"
#include "platform/log/log.h"
#include "platform/storage_test_folder.h"
#include "toolkit/data/json_read.h"
#include "toolkit/data/version_data.h"

namespace toolkit {
namespace {

using ::testing::HasSubstr;

TEST(VersionDataTest, TextForms) {
  VersionData v;
  v.VersionMajor = 1;
  v.VersionMinor = 4;
  v.VersionBuild = 27;
  v.CloudBuildNumber = 312;
  v.Branch = "main";
  v.CommitId = "ab12";
  EXPECT_EQ(v.GetVersionName(), "1.4");
  EXPECT_EQ(v.GetVersionLongName(), "1.4.27");
  EXPECT_EQ(v.GetSourceVersion(), "main-ab12");
  EXPECT_EQ(v.GetFullDebugVersion(), "1.4.27-312-main-ab12");
  // The code is major * 1,000,000 + minor * 1,000 + build, so 1.4.27 gives 1,000,000 + 4,000 + 27
  // = 1004027. The cloud build number, branch and commit do not enter it.
  EXPECT_EQ(v.GetVersionCode(), 1004027);

  // A record nobody filled in stands at 0.1.1, cloud build 0, branch "local" and commit "unknown".
  // The parser leaves the same values in place for absent members, so changing an initial value
  // changes both cases.
  const VersionData unwritten;
  EXPECT_EQ(unwritten.GetVersionName(), "0.1");
  EXPECT_EQ(unwritten.GetVersionLongName(), "0.1.1");
  EXPECT_EQ(unwritten.GetFullDebugVersion(), "0.1.1-0-local-unknown");
  EXPECT_EQ(unwritten.GetVersionCode(), 1001);
}

TEST(VersionDataTest, VersionCodeWrapsLikeA32BitField) {
  VersionData v;
  v.VersionMajor = 3000;  // 3 000 000 000 does not fit
  v.VersionMinor = 0;
  v.VersionBuild = 0;
  // 3,000,000,000 lies above the int32 maximum of 2,147,483,647 and comes out as 3,000,000,000 -
  // 4,294,967,296 = -1,294,967,296.
  EXPECT_EQ(v.GetVersionCode(), static_cast<int32_t>(3000000000u));
}

TEST(VersionDataTest, ReadsTheBuildsFormatAndKeepsInitialValuesForMissingMembers) {
  const VersionData v = VersionUtils::ParseVersionData(
      R"({"major":1,"minor":4,"patch":27,"cloudBuildNumber":312,"branch":"main","commit":"ab12"})");
  EXPECT_EQ(v.GetFullDebugVersion(), "1.4.27-312-main-ab12");
  EXPECT_EQ(VersionUtils::ParseVersionData(R"({"major":2})").GetFullDebugVersion(), "2.1.1-0-local-unknown");
  EXPECT_THROW(VersionUtils::ParseVersionData(R"({"major":"2"})"), JsonError);
  // The quote after a ends the string early, so this is a syntax fault, while the line above is a
  // type fault. Both must arrive as JsonError.
  EXPECT_THROW(VersionUtils::ParseVersionData(R"({"branch":"a"b"})"), JsonError);
}

class VersionFileTest : public ::testing::Test {
 protected:
  // The path is set through a static function and outlives the fixture. Without this reset a later
  // test would look for a file in a folder that is gone, instead of using the record in the
  // binary.
  ~VersionFileTest() override { VersionUtils::SetVersionFilePath({}); }
  engine::testing::TempFolder folder;
  engine::LogCapture log;
};

// A moved or installed binary knows its version: the record is in it, no file is read.
TEST_F(VersionFileTest, TheBuildsRecordIsInTheBinary) {
  EXPECT_TRUE(VersionUtils::VersionFilePath().empty()) << VersionUtils::VersionFilePath();
  const std::optional<VersionData> v = VersionUtils::GetVersionData();
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(v->GetVersionLongName(), TILERUSH_VERSION_STRING);  // the project's own numbers
  EXPECT_FALSE(v->Branch.empty());
  EXPECT_FALSE(v->CommitId.empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(VersionFileTest, AnOverriddenFileIsReadAnewEachTime) {
  const auto path = folder.Path() / "Version.json";
  VersionUtils::SetVersionFilePath(path);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the next line reads it. Opening it again below truncates the old text.
  std::ofstream(path) << R"({"major":3,"minor":2,"patch":1})";
  EXPECT_EQ(VersionUtils::GetVersionData()->GetVersionLongName(), "3.2.1");
  std::ofstream(path) << R"({"major":3,"minor":3,"patch":0})";
  EXPECT_EQ(VersionUtils::GetVersionData()->GetVersionLongName(), "3.3.0");
}

TEST_F(VersionFileTest, AMissingOrBadFileGivesNoneAndAnError) {
  VersionUtils::SetVersionFilePath(folder.Path() / "none.json");
  EXPECT_FALSE(VersionUtils::GetVersionData().has_value());
  // The text is valid JSON, but major holds an array, so the fault comes from reading the member
  // and not from parsing.
  std::ofstream(folder.Path() / "bad.json") << R"({"major":[1]})";
  VersionUtils::SetVersionFilePath(folder.Path() / "bad.json");
  EXPECT_FALSE(VersionUtils::GetVersionData().has_value());
  // One error for the absent file and one for the bad one. The assertion stops the test here on a
  // mismatch, so back() below is not called on an empty list.
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 2u);
  EXPECT_THAT(log.Entries().back().message,
              HasSubstr("bad.json\": /major: expected an integer, found array"));
}

TEST_F(VersionFileTest, SavingIsForTheBuildOnly) {
  VersionUtils::SaveVersionData(VersionData{});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "SaveVersionData should be called only in editor (nothing done outside editor)"));
}

}  // namespace
}  // namespace toolkit
