// The data folder, file names inside it, keeping damaged files aside and the log
// file. The byte-level file work is in storage_files.cpp.

#include "platform/storage/storage.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "platform/core/scene_state.h"
#include "platform/log/log.h"
#include "platform/storage/web_saves.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// The current scene's: a new scene starts with the folder of the one it was made from,
// and a balance run's races on other threads each keep a folder of their own.
struct StorageState {
  static constexpr bool kInherited = true;
  // Empty means that no folder was given, and ResolveDataFolder then turns to the environment.
  fs::path explicitFolder;
  fs::path sweptFolder;  ///< the folder already cleared of stale temporaries this run
};

StorageState& S() {
  return SceneState::Current().Service<StorageState>();
}

// An unset variable and one set to nothing both come back as "", so callers need only test for
// empty.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string Quoted(const fs::path& p) {
  return "\"" + p.string() + "\"";
}

// The result has fifteen characters for a four-digit year: eight digits, a dash and six digits.
std::string LocalTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
}

// Asks about the entry itself without following a symbolic link, so a dangling link counts as
// taken and AsideName does not hand out its name for a rename to replace.
bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

}  // namespace

// Only records the choice: an unusable folder shows up later, when DataFolder runs. sweptFolder
// needs no reset here, because DataFolder compares it with the folder it resolves.
void Storage::SetDataFolder(const fs::path& folder) {
  StorageState& s = S();
  if (folder.empty()) {
    s.explicitFolder.clear();
    return;
  }
  // Made absolute now, so a later change of working directory cannot move it.
  std::error_code ec;
  fs::path absolute = fs::absolute(folder, ec);
  // Normalising is purely textual: with the working directory /home/u, "saves/../data" is stored
  // as /home/u/data. If no absolute path can be formed, the folder is kept as given.
  s.explicitFolder = ec ? folder : absolute.lexically_normal();
}

StorageResult<fs::path> Storage::ResolveDataFolder() {
  const StorageState& s = S();
  if (!s.explicitFolder.empty()) return StorageResult<fs::path>::Success(s.explicitFolder);
  // Unlike the explicit folder, this value is not stored: a relative one is resolved against the
  // working directory of the moment on each call.
  if (std::string dir = Env(kDataDirVariable); !dir.empty()) {
    std::error_code ec;
    fs::path absolute = fs::absolute(dir, ec);
    return StorageResult<fs::path>::Success(ec ? fs::path(dir) : absolute.lexically_normal());
  }
  if (fs::path xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.is_absolute()) {
    return StorageResult<fs::path>::Success(xdg / "tilerush");
  }
  if (fs::path home = Env("HOME"); !home.empty()) {
    return StorageResult<fs::path>::Success(home / ".local" / "share" / "tilerush");
  }
  return StorageResult<fs::path>::Failure(
      StorageStatus::Missing,
      std::string("no data folder: set --data-dir or ") + kDataDirVariable + " (HOME is not set)");
}

// The checks run on each call, not just the first, so a folder deleted during the run is created
// again by the next PathFor. Failures past the resolving step are Unwritable; the preferences
// loader relies on that status to still try reading from the folder.
StorageResult<fs::path> Storage::DataFolder() {
  auto resolved = ResolveDataFolder();
  if (!resolved) return resolved;
  const fs::path folder = std::move(resolved).Value();
  using R = StorageResult<fs::path>;

  std::error_code ec;
  // Follows symbolic links, so a link to a folder is accepted. An error here is not reported: a
  // missing folder simply goes on to be created below.
  const fs::file_status status = fs::status(folder, ec);
  if (fs::exists(status) && !fs::is_directory(status)) {
    return R::Failure(StorageStatus::Unwritable, "data folder " + Quoted(folder) + " is not a folder");
  }
  fs::create_directories(folder, ec);
  if (ec) {
    return R::Failure(StorageStatus::Unwritable,
                      "cannot create data folder " + Quoted(folder) + ": " + ec.message());
  }
  // Creating the folder reports no error when it already exists, even read-only, hence this
  // separate test. Adding or renaming entries in a folder takes both write and search permission.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return R::Failure(StorageStatus::Unwritable, "data folder " + Quoted(folder) + " is not writable: " +
                                                     std::system_category().message(errno));
  }
  StorageState& s = S();
  // Only the last swept folder is remembered: going from A to B and back to A sweeps A again.
  if (s.sweptFolder != folder) {
    RemoveStaleTemporaries(folder);
    s.sweptFolder = folder;
  }
  return R::Success(folder);
}

