#pragma once
// The per-user persistent data folder and safe whole-file text I/O.
//
//   Data folder
//     SetDataFolder(path)     explicit folder (the --data-dir option); empty = back to the default
//     ResolveDataFolder()     where the folder is, without touching the disk
//     DataFolder()            the folder, created on first use; an error if unusable
//     PathFor(fileName)       a file directly inside the data folder
//     LockDataFolder()        claims the data folder for this process (one copy of the game a folder)
//   Names read from data files
//     InsideFolderFault(name) why a relative name could leave the folder it names a file in
//     PathInside(folder, name)  `name` inside `folder`, or InvalidName
//   Files
//     ReadText(path, max)     whole regular file of at most `max` bytes as text; Missing
//                             and Unreadable told apart (FIFOs and devices never block)
//     OpenForAppend(path)     a descriptor to append to a regular file (the log, SDK events)
//     WriteTextAtomic(path)   replaces a file so that it always holds the old or the new text
//     SetDurableWrites(bool)  whether those writes also wait for the disk (default: yes)
//     KeepAside(path)         renames a damaged file to "<name>.corrupt-<YYYYmmdd-HHMMSS>"
//     KeepCopyAside(path, t)  writes a damaged file's text `t` under that name, leaving the file
//     RemoveStaleTemporaries  deletes temporaries left by writers that were killed
//   Log
//     OpenLogFile()           sends the log to "tilerush.log" in the data folder
//
// Where the data folder is, first match wins:
//   1. the folder given to SetDataFolder (a relative one is made absolute at once),
//   2. the environment variable TILERUSH_DATA_DIR,
//   3. $XDG_DATA_HOME/tilerush (only an absolute XDG_DATA_HOME counts, as XDG asks),
//   4. $HOME/.local/share/tilerush.
// Empty variables count as unset. Main thread only, like the rest of the engine.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/storage/storage_result.h"

namespace engine {

class Storage {
 public:
  // ---- Data folder -------------------------------------------------------

  /// Makes `folder` the data folder, ahead of every environment variable. An
  /// empty path returns to the environment's choice.
  static void SetDataFolder(const std::filesystem::path& folder);
  /// The folder the rules above choose, without creating or checking it. Fails
  /// (Missing) only when neither a folder nor HOME is known.
  static StorageResult<std::filesystem::path> ResolveDataFolder();
  /// The data folder, created with its parents when missing. Fails with a
  /// message naming the folder and the reason when it cannot be created or is
  /// not a writable folder. The first successful call in a run also removes
  /// temporaries that killed writers left in it.
  static StorageResult<std::filesystem::path> DataFolder();
  /// `fileName` inside the data folder (the folder is prepared as by DataFolder).
  /// Rejects (InvalidName) empty names, "." and "..", and names holding a path
  /// separator or a NUL, so a name can never reach outside the folder.
  static StorageResult<std::filesystem::path> PathFor(std::string_view fileName);
  /// Claims the data folder for this process with an operating-system lock on
  /// "tilerush.lock" inside it, so that two copies of the game never rewrite each
  /// other's progress. Fails with InUse, naming the folder and the holder's process
  /// id, while another process holds it. The lock goes with the process however it
  /// ends (a crash or a kill included): nothing stale can block the next start.
  /// Claiming a folder releases the one held before; claiming the same one again
  /// succeeds. The browser build has one copy per tab and no lock.
  static StorageResult<> LockDataFolder();
  /// Releases the folder claimed by LockDataFolder (also done at exit).
  static void UnlockDataFolder();

  // ---- Names read from data files ----------------------------------------

  /// Why `name`, a relative path with "/" between its parts ("sections/fixed",
  /// "icon.png"), could reach outside the folder it is read in, or "" when it
  /// cannot. Refused: an empty name, an absolute one, an empty part, a part "." or
  /// "..", a backslash and a NUL. Purely lexical: the designers' own folder is trusted.
  static std::string InsideFolderFault(std::string_view name);
  /// `folder` / `name` once InsideFolderFault finds nothing; InvalidName with
  /// that fault otherwise.
  static StorageResult<std::filesystem::path> PathInside(const std::filesystem::path& folder,
                                                         std::string_view name);

