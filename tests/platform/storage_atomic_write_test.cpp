// Atomic replacement of files: a writer killed at any moment leaves the old or
// the new text, never a mix; failures leave the old file alone.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "storage_test_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::TempFolder;

/// A text of `size` bytes that differs from any other `seed` at every position,
/// so a torn or mixed file cannot equal either one.
std::string MakeText(size_t size, char seed) {
  std::string text(size, ' ');
  for (size_t i = 0; i < size; ++i)
    text[i] = static_cast<char>('a' + (i * 7 + static_cast<size_t>(seed)) % 26);
  return text;
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

[[noreturn]] void RewriteForever(const fs::path& file, const std::string& a, const std::string& b) {
  for (unsigned i = 0;; ++i) (void)Storage::WriteTextAtomic(file, i % 2 == 0 ? b : a);
}

TEST(StorageAtomicWriteTest, KilledWriterLeavesOldOrNewTextAndNoTemporaries) {
  TempFolder temp;
  const fs::path file = temp.Path() / "save.json";
  const std::string textA = MakeText(1 << 20, 1);
  const std::string textB = MakeText(3 << 20, 2);
  ASSERT_TRUE(Storage::WriteTextAtomic(file, textA));

  std::mt19937 rng(12345);
  // Kills land anywhere in the first few writes. A loaded machine writes slower: while
  // no child has finished a write yet, the window widens, so both texts are seen there too.
  int killWindowMicros = 25000;
  int sawA = 0, sawB = 0;
  const auto start = std::chrono::steady_clock::now();
  const auto done = [&](int rounds) {
    const auto spent = std::chrono::steady_clock::now() - start;
    if (rounds >= 200 || spent > std::chrono::seconds(30)) return true;
    return spent > std::chrono::seconds(2) && rounds >= 20 && sawA > 0 && sawB > 0;
  };
  int rounds = 0;
  for (; !done(rounds); ++rounds) {
    if (rounds > 0 && rounds % 20 == 0 && sawB == 0)
      killWindowMicros = std::min(killWindowMicros * 2, 1'000'000);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) RewriteForever(file, textA, textB);
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, killWindowMicros)(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto text = Storage::ReadText(file);
    ASSERT_TRUE(text) << text.Error();
    const bool isA = text.Value() == textA, isB = text.Value() == textB;
    ASSERT_TRUE(isA || isB) << "round " << rounds << ": torn file of " << text.Value().size() << " bytes";
    sawA += isA;
    sawB += isB;
  }
  EXPECT_GE(rounds, 20);
  // Both texts seen: the children did finish writes, so kills hit every phase.
  EXPECT_GT(sawA, 0);
  EXPECT_GT(sawB, 0);

  // Killed writers left their temporaries; the next run's sweep takes them all.
  Storage::RemoveStaleTemporaries(temp.Path());
  EXPECT_THAT(FolderEntries(temp.Path()), ::testing::ElementsAre("save.json"));
}

TEST(StorageAtomicWriteTest, SweepKeepsTemporariesOfLiveWriters) {
  TempFolder temp;
  const std::string mine = ".save.json.tmp-" + std::to_string(::getpid()) + "-abcdef";
  const std::string notOurs[] = {".save.json.tmp-x-abcdef", "save.json.tmp-1-abcdef", ".save.json.tmp-1-abc"};
  for (const std::string& name : {mine, notOurs[0], notOurs[1], notOurs[2]}) {
    std::ofstream(temp.Path() / name) << "x";
  }
  EXPECT_EQ(Storage::RemoveStaleTemporaries(temp.Path()), 0);
  EXPECT_EQ(FolderEntries(temp.Path()).size(), 4u);
}

TEST(StorageAtomicWriteTest, ReplacesWholeTextAndFailureKeepsOldFileWithOrWithoutWaitingForTheDisk) {
  // Writes that do not wait for the disk (a bot's throwaway progress) still replace whole.
  for (const bool durable : {true, false}) {
    SCOPED_TRACE(durable);
    Storage::SetDurableWrites(durable);
    TempFolder temp;
    const fs::path file = temp.Path() / "save.json";
    ASSERT_TRUE(Storage::WriteTextAtomic(file, "a much longer first text"));
    ASSERT_TRUE(Storage::WriteTextAtomic(file, "short"));
    EXPECT_EQ(Storage::ReadText(file).Value(), "short");
    ASSERT_TRUE(Storage::WriteTextAtomic(file, ""));
    EXPECT_EQ(Storage::ReadText(file).Value(), "");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // The target is a folder: the rename fails, the message names the file.
    fs::create_directory(temp.Path() / "taken");
    auto blocked = Storage::WriteTextAtomic(temp.Path() / "taken", "text");
    EXPECT_EQ(blocked.Status(), StorageStatus::Unwritable);
    EXPECT_THAT(blocked.Error(), HasSubstr((temp.Path() / "taken").string()));

    auto noFolder = Storage::WriteTextAtomic(temp.Path() / "missing" / "save.json", "text");
    EXPECT_EQ(noFolder.Status(), StorageStatus::Unwritable);
    EXPECT_THAT(noFolder.Error(), HasSubstr("No such file or directory"));

    // Nothing but the target is left behind by failed writes.
    EXPECT_THAT(FolderEntries(temp.Path()), ::testing::UnorderedElementsAre("save.json", "taken"));
  }
  Storage::SetDurableWrites(true);
}

}  // namespace
}  // namespace engine
