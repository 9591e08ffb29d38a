// The save file: its exact text, reading it back, damaged files kept aside and
// replaced, failed writes that lose nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/saved_data_controller.h"
#include "platform/log/log.h"
#include "saved_data_test_support.h"
#include "toolkit/inventory/persistent_data_files.h"

namespace tilerush {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr const char* kFile = "saved_data.json";
// The exact text of a new record, compared byte for byte, so member order, spacing and the
// defaults (vibration on, audio off) are all part of what the tests hold fixed.
constexpr const char* kFresh =
    R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":true,"audioEnabled":false})";
// `keys` and `values` are parallel lists: entry i of one belongs to entry i of the other. Here
// type 11 is the level index with 1 and type 0 the currency with 0, in the order in which they
// were first added.
constexpr const char* kFirstLevelWon =
    R"({"inventory":{"keys":[{"type":11,"id":""},{"type":0,"id":""}],"values":[1,0]},"vibrationEnabled":true,"audioEnabled":false})";

class SavedDataTest : public testing::DataFolderTest {
 protected:
  // Each call adds a new object with its own controller to the fixture's scene, which stands for a
  // new start of the game reading whatever the file holds by then. The scene owns the component,
  // so references to its data outlive the call.
  SavedDataController& NewController() {
    return scene.CreateGameObject("SavedData").AddComponent<SavedDataController>();
  }
  engine::LogCapture log;
};

TEST_F(SavedDataTest, FirstLaunchLogsTheFileAndWritesAFreshRecord) {
  SavedDataController& store = NewController();
  const SavedData& data = store.SavedData();
  EXPECT_TRUE(data.vibrationEnabled);
  EXPECT_FALSE(data.audioEnabled);
  EXPECT_EQ(data.inventory.Count(), 0u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Loading " + PathOf(kFile).string()));
  // No SaveData() has been called: the first load of a missing file writes the fresh record by
  // itself.
  EXPECT_EQ(ReadFile(kFile), kFresh);
  EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Exception), 0u);
}

TEST_F(SavedDataTest, FirstLevelWonAndNoCoinsGiveTheDocumentedText) {
  SavedDataController& store = NewController();
  store.SavedData().inventory.AddReward(SavedDataTUType::LEVEL_IDX, 1);
  store.SaveData();
  // Adding a reward of 0 still creates the entry, which is why the expected text lists type 0 with
  // the value 0 instead of leaving it out.
  store.SavedData().inventory.AddReward(SavedDataTUType::CURRENCY, 0);
  store.SaveData();
  EXPECT_EQ(ReadFile(kFile), kFirstLevelWon);
  store.SaveData();
  EXPECT_EQ(ReadFile(kFile), kFirstLevelWon);  // two saves in a row write the same text
}

TEST_F(SavedDataTest, ALaterRunReadsTheRecordBackWithoutRewritingIt) {
  WriteFile(kFile, kFirstLevelWon);
  // The time is taken before the controller exists, so the later comparison catches even a rewrite
  // with identical text, which comparing contents would miss.
  const auto before = fs::last_write_time(PathOf(kFile));
  SavedDataController& store = NewController();
  const SavedDataInventory& inventory = store.SavedData().inventory;
  EXPECT_EQ(inventory.GetCount(SavedDataTUType::LEVEL_IDX), 1);
  EXPECT_EQ(inventory.GetCount(SavedDataTUType::CURRENCY), 0);
  // A key built from a category and an id finds the same entry as the LEVEL_IDX constant, so
  // lookup goes by the key's value.
  EXPECT_EQ(inventory.GetCount(SavedDataTUType(SavedDataTUCategory::PLAYER_LEVEL, std::string())), 1);
  EXPECT_EQ(fs::last_write_time(PathOf(kFile)), before);
  store.SaveData();
  EXPECT_EQ(ReadFile(kFile), kFirstLevelWon);  // member and entry order survive the round trip
}