  // ---- Files -------------------------------------------------------------

  /// The whole content of `path`. Missing when there is no such file;
  /// Unreadable when it exists but is not a readable regular file (a FIFO or a
  /// device is refused without waiting on it) or holds more than `maxBytes`
  /// (checked before reading, and again while reading a file that grows).
  /// Every file the game reads goes through here, each kind with its own cap.
  static StorageResult<std::string> ReadText(const std::filesystem::path& path,
                                             size_t maxBytes = kMaxTextBytes);
  /// Opens `path` for appending (created 0600 when missing) and returns the
  /// descriptor, which the caller closes. Refuses (Unwritable) anything but a
  /// regular file: a FIFO there would block the game, a device swallow the lines.
  static StorageResult<int> OpenForAppend(const std::filesystem::path& path);
  /// Writes `text` to a temporary file beside `path`, syncs it to disk, renames
  /// it over `path` and syncs the folder. Whatever happens (a crash, a kill, a
  /// full disk), `path` then holds either its old text or all of `text`. The
  /// file is private to the user (mode 0600). Fails with Unwritable.
  static StorageResult<> WriteTextAtomic(const std::filesystem::path& path, std::string_view text);
  /// Off: WriteTextAtomic still replaces files whole (a crash leaves the old or the
  /// new text) but no longer waits for the disk, so a power cut may lose the last
  /// writes. For runs whose files are thrown away (a bot's own progress); on by default.
  static void SetDurableWrites(bool durable);
  static bool DurableWrites();
  /// Renames a damaged file out of the way to "<name>.corrupt-<YYYYmmdd-HHMMSS>"
  /// (local time), adding "-2", "-3" ... when that name is taken, and returns the
  /// new path. Never replaces an existing file. Logs nothing: the caller knows
  /// why the file is damaged and says so.
  static StorageResult<std::filesystem::path> KeepAside(const std::filesystem::path& path);
  /// Like KeepAside, but the damaged file stays where it is: its text `text` is
  /// written durably under the kept-aside name, which is returned. For a file about
  /// to be replaced by its repaired copy, so that until that copy is on disk the
  /// original is still found at its own name.
  static StorageResult<std::filesystem::path> KeepCopyAside(const std::filesystem::path& path,
                                                            std::string_view text);
  /// Deletes the temporaries of WriteTextAtomic in `folder` whose writer process
  /// no longer runs; returns how many were removed. Live writers' files are kept.
  static int RemoveStaleTemporaries(const std::filesystem::path& folder);
  /// Tests only: `fault` is asked before each WriteTextAtomic writes its text; a
  /// non-zero errno it returns fails that write as the disk would (ENOSPC for a
  /// full disk), leaving the target as it was. An empty function removes it.
  static void SetWriteFault(std::function<int(const std::filesystem::path& target)> fault);

  // ---- Log ---------------------------------------------------------------

  /// Opens "tilerush.log" in the data folder as the log file (appending) and
  /// returns its path.
  static StorageResult<std::filesystem::path> OpenLogFile();

  /// The cap of ReadText for a file that names none (data files, pictures): the
  /// largest content file is a few dozen kilobytes.
  static constexpr size_t kMaxTextBytes = size_t{4} << 20;
  /// Name of the environment variable that overrides the default folder.
  static constexpr const char* kDataDirVariable = "TILERUSH_DATA_DIR";
  /// Name of the log file inside the data folder.
  static constexpr const char* kLogFileName = "tilerush.log";
  /// Name of the lock file inside the data folder.
  static constexpr const char* kLockFileName = "tilerush.lock";
};

}  // namespace engine
