// One running copy of the game per data folder.
//
// Each copy reads the save once and rewrites it whole, so two copies on one folder
// would overwrite each other's progress. The first copy holds an flock on
// "tilerush.lock" in the folder for as long as it runs; the lock file also holds its
// process id, for the second copy's message. The kernel drops an flock when its
// process ends, a crash or kill -9 included, so the file left behind never blocks
// anyone: only a live holder does.

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/storage/storage.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace engine {
namespace fs = std::filesystem;

#ifdef __EMSCRIPTEN__

// A browser tab runs one copy of the game on its own storage: nothing to lock.
StorageResult<> Storage::LockDataFolder() {
  return StorageResult<>::Success();
}
void Storage::UnlockDataFolder() {}

#else

namespace {

struct HeldLock {
  int fd = -1;
  fs::path folder;
};

HeldLock& Held() {
  static HeldLock held;
  return held;
}

std::string Quoted(const fs::path& p) {
  return "\"" + p.string() + "\"";
}

/// The process id written in the lock file by its holder, or "" when it cannot be read.
std::string HolderOf(int fd) {
  char buffer[32] = {};
  const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
  if (n <= 0) return {};
  std::string text(buffer, static_cast<size_t>(n));
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text.find_first_not_of("0123456789") == std::string::npos ? text : std::string();
}

}  // namespace

StorageResult<> Storage::LockDataFolder() {
  using R = StorageResult<>;
  auto folder = DataFolder();
  if (!folder) return R::Failure(folder.Status(), folder.Error());
  HeldLock& held = Held();
  if (held.fd >= 0 && held.folder == folder.Value()) return R::Success();

  const fs::path path = folder.Value() / kLockFileName;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) {
    return R::Failure(StorageStatus::Unwritable, "cannot open the lock file " + Quoted(path) + ": " +
                                                     std::system_category().message(errno));
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EINTR) continue;
    if (err == EWOULDBLOCK) {
      const std::string holder = HolderOf(fd);
      ::close(fd);
      return R::Failure(StorageStatus::InUse,
                        "another copy of the game" +
                            (holder.empty() ? std::string() : " (process " + holder + ")") +
                            " is using the data folder " + Quoted(folder.Value()));
    }
    ::close(fd);
    return R::Failure(StorageStatus::Unwritable,
                      "cannot lock " + Quoted(path) + ": " + std::system_category().message(err));
  }
  // Ours now: say who holds it. A failure here costs only the other copy's message.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
  UnlockDataFolder();
  held.fd = fd;
  held.folder = folder.Value();
  return R::Success();
}

void Storage::UnlockDataFolder() {
  HeldLock& held = Held();
  if (held.fd < 0) return;
  // Closing drops the flock. The file stays: removing it would race with a copy
  // that has just opened it and is about to lock it.
  ::close(held.fd);
  held = HeldLock{};
}

#endif

}  // namespace engine
