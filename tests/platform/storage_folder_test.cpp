// The data folder: where it is, creating it, refusing unusable ones; file names
// inside it; reading; keeping damaged files aside; the log file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <regex>

#include "platform/log/log.h"
#include "storage_test_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::StorageEnvironment;
using testing::TempFolder;

void WriteFile(const fs::path& path, const std::string& text) {
  // The stream is a temporary that closes at the end of this statement, so the text is in the file
  // before the caller goes on. Binary mode keeps the bytes as given.
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& path) {
  auto text = Storage::ReadText(path);
  // Value() throws on a failed result, so an error is returned as text in angle brackets and shows
  // up in the failed comparison.
  return text ? text.Value() : "<" + text.Error() + ">";
}

// GoogleTest builds a new fixture for every test, so each one gets its own folder. Members are
// destroyed in reverse order, the folder before the environment.
class StorageFolderTest : public ::testing::Test {
 protected:
  StorageEnvironment environment;
  TempFolder temp;
};

// One row of the lookup table. nullopt stands for a variable that is not set and "" for one set to
// nothing; the rows expect both to be passed over.
struct ResolutionCase {
  const char* name;
  bool explicitFolder;
  std::optional<std::string> dataDir, xdg, home;  // relative to the temp folder unless absolute
  std::string expected;                           // relative to the temp folder; empty = no folder
};

TEST_F(StorageFolderTest, ResolutionOrderIsExplicitThenVariableThenXdgThenHome) {
  const ResolutionCase cases[] = {
      {"explicit beats all", true, "env", "xdg", "home", "explicit"},
      {"variable beats xdg", false, "env", "xdg", "home", "env"},
      {"xdg beats home", false, std::nullopt, "xdg", "home", "xdg/tilerush"},
      {"empty variable is unset", false, "", "xdg", "home", "xdg/tilerush"},
      {"relative xdg is ignored", false, std::nullopt, "relative/xdg", "home", "home/.local/share/tilerush"},
      {"home alone", false, std::nullopt, std::nullopt, "home", "home/.local/share/tilerush"},
      {"nothing known", false, std::nullopt, std::nullopt, std::nullopt, ""},
  };
  // Turns "xdg" into a path below the temp folder, but passes unset, empty and "relative..."
  // values through unchanged, because those rows test exactly such values.
  auto absolute = [&](const std::optional<std::string>& v) -> std::optional<std::string> {
    if (!v || v->empty() || v->starts_with("relative")) return v;
    return (temp.Path() / *v).string();
  };
  for (const ResolutionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All four sources are set anew in every round, since settings from the row before would
    // otherwise still count. An empty path stands for no explicit folder.
    Storage::SetDataFolder(c.explicitFolder ? temp.Path() / "explicit" : fs::path());
    StorageEnvironment::Set(Storage::kDataDirVariable, absolute(c.dataDir));
    StorageEnvironment::Set("XDG_DATA_HOME", absolute(c.xdg));
    StorageEnvironment::Set("HOME", absolute(c.home));
    auto resolved = Storage::ResolveDataFolder();
    if (c.expected.empty()) {
      EXPECT_EQ(resolved.Status(), StorageStatus::Missing);
      // The error has to name the variable, so the user learns what to set.
      EXPECT_THAT(resolved.Error(), HasSubstr(Storage::kDataDirVariable));
    } else {
      ASSERT_TRUE(resolved) << resolved.Error();
      // An explicit folder or the variable is used as it is, while the XDG and home locations get
      // a subfolder: "xdg" becomes xdg/tilerush below the temp folder.
      EXPECT_EQ(resolved.Value(), temp.Path() / c.expected);
    }
  }
}

