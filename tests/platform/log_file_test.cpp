// The log file: rotation keeps two old files and every line, information is
// buffered while warnings are on disk at once, debug lines stay out of a normal
// run, and a full disk is said once on stderr.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/log/log.h"
#include "storage_test_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    ASSERT_TRUE(Log::OpenFile(file.string()));
  }
  void TearDown() override {
    Log::OpenFile("");
    Log::SetRotateSize(Log::kRotateSize);
    Log::SetEchoToStderr(true);
    Log::SetEchoInfo(false);
  }

  testing::TempFolder folder;
  fs::path file = folder.Path() / "tilerush.log";
};

TEST_F(LogFileTest, RotationKeepsTwoOldFilesAndEveryRecentLine) {
  Log::SetRotateSize(200);
  for (int i = 0; i < 40; ++i) Log::Warning("line " + std::to_string(i));  // about 17 bytes each
  Log::Flush();
  const std::string all =
      Read(folder.Path() / "tilerush.log.2") + Read(folder.Path() / "tilerush.log.1") + Read(file);
  EXPECT_FALSE(fs::exists(folder.Path() / "tilerush.log.3"));
  EXPECT_LE(fs::file_size(file), 200u);
  // The newest lines, in order and without a gap, across the three files.
  EXPECT_THAT(all, HasSubstr("[warning] line 30\n[warning] line 31\n"));
  EXPECT_THAT(all, ::testing::EndsWith("[warning] line 39\n"));
  // A file already past the size rotates when it is opened.
  Log::SetRotateSize(100);
  Log::OpenFile(file.string());
  Log::Warning("after reopening");
  Log::Flush();
  EXPECT_EQ(Read(file), "[warning] after reopening\n");
}

TEST_F(LogFileTest, InformationIsBufferedWarningsAreWrittenAtOnceDebugOnlyWhenVerbose) {
  Log::Info("an information");
  Log::Debug("a vibration");
  EXPECT_EQ(Read(file), "") << "information waits in the buffer";
  Log::Warning("a warning");
  EXPECT_EQ(Read(file), "[info] an information\n[warning] a warning\n");
  Log::SetEchoInfo(true);
  Log::Debug("a vibration, verbose");
  Log::Flush();
  EXPECT_THAT(Read(file), HasSubstr("[debug] a vibration, verbose\n"));
  EXPECT_THAT(Read(file), ::testing::Not(HasSubstr("a vibration\n")));
}

// A file that cannot grow stands for a full disk (the log only writes regular files).
TEST_F(LogFileTest, AFullDiskIsSaidOnceOnStderr) {
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;  // the captured stderr is a file too: room for the one message
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 40; ++i) Log::Error("lost " + std::to_string(i) + std::string(200, '.'));
  const std::string said = ::testing::internal::GetCapturedStderr();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_THAT(said, HasSubstr("the log file " + file.string() + " cannot be written (File too large)"));
  EXPECT_EQ(said.find("cannot be written"), said.rfind("cannot be written")) << said;
}

// Only a regular file is a log: a FIFO would block the game until someone reads it,
// a device would swallow the lines. Both are refused at once, naming the path.
TEST_F(LogFileTest, AFifoOrADeviceAtThePathIsRefusedWithoutBlocking) {
  const fs::path fifo = folder.Path() / "fifo.log";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const fs::path& path : {fifo, fs::path("/dev/null")}) {
    EXPECT_FALSE(Log::OpenFile(path.string())) << path;
    EXPECT_THAT(Log::OpenFileError(), HasSubstr(path.string()));
    EXPECT_THAT(Log::OpenFileError(), HasSubstr("not a regular file"));
  }
}

// A fatal message shown on the browser's page carries the errors it sums up.
TEST(LogRecentErrorsTest, TheLastErrorsAreKeptInOrderWithoutTheQuieterEntries) {
  Log::SetEchoToStderr(false);
  for (int i = 0; i < 12; ++i) {
    Log::Error("fault " + std::to_string(i));
    Log::Warning("warning " + std::to_string(i));
    Log::Info("info " + std::to_string(i));
  }
  Log::Exception(std::runtime_error("thrown"));
  Log::SetEchoToStderr(true);
  const std::vector<std::string> errors = Log::RecentErrors();
  ASSERT_EQ(errors.size(), 8u);
  EXPECT_EQ(errors.front(), "[error] fault 5");
  EXPECT_EQ(errors[6], "[error] fault 11");
  EXPECT_EQ(errors.back(), "[exception] thrown");
}

}  // namespace
}  // namespace engine