TEST_F(SavedDataTest, MissingMembersKeepTheValuesOfANewRecord) {
  struct Case {
    const char* text;
    int64_t coins;
    bool vibration;
    bool audio;
  };
  // Each text leaves something out or adds something unknown, and none counts as damage: `{}`
  // gives all defaults, an inventory without its lists is empty, and the member `extra` is
  // ignored.
  const Case cases[] = {
      {"{}", 0, true, false},
      {R"({"audioEnabled":true})", 0, true, true},
      {R"({"inventory":{"keys":[{"type":0,"id":""}],"values":[7]},"vibrationEnabled":false})", 7, false,
       false},
      {R"({"inventory":{}})", 0, true, false},
      {R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":true,"audioEnabled":false,"extra":[1]})", 0,
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteFile(kFile, c.text);
    SavedDataController& store = NewController();
    const SavedData& data = store.SavedData();
    EXPECT_EQ(data.inventory.GetCount(SavedDataTUType::CURRENCY), c.coins);
    EXPECT_EQ(data.vibrationEnabled, c.vibration);
    EXPECT_EQ(data.audioEnabled, c.audio);
    // A missing member must not send the file down the damage path, where a copy would be set
    // aside.
    EXPECT_TRUE(FilesStartingWith(std::string(kFile) + ".corrupt").empty());
  }
}

TEST_F(SavedDataTest, DamagedFilesAreKeptAsideAndReplacedByFreshData) {
  struct Case {
    const char* name;
    // A std::string rather than a C string, because two of the texts contain NUL bytes that would
    // otherwise cut them short.
    std::string text;
    const char* fault;  // part of the logged reason
  };
  // Most texts break the syntax or the expected shape, but two hold a valid record and are refused
  // for another reason. The huge one is 5 << 20 = 5242880 spaces before a plain `{}`, so only its
  // size is at fault; the padded one is a good record followed by a NUL and more bytes. The binary
  // text is given its length of 4 because it starts with a NUL.
  const Case cases[] = {
      {"empty", "", "not valid JSON"},
      {"truncated", R"({"inventory":{"keys":[{"type":11,"id":""}],"val)", "not valid JSON"},
      {"not JSON", "level=3", "not valid JSON"},
      {"binary", std::string("\x00\xff\x13{", 4), "not valid JSON"},
      {"wrong shape", "[1,2]", "expected an object, found array"},
      {"inventory not an object", R"({"inventory":[]})", "/inventory: expected an object"},
      {"setting of the wrong type", R"({"vibrationEnabled":"yes"})", "/vibrationEnabled: expected a boolean"},
      {"count not an integer", R"({"inventory":{"keys":[{"type":0,"id":""}],"values":["5"]}})",
       "/inventory/values/0: expected an integer"},
      {"lists of different lengths", R"({"inventory":{"keys":[{"type":0,"id":""}],"values":[]}})",
       "there are 1 keys and 0 values after deserialization"},
      {"inventory key twice",
       R"({"inventory":{"keys":[{"type":0,"id":""},{"type":0,"id":""}],"values":[1,2]}})",
       "/inventory/keys/1: An item with the same key has already been added."},
      {"member twice", R"({"audioEnabled":true,"audioEnabled":false})",
       "member \"audioEnabled\" is given twice"},
      {"huge", std::string(5 << 20, ' ') + "{}", "more than the"},
      {"count with a fraction", R"({"inventory":{"keys":[{"type":0,"id":""}],"values":[4.5]}})",
       "/inventory/values/0: expected an integer"},
      {"padded after a NUL", std::string(R"({"audioEnabled":true})") + '\0' + "garbage", "a NUL byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Copies set aside by the previous case are removed and the log is cleared, so the counts of
    // exactly one below belong to this case alone.
    for (const fs::path& old : FilesStartingWith(std::string(kFile) + ".corrupt")) fs::remove(old);
    log.Clear();
    WriteFile(kFile, c.text);

    SavedDataController& store = NewController();
    EXPECT_EQ(store.SavedData().inventory.Count(), 0u);
    EXPECT_EQ(ReadFile(kFile), kFresh);

    // Damage leaves two log entries with different jobs: an Exception that gives the save's path
    // and the reason, and an Error that names the copy set aside.
    ASSERT_EQ(log.Count(engine::LogLevel::Exception), 1u);
    std::string reason;
    for (const auto& e : log.Entries()) {
      if (e.level == engine::LogLevel::Exception) reason = e.message;
    }
    EXPECT_THAT(reason, HasSubstr(PathOf(kFile).string()));
    EXPECT_THAT(reason, HasSubstr(c.fault));

    const auto kept = FilesStartingWith(std::string(kFile) + ".corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0].filename().string()), c.text);  // nothing of the old file is lost
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    bool named = false;
    // The kept file's name is not fixed in advance, so its full path is taken from the folder
    // listing and looked for in the messages.
    for (const auto& e : log.Entries())
      named = named || e.message.find(kept[0].string()) != std::string::npos;
    EXPECT_TRUE(named) << "the error log names the kept file";
  }
}

// A save that lost a nested member or wrote a count as 5.0 still holds the player's
// progress: it is kept, the original is set aside and the log says what was repaired.
TEST_F(SavedDataTest, RepairableFilesKeepTheirProgressAndAreKeptAside) {
  // Both cases hold level 4 and 120 coins behind different damage, so one set of expectations
  // serves them both.
  const struct {
    const char* name;
    const char* text;
    const char* repair;
  } cases[] = {
      {"key without its id", R"({"inventory":{"keys":[{"type":11},{"type":0,"id":""}],"values":[4,120]}})",
       R"(/inventory/keys/0: member "id" is missing; its default is kept)"},
      {"count written as a float",
       R"({"inventory":{"keys":[{"type":11,"id":""},{"type":0,"id":""}],"values":[4.0,120]}})",
       "/inventory/values/0: integer written as 4.0; read as 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& old : FilesStartingWith(std::string(kFile) + ".corrupt")) fs::remove(old);
    log.Clear();
    WriteFile(kFile, c.text);

    const SavedData& data = NewController().SavedData();
    // In the first case the key without an id takes the default id and so becomes the LEVEL_IDX
    // key again; otherwise the level would not be found here.
    EXPECT_EQ(data.inventory.GetCount(SavedDataTUType::LEVEL_IDX), 4);
    EXPECT_EQ(data.inventory.GetCount(SavedDataTUType::CURRENCY), 120);
    // A repair is logged as one Error. It has to be the last entry, since the checks read the
    // repair text and the kept file's path from back().
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_THAT(log.Entries().back().message, HasSubstr(c.repair));

    const auto kept = FilesStartingWith(std::string(kFile) + ".corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0].filename().string()), c.text);
    EXPECT_THAT(log.Entries().back().message, HasSubstr(kept[0].string()));
    // Writing the repaired record also completes it: the missing id appears, 4.0 becomes 4, and
    // the two absent settings are written with their defaults.
    EXPECT_EQ(
        ReadFile(kFile),
        R"({"inventory":{"keys":[{"type":11,"id":""},{"type":0,"id":""}],"values":[4,120]},"vibrationEnabled":true,"audioEnabled":false})")
        << "the repaired record replaces the original";
  }
}

// Counts no play can reach (a level of -5, coins below zero, a level whose next one
// overflows, a number beyond 64 bits) are repaired on load like other damage: the
// original is kept aside, one error line lists the repairs, the rest is kept.
TEST_F(SavedDataTest, OutOfRangeCountsAreRepairedLikeOtherDamage) {
  const struct {
    const char* name;
    const char* values;
    // The values expected after loading. Out-of-range numbers move to the nearest bound, so -5
    // becomes 0 and the largest 64-bit level becomes kMaxSavedLevel, while 120 and 3 in the same
    // files stay as they are.
    int64_t level, coins;
    // One value can need two repairs. 18446744073709551615 does not fit a signed 64-bit integer
    // and is first read as 9223372036854775807; that is still above the limit for counts and is
    // lowered again to kMaxSavedCount. Both steps must be reported.
    std::vector<std::string> repairs;
  } cases[] = {
      {"negative",
       "[-5,-1000]",
       0,
       0,
       {"/inventory/values/0: level -5 is outside 0..1000000000; read as 0",
        "/inventory/values/1: count -1000 is outside 0..1000000000000000; read as 0"}},
      {"largest level",
       "[9223372036854775807,120]",
       kMaxSavedLevel,
       120,
       {"/inventory/values/0: level 9223372036854775807 is outside 0..1000000000; read as 1000000000"}},
      {"beyond 64 bits",
       "[3,18446744073709551615]",
       3,
       kMaxSavedCount,
       {"/inventory/values/1: integer 18446744073709551615 is out of range; read as 9223372036854775807",
        "/inventory/values/1: count 9223372036854775807 is outside 0..1000000000000000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& old : FilesStartingWith(std::string(kFile) + ".corrupt")) fs::remove(old);
    log.Clear();
    // The values are pasted in as raw text, so a number too large for int64_t reaches the parser
    // exactly as written.
    const std::string text =
        std::string(R"({"inventory":{"keys":[{"type":11,"id":""},{"type":0,"id":""}],"values":)") + c.values +
        "}}";
    WriteFile(kFile, text);

    const SavedData& data = NewController().SavedData();
    EXPECT_EQ(data.inventory.GetCount(SavedDataTUType::LEVEL_IDX), c.level);
    EXPECT_EQ(data.inventory.GetCount(SavedDataTUType::CURRENCY), c.coins);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    // However many repairs a file needs, they share the single Error entry counted above, so each
    // expected text is looked for in that same message.
    for (const std::string& repair : c.repairs) EXPECT_THAT(log.Entries().back().message, HasSubstr(repair));
    const auto kept = FilesStartingWith(std::string(kFile) + ".corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0].filename().string()), text);
  }
}

// A full disk while the repaired record is written must not cost the progress: the
// original stays at its name, so the next start repairs it again.
TEST_F(SavedDataTest, ARepairWhoseWriteFailsLeavesTheOriginalInPlace) {
  // Damage that can be repaired without losing a count: the first key lacks its id.
  constexpr const char* kRepairable =
      R"({"inventory":{"keys":[{"type":11},{"type":0,"id":""}],"values":[4,120]}})";
  const struct {
    const char* name;
    bool copyAsideFails;
  } cases[] = {{"the repaired record cannot be written", false}, {"nothing can be written", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& old : FilesStartingWith(std::string(kFile) + ".corrupt")) fs::remove(old);
    WriteFile(kFile, kRepairable);
    const fs::path save = PathOf(kFile);
    // The condition groups as (target == save || copyAsideFails), so the save itself can never be
    // written, and in the second case no other target can either. The lambda holds `save` and `c`
    // by reference, so the fault has to be cleared before this pass of the loop ends.
    engine::Storage::SetWriteFault(
        [&](const fs::path& target) { return target == save || c.copyAsideFails ? ENOSPC : 0; });
    {
      // A scene of its own plays the first run. It ends with this block, so the second start
      // shares no loaded data with it and has to read the file.
      engine::Scene run;
      const SavedData& data =
          run.CreateGameObject("SavedData").AddComponent<SavedDataController>().SavedData();
      EXPECT_EQ(data.inventory.GetCount(SavedDataTUType::LEVEL_IDX), 4)
          << "this run plays on with its progress";
    }
    // Cleared before the second start, which needs working writes to store the repaired record.
    engine::Storage::SetWriteFault({});
    EXPECT_EQ(ReadFile(kFile), kRepairable) << "the original is where the next start looks";
    // With only the save blocked, the copy aside succeeds and one is found; with every write
    // failing there is none, and the original at its own name is the sole copy.
    EXPECT_EQ(FilesStartingWith(std::string(kFile) + ".corrupt-").size(), c.copyAsideFails ? 0u : 1u);

    engine::Scene next;
    const SavedData& again =
        next.CreateGameObject("SavedData").AddComponent<SavedDataController>().SavedData();
    EXPECT_EQ(again.inventory.GetCount(SavedDataTUType::LEVEL_IDX), 4);
    EXPECT_EQ(again.inventory.GetCount(SavedDataTUType::CURRENCY), 120);
    EXPECT_THAT(ReadFile(kFile), HasSubstr(R"("values":[4,120])")) << "repaired once the disk has room";
  }
}

TEST_F(SavedDataTest, AnUnreadableSaveIsKeptAsideToo) {
  fs::create_directory(PathOf(kFile));  // something that is not a file holds the name
  SavedDataController& store = NewController();
  EXPECT_EQ(store.SavedData().inventory.Count(), 0u);
  // Reading text back from this name shows that the directory was moved out of the way, as a file
  // could not be written there otherwise.
  EXPECT_EQ(ReadFile(kFile), kFresh);
  EXPECT_EQ(FilesStartingWith(std::string(kFile) + ".corrupt-").size(), 1u);
  EXPECT_EQ(log.Count(engine::LogLevel::Exception), 1u);
}

TEST_F(SavedDataTest, FailedWritesAreLoggedEachTimeAndTheNextSaveCatchesUp) {
  // A data folder that cannot exist: its parent is a file.
  WriteFile("blocker", "x");
  // "blocker" is a file, so no folder can be created beneath it and each write fails, whatever the
  // user's permissions.
  engine::Storage::SetDataFolder(PathOf("blocker") / "data");

  SavedDataController& store = NewController();
  store.SavedData().inventory.AddReward(SavedDataTUType::LEVEL_IDX, 1);
  // Loading in this folder may log too; clearing leaves just the two explicit saves to be counted.
  log.Clear();
  store.SaveData();
  store.SavedData().inventory.AddReward(SavedDataTUType::CURRENCY, 0);
  store.SaveData();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  // A failed save does not roll back the record in memory, which is what lets a later save make up
  // for it.
  EXPECT_EQ(store.SavedData().inventory.GetCount(SavedDataTUType::LEVEL_IDX), 1);

  engine::Storage::SetDataFolder(folder.Path());  // the folder works again
  // One save stores both changes made while writing failed: the level of 1 and the currency entry
  // of 0.
  store.SaveData();
  EXPECT_EQ(ReadFile(kFile), kFirstLevelWon);
}

TEST_F(SavedDataTest, AReadOnlyFolderStillGivesItsProgressAndALaterSaveKeepsIt) {
  // A user such as root is not bound by permission bits, so the write would succeed and the test
  // would prove nothing.
  if (engine::testing::PermissionsIgnored()) GTEST_SKIP() << "permissions do not stop this user";
  WriteFile(kFile, kFirstLevelWon);
  // Read and execute let the file inside be found and opened, while without write no entry can be
  // created or renamed in the folder.
  fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);

  SavedDataController& store = NewController();
  EXPECT_EQ(store.SavedData().inventory.GetCount(SavedDataTUType::LEVEL_IDX), 1);
  store.SavedData().inventory.AddReward(SavedDataTUType::LEVEL_IDX, 1);
  log.Clear();
  store.SaveData();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_EQ(ReadFile(kFile), kFirstLevelWon);

  // The level rose from 1 to 2 in memory during the failed save, so the next one must write [2,0].
  fs::permissions(folder.Path(), fs::perms::owner_all);  // the folder works again
  store.SaveData();
  EXPECT_THAT(ReadFile(kFile), HasSubstr(R"("values":[2,0])"));
}

TEST_F(SavedDataTest, AThrowingListenerDoesNotStopTheSave) {
  SavedDataController& store = NewController();
  // The record is loaded before the listener is added, so that `heard` counts the explicit save
  // and nothing from loading.
  store.SavedData();
  int heard = 0;
  store.onStoredPlayerDataUpdated.Add([&] {
    ++heard;
    throw std::runtime_error("listener failed");
  });
  store.SavedData().audioEnabled = true;
  store.SaveData();
  // Notified once, and the exception went to the log instead of out of SaveData(); had it escaped,
  // the test would have failed on the call itself.
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "listener failed"));
  EXPECT_THAT(ReadFile(kFile), HasSubstr(R"("audioEnabled":true)"));
}

TEST_F(SavedDataTest, ResetWritesAFreshRecord) {
  SavedDataController& store = NewController();
  store.SavedData().inventory.AddReward(SavedDataTUType::CURRENCY, 300);
  store.SavedData().inventory.SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, 42);
  store.SavedData().audioEnabled = true;
  store.SaveData();
  int heard = 0;
  // Added after the save above, so the single call counted below comes from ResetData().
  store.onStoredPlayerDataUpdated.Add([&] { ++heard; });

  store.ResetData();
  EXPECT_EQ(heard, 1);
  // The reset reaches the file without a separate SaveData(), and the checks that follow show that
  // the record in memory is cleared as well.
  EXPECT_EQ(ReadFile(kFile), kFresh);
  EXPECT_EQ(store.SavedData().inventory.GetCount(SavedDataTUType::CURRENCY), 0);
  EXPECT_EQ(store.SavedData().inventory.GetCount(SavedDataTUType::BEST_SCORE_DEFAULT), 0);
  EXPECT_FALSE(store.SavedData().audioEnabled);
}

TEST_F(SavedDataTest, SaveNamesMustStayInsideTheDataFolder) {
  SavedDataController& store = NewController();
  // Set before the record is first asked for, so the load already works with this name, which
  // climbs one level out of the data folder.
  store.dataPath = "../escape.json";
  store.SavedData();
  // The place such a name would resolve to, next to the data folder, must stay empty, and the
  // refusal must be logged.
  EXPECT_FALSE(fs::exists(folder.Path().parent_path() / "escape.json"));
  EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(SavedDataTest, RemoveDataDeletesOnlyAnExistingFile) {
  WriteFile(kFile, kFresh);
  toolkit::PersitantDataUtils::RemoveData(kFile);
  EXPECT_FALSE(fs::exists(PathOf(kFile)));
  // The file is already gone by now: removing a missing save is not an error and logs none.
  toolkit::PersitantDataUtils::RemoveData(kFile);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace tilerush
