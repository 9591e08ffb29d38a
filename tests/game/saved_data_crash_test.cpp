// A save interrupted by the death of the process never leaves a torn file: a
// child process saves two different records in a loop and is killed at random
// moments; each time, the file must read back as one of the two records.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "app/saved_data.h"
#include "platform/log/log.h"
#include "saved_data_test_support.h"
#include "toolkit/inventory/persistent_data_files.h"

namespace tilerush {
namespace {

constexpr const char* kFile = "saved_data.json";

SavedData Record(int64_t level, int entries) {
  SavedData data;
  data.inventory.SetCount(SavedDataTUType::LEVEL_IDX, level);
  // Records of different sizes, so that a torn write would show as bad JSON or a wrong record.
  for (int i = 0; i < entries; ++i)
    data.inventory.SetCount(SavedDataTUType(SavedDataTUCategory::SKIN, "skin" + std::to_string(i)), i);
  data.audioEnabled = level % 2 == 0;
  return data;
}

std::string TextOf(const SavedData& data) {
  toolkit::OrderedJson j;
  to_json(j, data);
  return j.dump();
}

class SavedDataCrashTest : public testing::DataFolderTest {};

TEST_F(SavedDataCrashTest, AKilledSaverLeavesTheOldOrTheNewRecord) {
  const SavedData a = Record(1, 3);
  const SavedData b = Record(2, 400);
  const std::string textA = TextOf(a);
  const std::string textB = TextOf(b);
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> delayMicros(200, 20000);
  engine::Log::SetEchoToStderr(false);

  for (int round = 0; round < 25; ++round) {
    ASSERT_TRUE(toolkit::PersitantDataUtils::SaveData(kFile, a));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {
        if (!toolkit::PersitantDataUtils::SaveData(kFile, i % 2 == 0 ? b : a)) ::_exit(3);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped on its own (a failed save?)";

    const std::string text = ReadFile(kFile);
    ASSERT_TRUE(text == textA || text == textB) << "round " << round << ": " << text.substr(0, 200);
    std::optional<SavedData> read;
    ASSERT_TRUE(toolkit::PersitantDataUtils::LoadData(kFile, read));
  }
  engine::Log::SetEchoToStderr(true);
  EXPECT_TRUE(FilesStartingWith(std::string(kFile) + ".corrupt").empty());
}

}  // namespace
}  // namespace tilerush
