// Whole-file reads and crash-safe replacement of files.
//
// POSIX calls rather than streams: the reasons for a failure (errno) must reach
// the message, and the atomic write needs fsync on the file and on its folder,
// which streams cannot do. A write goes to ".<name>.tmp-<pid>-XXXXXX" beside the
// target, so a kill leaves at most that temporary behind; the pid in its name
// lets a later run tell an abandoned temporary from one being written right now.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <new>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/core/scene_state.h"
#include "platform/storage/storage.h"
#include "platform/storage/web_saves.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempMarker = ".tmp-";

std::string Reason(int err) {
  return std::system_category().message(err);
}
std::string Quoted(const fs::path& p) {
  return "\"" + p.string() + "\"";
}

/// Closes a descriptor on every path out of a function.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  /// Hands the descriptor over to the caller, who closes it.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  /// Closes now and reports the error close found (0 when none).
  int Close() {
    const int rc = ::close(fd_);
    fd_ = -1;
    // Linux releases the descriptor even when close is interrupted: never retry.
    return rc != 0 && errno != EINTR ? errno : 0;
  }

 private:
  int fd_;
};

int WriteAll(int fd, std::string_view text) {
  size_t done = 0;
  while (done < text.size()) {
    const size_t chunk = std::min<size_t>(text.size() - done, size_t{1} << 30);
    const ssize_t n = ::write(fd, text.data() + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

int SyncDescriptor(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

/// Makes the rename itself durable. File systems that cannot sync a folder say
/// EINVAL; there is nothing more to do on those.
int SyncFolder(const fs::path& folder) {
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0) return errno;
  const int err = SyncDescriptor(dir.Get());
  return err == EINVAL ? 0 : err;
}

/// The writer pid in a temporary's name, or 0 when the name is not one of ours.
pid_t TemporaryOwner(std::string_view name) {
  if (name.size() < 2 || name[0] != '.') return 0;
  const size_t marker = name.rfind(kTempMarker);
  if (marker == std::string_view::npos) return 0;
  const std::string_view rest = name.substr(marker + kTempMarker.size());
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
  // The pid is followed by "-" and mkstemp's six characters.
  if (ec != std::errc() || pid <= 0 || end == rest.data() + rest.size() || *end != '-') return 0;
  if (rest.data() + rest.size() - end != 7) return 0;
  return pid;
}

/// A file planted or grown beyond its cap is bad input, not a reason to stop the game.
StorageResult<std::string> TooLarge(const fs::path& path, uintmax_t size, size_t maxBytes) {
  return StorageResult<std::string>::Failure(
      StorageStatus::Unreadable, Quoted(path) + " holds " + std::to_string(size) + " bytes, more than the " +
                                     std::to_string(maxBytes) + " such a file may hold");
}

bool ProcessGone(pid_t pid) {
  if (pid == ::getpid()) return false;
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

StorageResult<std::string> Storage::ReadText(const fs::path& path, size_t maxBytes) {
  using R = StorageResult<std::string>;
  // O_NONBLOCK keeps a FIFO planted at the path from blocking the game; it
  // changes nothing for regular files.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.Get() < 0) {
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) {
      return R::Failure(StorageStatus::Missing, Quoted(path) + " does not exist");
    }
    return R::Failure(StorageStatus::Unreadable, "cannot open " + Quoted(path) + ": " + Reason(err));
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) {
    return R::Failure(StorageStatus::Unreadable, "cannot inspect " + Quoted(path) + ": " + Reason(errno));
  }
  if (!S_ISREG(info.st_mode)) {
    return R::Failure(StorageStatus::Unreadable, Quoted(path) + " is not a regular file");
  }
  if (static_cast<uintmax_t>(info.st_size) > maxBytes) return TooLarge(path, info.st_size, maxBytes);

  std::string text;
  try {
    text.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        return R::Failure(StorageStatus::Unreadable, "cannot read " + Quoted(path) + ": " + Reason(errno));
      }
      // A file still growing as it is read (a log, a file being copied in) stops at the cap too.
      if (text.size() + static_cast<size_t>(n) > maxBytes)
        return TooLarge(path, text.size() + static_cast<size_t>(n), maxBytes);
      text.append(buffer, static_cast<size_t>(n));
    }
  } catch (const std::bad_alloc&) {
    return TooLarge(path, info.st_size, maxBytes);
  } catch (const std::length_error&) {
    return TooLarge(path, info.st_size, maxBytes);
  }
  return R::Success(std::move(text));
}