TEST_F(StorageFolderTest, FolderIsCreatedOnFirstUseAndRelativeExplicitFolderIsMadeAbsolute) {
  const fs::path nested = temp.Path() / "a" / "b" / "tilerush";
  Storage::SetDataFolder(nested);
  // Setting the folder only records it. The directories, missing parents included, appear when
  // DataFolder() is first asked for.
  EXPECT_FALSE(fs::exists(nested));
  auto folder = Storage::DataFolder();
  ASSERT_TRUE(folder) << folder.Error();
  EXPECT_TRUE(fs::is_directory(nested));

  // The working directory belongs to the whole process, so it is remembered here and put back
  // before the check.
  const fs::path before = fs::current_path();
  fs::current_path(temp.Path());
  Storage::SetDataFolder("rel");
  fs::current_path(before);  // a later change of directory must not move the folder
  EXPECT_EQ(Storage::ResolveDataFolder().Value(), temp.Path() / "rel");
}

TEST_F(StorageFolderTest, UnusableFolderIsAClearErrorNamingFolderAndReason) {
  // A regular file in the place of a folder makes both cases fail: once as the parent of the
  // wanted folder, once as the folder itself.
  WriteFile(temp.Path() / "file", "x");
  struct Case {
    fs::path folder;
    const char* reason;
  } cases[] = {
      {temp.Path() / "file" / "tilerush", "Not a directory"},  // cannot be created
      {temp.Path() / "file", "is not a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    StorageEnvironment::Set(Storage::kDataDirVariable, c.folder.string());
    auto folder = Storage::DataFolder();
    EXPECT_EQ(folder.Status(), StorageStatus::Unwritable);
    EXPECT_THAT(folder.Error(), HasSubstr(c.folder.string()));
    EXPECT_THAT(folder.Error(), HasSubstr(c.reason));
    // PathFor depends on a usable folder, so even a good name fails here, and reading the value of
    // a failed result throws instead of giving an empty path.
    auto path = Storage::PathFor("prefs.json");
    EXPECT_FALSE(path);
    EXPECT_THROW((void)path.Value(), std::logic_error);
  }
}

TEST_F(StorageFolderTest, ReadOnlyFolderIsRefused) {
  if (testing::PermissionsIgnored()) GTEST_SKIP() << "permission bits do not apply to root";
  const fs::path folder = temp.Path() / "locked";
  fs::create_directory(folder);
  // Without the write bit the folder still exists and can be listed and entered, so checking for
  // existence alone would accept it.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  Storage::SetDataFolder(folder);
  auto result = Storage::DataFolder();
  EXPECT_EQ(result.Status(), StorageStatus::Unwritable);
  EXPECT_THAT(result.Error(), HasSubstr("not writable"));
  // This call gets a full path and does not ask for the data folder first, so the write has to
  // report the failure itself.
  EXPECT_FALSE(Storage::WriteTextAtomic(folder / "x", "text"));
  fs::permissions(folder, fs::perms::owner_all);
}

TEST_F(StorageFolderTest, PathForAcceptsOnlyPlainNames) {
  Storage::SetDataFolder(temp.Path());
  for (std::string_view bad : {"", ".", "..", "../prefs.json", "a/b", "/etc/passwd", "a\\b"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Storage::PathFor(bad).Status(), StorageStatus::InvalidName);
  }
  // The explicit length of 3 keeps the zero byte in the name. Built from the literal alone, the
  // view would end after "a".
  EXPECT_EQ(Storage::PathFor(std::string_view("a\0b", 3)).Status(), StorageStatus::InvalidName);
  EXPECT_EQ(Storage::PathFor("prefs.json").Value(), temp.Path() / "prefs.json");
  // Two dots inside a longer name do not mean the parent folder, so a plain search for ".." would
  // refuse too much.
  EXPECT_EQ(Storage::PathFor("a..b").Value(), temp.Path() / "a..b");
}

TEST_F(StorageFolderTest, PathInsideKeepsDataFileNamesInsideTheirFolder) {
  // Some of these, such as "a//b" and "./a", would not leave the folder. They are refused all the
  // same, so only one spelling of each path is accepted.
  for (std::string_view bad :
       {"", ".", "..", "../x.wav", "a/../../x", "/etc/passwd", "a//b", "a/", "./a", "a\\b"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Storage::PathInside(temp.Path(), bad).Status(), StorageStatus::InvalidName);
    EXPECT_FALSE(Storage::InsideFolderFault(bad).empty());
  }
  EXPECT_EQ(Storage::PathInside(temp.Path(), std::string_view("a\0b", 3)).Status(),
            StorageStatus::InvalidName);
  // Unlike PathFor, this accepts subfolders, as long as each part is a plain name.
  EXPECT_EQ(Storage::PathInside(temp.Path(), "sections/fixed").Value(), temp.Path() / "sections" / "fixed");
  EXPECT_EQ(Storage::PathInside(temp.Path(), "a..b.png").Value(), temp.Path() / "a..b.png");
}

// Every file is read whole only when it is a regular file under its cap: a device
// that never ends (/dev/zero) or a file over the cap is refused before it fills memory.
TEST_F(StorageFolderTest, ReadStopsAtTheCapAndRefusesEndlessDevices) {
  const fs::path file = temp.Path() / "big.json";
  WriteFile(file, std::string(1000, 'x'));
  // The cap is inclusive: 1000 bytes pass with a cap of 1000 and are refused with 999.
  EXPECT_EQ(Storage::ReadText(file, 1000).Value().size(), 1000u);
  auto over = Storage::ReadText(file, 999);
  EXPECT_EQ(over.Status(), StorageStatus::Unreadable);
  EXPECT_THAT(over.Error(), HasSubstr("holds 1000 bytes, more than the 999"));
  auto zero = Storage::ReadText("/dev/zero");
  EXPECT_EQ(zero.Status(), StorageStatus::Unreadable);
  EXPECT_THAT(zero.Error(), HasSubstr("not a regular file"));
}

TEST_F(StorageFolderTest, ReadTellsMissingFromUnreadable) {
  const fs::path file = temp.Path() / "save.json";
  EXPECT_EQ(Storage::ReadText(file).Status(), StorageStatus::Missing);
  // A missing parent folder counts as a missing file, not as a read error.
  EXPECT_EQ(Storage::ReadText(temp.Path() / "nofolder" / "x").Status(), StorageStatus::Missing);

  auto folder = Storage::ReadText(temp.Path());
  EXPECT_EQ(folder.Status(), StorageStatus::Unreadable);
  EXPECT_THAT(folder.Error(), HasSubstr(temp.Path().string()));

  // Opening a FIFO for reading normally waits for a writer. None ever comes here, so a plain
  // blocking open would hang the test.
  ASSERT_EQ(::mkfifo((temp.Path() / "fifo").c_str(), 0600), 0);  // must not block
  EXPECT_EQ(Storage::ReadText(temp.Path() / "fifo").Status(), StorageStatus::Unreadable);

  // Five bytes with a zero in the middle and 0xFF at the end, which is not valid UTF-8: reading
  // must neither stop early nor alter anything.
  const std::string binary("a\0b\n\xff", 5);
  WriteFile(file, binary);
  EXPECT_EQ(ReadFile(file), binary);
  if (!testing::PermissionsIgnored()) {
    fs::permissions(file, fs::perms::none);
    auto locked = Storage::ReadText(file);
    EXPECT_EQ(locked.Status(), StorageStatus::Unreadable);
    EXPECT_THAT(locked.Error(), HasSubstr("Permission denied"));
  }
}

TEST_F(StorageFolderTest, KeepAsideRenamesWithTimestampAndNeverReplaces) {
  const fs::path file = temp.Path() / "save.json";
  WriteFile(file, "first");
  auto first = Storage::KeepAside(file);
  ASSERT_TRUE(first) << first.Error();
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(
      std::regex_match(first.Value().filename().string(), std::regex(R"(save\.json\.corrupt-\d{8}-\d{6})")));
  EXPECT_EQ(ReadFile(first.Value()), "first");

  // Take the names of this second and the next, so the counter must be used.
  const std::string stamp =
      first.Value().filename().string().substr(std::string("save.json.corrupt-").size());
  std::tm t{};
  // Reads the stamp back as local time. The -1 below lets mktime work out whether daylight saving
  // applies, so the hour does not shift.
  strptime(stamp.c_str(), "%Y%m%d-%H%M%S", &t);
  t.tm_isdst = -1;
  // Adding the second to the time value and not to the digits carries correctly, for example from
  // 235959 to 000000 of the next day.
  const std::time_t next = std::mktime(&t) + 1;
  char nextStamp[32];
  std::strftime(nextStamp, sizeof nextStamp, "%Y%m%d-%H%M%S", std::localtime(&next));
  WriteFile(temp.Path() / (std::string("save.json.corrupt-") + nextStamp), "other");

  // If the second call falls in the same second as the first, it meets the first kept file; if in
  // the next, it meets "other". Either way the plain name is taken and "-2" must be added.
  WriteFile(file, "second");
  auto second = Storage::KeepAside(file);
  ASSERT_TRUE(second) << second.Error();
  EXPECT_THAT(second.Value().filename().string(), ::testing::EndsWith("-2"));
  EXPECT_EQ(ReadFile(second.Value()), "second");
  EXPECT_EQ(ReadFile(first.Value()), "first");

  // The file was renamed away by the call before, so there is nothing left to keep.
  EXPECT_EQ(Storage::KeepAside(file).Status(), StorageStatus::Missing);
}

TEST_F(StorageFolderTest, LogFileIsOpenedInDataFolder) {
  Storage::SetDataFolder(temp.Path());
  auto path = Storage::OpenLogFile();
  ASSERT_TRUE(path) << path.Error();
  EXPECT_EQ(path.Value(), temp.Path() / Storage::kLogFileName);
  // The echo setting is shared by the whole process, so it is turned back on after the one
  // warning.
  Log::SetEchoToStderr(false);
  Log::Warning("into the file");
  Log::SetEchoToStderr(true);
  Log::OpenFile("");
  EXPECT_THAT(ReadFile(path.Value()), HasSubstr("[warning] into the file"));
}

/// Runs `body` in a child process and returns its exit status (-1 when it did not exit).
int InChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  // The child must leave through _exit. Returning would run the remaining tests a second time, and
  // a normal exit would flush output buffers copied from the parent.
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child ended by a signal has no exit code, so it gives -1, which cannot be confused with the
  // codes 0 to 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two copies of the game on one folder would rewrite each other's progress: the
// second one is told who holds the folder, and a holder that died holds nothing.
TEST_F(StorageFolderTest, ADataFolderIsHeldByOneLiveProcessAtATime) {
  const fs::path first = temp.Path() / "first";
  const fs::path second = temp.Path() / "second";
  Storage::SetDataFolder(first);
  ASSERT_TRUE(Storage::LockDataFolder());
  EXPECT_TRUE(Storage::LockDataFolder()) << "the same folder again";
  // Failed expectations in the child would not reach the parent's test result, so the body reports
  // through its exit code: 0 only if the status is InUse and the message names both process and
  // folder.
  EXPECT_EQ(InChild([&] {
              Storage::UnlockDataFolder();  // the child's copy of the parent's lock: a new copy has none
              auto other = Storage::LockDataFolder();
              const bool named =
                  other.Error().find("process " + std::to_string(::getppid())) != std::string::npos &&
                  other.Error().find(first.string()) != std::string::npos;
              return other.Status() == StorageStatus::InUse && named ? 0 : 1;
            }),
            0)
      << "a second process is refused with the holder's process id and the folder";

  // A holder killed outright (a crash) leaves its lock file, which blocks nothing.
  Storage::SetDataFolder(second);
  // Codes 1 and 2 would mean that the lock was refused or that the process outlived the signal.
  // Only -1 shows that it died while holding the lock.
  EXPECT_EQ(InChild([] {
              if (!Storage::LockDataFolder()) return 1;
              ::raise(SIGKILL);
              return 2;
            }),
            -1);
  EXPECT_TRUE(fs::exists(second / Storage::kLockFileName));
  EXPECT_TRUE(Storage::LockDataFolder()) << "a stale lock file does not block the next start";

  // Claiming the second folder let the first one go.
  Storage::SetDataFolder(first);
  // The parent is still running, so a child can lock the first folder only if the parent gave it
  // up on claiming the second. The child's lock ends with the child.
  EXPECT_EQ(InChild([] { return Storage::LockDataFolder() ? 0 : 1; }), 0);
  Storage::UnlockDataFolder();
}

}  // namespace
}  // namespace engine