// The name is checked before DataFolder is called, so a refused name neither creates nor sweeps
// the folder.
StorageResult<fs::path> Storage::PathFor(std::string_view fileName) {
  using R = StorageResult<fs::path>;
  const std::string shown = "\"" + std::string(fileName) + "\"";
  if (fileName.empty()) return R::Failure(StorageStatus::InvalidName, "empty file name for the data folder");
  if (fileName == "." || fileName == "..") {
    return R::Failure(StorageStatus::InvalidName, "file name " + shown + " does not name a file");
  }
  // The explicit length 3 keeps the NUL in the searched set; a view built from the bare literal
  // would end before it.
  if (fileName.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
    return R::Failure(
        StorageStatus::InvalidName,
        "file name " + shown +
            " holds a path separator or a NUL; only plain names are allowed in the data folder");
  }
  auto folder = DataFolder();
  if (!folder) return folder;
  return R::Success(std::move(folder).Value() / fs::path(fileName));
}

std::string Storage::InsideFolderFault(std::string_view name) {
  const std::string shown = "\"" + std::string(name) + "\"";
  if (name.empty()) return "an empty name names no file";
  if (name.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos)
    return shown + " holds a backslash or a NUL";
  if (name.front() == '/') return shown + " is an absolute path: names are relative to their folder";
  // The bound is <= so that a trailing slash is caught. For "a/" (size 2) the first part is "a"
  // and begin becomes 2, which yields an empty part and a refusal. For "a/b" (size 3) begin ends
  // at 4 and the loop stops.
  for (size_t begin = 0; begin <= name.size();) {
    size_t end = name.find('/', begin);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(begin, end - begin);
    if (part.empty() || part == "." || part == "..")
      return shown + " has a part \"" + std::string(part) + "\": names stay inside their folder";
    begin = end + 1;
  }
  return {};
}

StorageResult<fs::path> Storage::PathInside(const fs::path& folder, std::string_view name) {
  if (std::string fault = InsideFolderFault(name); !fault.empty())
    return StorageResult<fs::path>::Failure(StorageStatus::InvalidName, std::move(fault));
  // Joining with an absolute name would discard `folder` altogether, so the check has to come
  // first.
  return StorageResult<fs::path>::Success(folder / fs::path(name));
}

namespace {

/// A free "<name>.corrupt-<timestamp>[-N]" beside `path`.
StorageResult<fs::path> AsideName(const fs::path& path) {
  using R = StorageResult<fs::path>;
  const std::string base = path.filename().string() + ".corrupt-" + LocalTimestamp();
  fs::path target = path.parent_path() / base;
  // The plain name is tried first, then "-2" up to "-1000"; if all of these are taken, the call
  // fails rather than searching on.
  for (int counter = 2; Exists(target); ++counter) {
    if (counter > 1000) {
      return R::Failure(StorageStatus::Unwritable,
                        "cannot keep aside " + Quoted(path) + ": too many kept copies");
    }
    target = path.parent_path() / (base + "-" + std::to_string(counter));
  }
  return R::Success(target);
}

}  // namespace

StorageResult<fs::path> Storage::KeepAside(const fs::path& path) {
  using R = StorageResult<fs::path>;
  // Tested first so that an absent file is reported as Missing; a failed rename below gives
  // Unwritable.
  if (!Exists(path)) {
    return R::Failure(StorageStatus::Missing, "cannot keep aside " + Quoted(path) + ": it does not exist");
  }
  auto target = AsideName(path);
  if (!target) return target;
  std::error_code ec;
  // The target lies in the same folder as `path`, so the rename does not have to cross file
  // systems.
  fs::rename(path, target.Value(), ec);
  if (ec) {
    return R::Failure(StorageStatus::Unwritable, "cannot rename " + Quoted(path) + " to " +
                                                     Quoted(target.Value()) + ": " + ec.message());
  }
  WebSaves::Store();
  return target;
}

// `path` serves only for the name and the messages; the file itself is not opened, so `text` must
// be what the caller read from it.
StorageResult<fs::path> Storage::KeepCopyAside(const fs::path& path, std::string_view text) {
  using R = StorageResult<fs::path>;
  auto target = AsideName(path);
  if (!target) return target;
  // Always durable, whatever SetDurableWrites says: the copy may soon be the only one.
  const bool durable = DurableWrites();
  SetDurableWrites(true);
  auto written = WriteTextAtomic(target.Value(), text);
  // Put back before the result is looked at, so a failed write also leaves the scene's setting as
  // it was. WriteTextAtomic calls WebSaves::Store itself, which is why KeepAside calls it directly
  // and this method does not.
  SetDurableWrites(durable);
  if (!written) {
    return R::Failure(StorageStatus::Unwritable, "cannot keep a copy of " + Quoted(path) + " aside as " +
                                                     Quoted(target.Value()) + ": " + written.Error());
  }
  return target;
}

// Going through PathFor means that opening the log also creates the data folder when needed and
// sweeps it.
StorageResult<fs::path> Storage::OpenLogFile() {
  auto path = PathFor(kLogFileName);
  if (!path) return path;
  if (!Log::OpenFile(path.Value().string())) {
    return StorageResult<fs::path>::Failure(StorageStatus::Unwritable, "log file: " + Log::OpenFileError());
  }
  return path;
}

}  // namespace engine
