// Player preferences: values survive a reload, types are strict, damaged files
// are reported and kept aside, failed writes lose nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/log/log.h"
#include "storage_test_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Drives the static PlayerPrefs store against a real preferences file and checks both the values
// it returns and the JSON on disk. SetUp points the data folder at the test's own folder and then
// reloads, because the store's memory outlives a single test. Tests write through the setters or
// by hand, call Reload to drop the memory, and read again, so that what they see comes from the
// file. Captured log entries show which operations reported an error.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Storage::SetDataFolder(temp.Path());
    PlayerPrefs::Reload();
  }
  fs::path File() const { return temp.Path() / PlayerPrefs::kFileName; }
  void WriteFile(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
  // Reads the disk without going through PlayerPrefs, so it shows what was really written and not
  // what the store remembers. A missing or malformed file throws and fails the test.
  nlohmann::json FileJson() const { return nlohmann::json::parse(Storage::ReadText(File()).Value()); }
  // Matches by prefix only, because the timestamp and a possible counter after it are not known in
  // advance.
  std::vector<fs::path> KeptAside() const {
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(temp.Path())) {
      if (e.path().filename().string().starts_with("prefs.json.corrupt-")) kept.push_back(e.path());
    }
    return kept;
  }

  // Destroyed in reverse order: the log capture first, then the folder, and the environment last,
  // which also reloads the store once the folder is gone.
  testing::StorageEnvironment environment;
  testing::TempFolder temp;
  LogCapture log;
};