StorageResult<int> Storage::OpenForAppend(const fs::path& path) {
  using R = StorageResult<int>;
  // Non-blocking for the open only: a FIFO without a reader fails at once (ENXIO)
  // instead of waiting for one; with a reader it is refused below.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) {
    const int err = errno;
    const std::string reason = err == ENXIO ? "it is not a regular file" : Reason(err);
    return R::Failure(StorageStatus::Unwritable, "cannot open " + Quoted(path) + ": " + reason);
  }
  FileDescriptor owned(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    return R::Failure(StorageStatus::Unwritable, "cannot inspect " + Quoted(path) + ": " + Reason(errno));
  }
  if (!S_ISREG(info.st_mode)) {
    return R::Failure(StorageStatus::Unwritable,
                      "cannot open " + Quoted(path) + ": it is not a regular file");
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return R::Failure(StorageStatus::Unwritable, "cannot set up " + Quoted(path) + ": " + Reason(errno));
  }
  return R::Success(owned.Release());
}

namespace {
// Each scene's, and what a scene made after setting it inherits (a bot run sets it
// before it makes its game).
engine::PerScene<bool, struct DurableWritesTag> durableWrites{true};

std::function<int(const fs::path&)>& WriteFault() {
  static std::function<int(const fs::path&)> fault;
  return fault;
}
}  // namespace

void Storage::SetWriteFault(std::function<int(const fs::path& target)> fault) {
  WriteFault() = std::move(fault);
}

void Storage::SetDurableWrites(bool durable) {
  durableWrites = durable;
}

bool Storage::DurableWrites() {
  return durableWrites;
}

StorageResult<> Storage::WriteTextAtomic(const fs::path& path, std::string_view text) {
  using R = StorageResult<>;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string name = path.filename().string();
  if (name.empty() || name == "." || name == "..") {
    return R::Failure(StorageStatus::InvalidName, "cannot write " + Quoted(path) + ": not a file name");
  }
  const std::string pattern =
      (folder / ("." + name + std::string(kTempMarker) + std::to_string(::getpid()) + "-XXXXXX")).string();
  std::vector<char> tempName(pattern.begin(), pattern.end());
  tempName.push_back('\0');

  FileDescriptor fd(::mkostemp(tempName.data(), O_CLOEXEC));
  if (fd.Get() < 0) {
    return R::Failure(StorageStatus::Unwritable, "cannot create a temporary file in " + Quoted(folder) +
                                                     " to write " + Quoted(path) + ": " + Reason(errno));
  }
  const fs::path temp(tempName.data());
  auto fail = [&](const std::string& what, int err) {
    ::unlink(temp.c_str());
    return R::Failure(StorageStatus::Unwritable, what + " " + Quoted(path) + ": " + Reason(err));
  };

  if (int err = WriteFault() ? WriteFault()(path) : 0) return fail("cannot write", err);
  if (int err = WriteAll(fd.Get(), text)) return fail("cannot write", err);
  // The data must be on disk before the rename publishes it, or a power cut
  // could leave the new name pointing at an empty file.
  const bool durable = durableWrites;
  if (int err = durable ? SyncDescriptor(fd.Get()) : 0) return fail("cannot sync", err);
  if (int err = fd.Close()) return fail("cannot close", err);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace", errno);
  if (int err = durable ? SyncFolder(folder) : 0) {
    return R::Failure(StorageStatus::Unwritable,
                      Quoted(path) + " was replaced but its folder could not be synced: " + Reason(err));
  }
  WebSaves::Store();
  return R::Success();
}

int Storage::RemoveStaleTemporaries(const fs::path& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return 0;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    const pid_t owner = TemporaryOwner(name);
    if (owner != 0 && ProcessGone(owner)) stale.emplace_back(name);
  }
  ::closedir(dir);
  int removed = 0;
  for (const std::string& name : stale) removed += ::unlink((folder / name).c_str()) == 0;
  return removed;
}

}  // namespace engine