TEST_F(PlayerPrefsTest, ValuesAreWrittenAtOnceAndSurviveReload) {
  PlayerPrefs::SetString("Varn_GorselAdapter_Current_Cohort", "B");
  PlayerPrefs::SetInt("level", -42);
  PlayerPrefs::SetFloat("volume", 0.1f);
  PlayerPrefs::SetString("unicode", "d\xC3\xA9j\xC3\xA0 \"quoted\"");
  EXPECT_EQ(FileJson()["level"], -42);  // on disk without Save

  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetString("Varn_GorselAdapter_Current_Cohort"), "B");
  EXPECT_EQ(PlayerPrefs::GetInt("level"), -42);
  // Compared exactly: the decimal text in the file must carry enough digits to give back the same
  // float.
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
  EXPECT_EQ(PlayerPrefs::GetString("unicode"), "d\xC3\xA9j\xC3\xA0 \"quoted\"");
  EXPECT_TRUE(PlayerPrefs::HasKey("level"));
  EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
  EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);

  // A deletion is written at once too; otherwise the reload would bring the key back.
  PlayerPrefs::DeleteKey("level");
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("level"));
  EXPECT_TRUE(PlayerPrefs::HasKey("volume"));
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
  // DeleteAll leaves a file with an empty object in it and does not remove the file.
  EXPECT_EQ(FileJson(), nlohmann::json::object());
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(PlayerPrefsTest, WrongTypeOrOutOfRangeGivesTheDefault) {
  PlayerPrefs::SetInt("int", 3);
  PlayerPrefs::SetFloat("float", 3.0f);  // still a float after a round trip through "3.0"
  PlayerPrefs::SetString("text", "3");
  PlayerPrefs::Reload();
  // Numbers are not converted between the two types: the integer 3 is no float, and 3.0 is no
  // integer.
  EXPECT_EQ(PlayerPrefs::GetFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(PlayerPrefs::GetString("int", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetInt("float", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("float"), 3.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("text", -1), -1);

  // A type change replaces the value.
  PlayerPrefs::SetString("int", "now text");
  EXPECT_EQ(PlayerPrefs::GetInt("int", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("int"), "now text");

  // Hand-edited values that do not fit the types read as the default.
  WriteFile(R"({"big":4294967296,"neg":-2147483649,"huge":1e300,"list":[1],"max":2147483647})");
  PlayerPrefs::Reload();
  // 4294967296 is 2 to the 32nd and would be cut to 0 in 32 bits, -2147483649 lies one below the
  // smallest int, and 1e300 is far beyond the largest float. The value under "max" is the largest
  // int and must still be read.
  EXPECT_EQ(PlayerPrefs::GetInt("big", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetInt("neg", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("huge", -1.0f), -1.0f);
  EXPECT_EQ(PlayerPrefs::GetString("list", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetInt("max"), 2147483647);
  // The key exists although no getter can return its list; HasKey looks at presence, not at type.
  EXPECT_TRUE(PlayerPrefs::HasKey("list"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(PlayerPrefsTest, UnstorableValuesAreRefusedWithAnError) {
  // JSON has no notation for NaN or infinity, and its text must be valid UTF-8, keys included:
  // "\xc3" starts a two-byte character that never ends. Each of the four calls must log one error
  // and store nothing.
  PlayerPrefs::SetFloat("nan", std::nanf(""));
  PlayerPrefs::SetFloat("inf", INFINITY);
  PlayerPrefs::SetString("bad", "\xff\xfe");
  PlayerPrefs::SetString("\xc3", "x");
  EXPECT_EQ(log.Count(LogLevel::Error), 4u);
  EXPECT_FALSE(PlayerPrefs::HasKey("nan"));
  EXPECT_FALSE(PlayerPrefs::HasKey("bad"));
  EXPECT_THAT(log.Entries()[0].message, HasSubstr("\"nan\""));
  PlayerPrefs::SetInt("fine", 1);  // the store still works and writes
  // Comparing the whole object shows that none of the refused entries slipped into the file with
  // this later write.
  EXPECT_EQ(FileJson(), nlohmann::json({{"fine", 1}}));
}

TEST_F(PlayerPrefsTest, DamagedFileIsReportedKeptAsideAndStoreStartsEmpty) {
  // The NUL case passes its length because a plain literal would end at the NUL. The JSON before
  // it takes bytes 0 to 6, which puts the NUL at offset 7, as the expected reason says.
  struct Case {
    const char* name;
    std::optional<std::string> content;  // none: a folder stands where the file should be
    const char* reason;
  } cases[] = {
      {"not json", "{\"a\":1", "not valid JSON"},
      {"truncated", "{\"a\":1,\"Varn_GorselAdapter_Current_Cohort\":\"Con", "not valid JSON"},
      {"empty", "", "not valid JSON"},
      {"array", "[1,2]", "expected a JSON object, found array"},
      {"string", "\"text\"", "expected a JSON object, found string"},
      {"invalid utf-8", "{\"a\":\"\xff\"}", "not valid JSON"},
      {"key twice", "{\"a\":1,\"b\":{},\"a\":2}", "key \"a\" is given twice"},
      {"huge", "{\"a\":\"" + std::string(2 << 20, 'x') + "\"}", "bytes, more than the"},
      // 200 KB, under the size cap: accepted, it would overflow the stack on the next write.
      {"nested too deep", "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
       "nested deeper than 64 levels"},
      {"padded after a NUL", std::string("{\"a\":1}\0garbage", 16), "a NUL byte at offset 7"},
      {"unreadable", std::nullopt, "is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Exactly one kept file is expected per case, so earlier ones must go. remove_all also copes
    // with a kept folder.
    for (const fs::path& p : KeptAside()) fs::remove_all(p);
    fs::remove(File());  // the previous case's fresh file
    log.Clear();
    if (c.content) {
      WriteFile(*c.content);
    } else {
      fs::create_directory(File());
    }
    PlayerPrefs::Reload();

    // Several cases contain a readable "a" before the damage; nothing may be salvaged from such a
    // file.
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    const std::string& message = log.Entries()[0].message;
    EXPECT_THAT(message, HasSubstr(File().string()));
    EXPECT_THAT(message, HasSubstr(c.reason));
    const auto kept = KeptAside();
    ASSERT_EQ(kept.size(), 1u);
    // The message names both the original path and the kept copy, so the player's data can be
    // found again.
    EXPECT_THAT(message, HasSubstr(kept[0].string()));
    if (c.content) {
      EXPECT_EQ(Storage::ReadText(kept[0]).Value(), *c.content);
    }

    PlayerPrefs::SetInt("a", 1);  // a fresh file replaces the damaged one
    EXPECT_EQ(FileJson(), nlohmann::json({{"a", 1}}));
  }
}

TEST_F(PlayerPrefsTest, AReadOnlyFolderStillGivesItsValues) {
  if (testing::PermissionsIgnored()) GTEST_SKIP() << "permissions do not stop this user";
  WriteFile(R"({"Varn_GorselAdapter_Current_Cohort":"B"})");
  // The file can still be read, but no new file can be created beside it.
  fs::permissions(temp.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  // SetUp reloaded before this file existed, so the value is found only because the store reads
  // the file on first use and not inside Reload.
  EXPECT_EQ(PlayerPrefs::GetString("Varn_GorselAdapter_Current_Cohort"), "B");
  PlayerPrefs::SetInt("pending", 1);  // cannot be written yet
  fs::permissions(temp.Path(), fs::perms::owner_all);
  // Writes the values loaded from the file together with the pending one, so the failed write cost
  // neither.
  PlayerPrefs::Save();
  EXPECT_EQ(FileJson(), nlohmann::json({{"Varn_GorselAdapter_Current_Cohort", "B"}, {"pending", 1}}));
}

TEST_F(PlayerPrefsTest, FailedWriteKeepsValueInMemoryAndNextWriteRetries) {
  PlayerPrefs::SetInt("kept", 1);
  // The data folder becomes unusable: a file where the folder was.
  const fs::path moved = temp.Path().string() + "-moved";
  // The preferences file moves along untouched, while the configured path now leads to a regular
  // file, so the write below must fail.
  fs::rename(temp.Path(), moved);
  std::ofstream(temp.Path()) << "not a folder";

  PlayerPrefs::SetInt("pending", 2);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_THAT(log.Entries()[0].message, HasSubstr("cannot save player preferences"));
  EXPECT_EQ(PlayerPrefs::GetInt("pending"), 2);
  // The value is still unsaved, so Save tries again and logs a second error.
  PlayerPrefs::Save();  // still failing: reported again, nothing lost
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);

  fs::remove(temp.Path());
  fs::rename(moved, temp.Path());
  PlayerPrefs::Save();
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  // Drops the memory, so the two values below can only come from the file written by the last
  // Save.
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("pending"), 2);
}

}  // namespace
}  // namespace engine
