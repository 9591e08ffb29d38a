#pragma once
// The debug log: debug, information, warning, error and exception entries, each
// with an optional context object (named in the entry).
//
// Entries go to stderr (information only when verbose), to the log file once one
// is opened (storage opens "tilerush.log" in the data folder), and to every
// capture. Debug entries (one per vibration, say) reach stderr and the file only
// in a verbose run. Tests take a `LogCapture` to assert on what was logged.
//
// The file: information is buffered, anything worse is flushed at once, and
// whatever is buffered is written at exit (or by Flush). Past kRotateSize bytes the
// file becomes "<name>.1" (the older "<name>.1" becomes "<name>.2", the oldest
// goes), so at most kRotateKeep old files stay. A write that fails (a full disk)
// is said once on stderr; the log keeps trying.
//
// The log is the one service the whole process shares, on purpose (every scene and
// thread writes to the same file): each call is safe from any thread, and its lines
// never mix. A capture hears the entries of every thread.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Debug, Info, Warning, Error, Exception };

struct LogEntry {
  LogLevel level;
  std::string message;
  std::string context;  ///< the context object's name, empty without one
};

namespace Log {
inline constexpr uintmax_t kRotateSize = uintmax_t{1} << 20;
inline constexpr int kRotateKeep = 2;

void Debug(std::string_view message, const Object* context = nullptr);
void Info(std::string_view message, const Object* context = nullptr);
void Warning(std::string_view message, const Object* context = nullptr);
void Error(std::string_view message, const Object* context = nullptr);
/// A caught exception: the entry's message is the exception's `what()`.
void Exception(const std::exception& e, const Object* context = nullptr);
void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

/// Opens (appends to) a log file, rotating it first when it is full; false when it
/// cannot be opened. An empty path closes it.
bool OpenFile(const std::string& path);
/// Why the last OpenFile failed, naming the file; empty after one that worked.
std::string OpenFileError();
/// Writes what is buffered.
void Flush();
/// The size at which the file rotates (tests).
void SetRotateSize(uintmax_t bytes);
void SetEchoInfo(bool echo);      ///< information and debug entries on stderr too (default false)
void SetEchoDebug(bool echo);     ///< debug entries alone (after SetEchoInfo; the browser's console)
void SetEchoToStderr(bool echo);  ///< warnings and errors on stderr (default true)
const char* LevelName(LogLevel level);
/// The last few error and exception entries, oldest first, as they were written
/// ("[error] ..."): what a fatal message shown away from the log (the browser's page)
/// adds so that the reader sees the faults it sums up.
std::vector<std::string> RecentErrors();
}  // namespace Log

/// Records every entry logged while it lives. Captures nest.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  /// Entries of one level whose message equals `message` (all of that level when empty).
  size_t Count(LogLevel level, std::string_view message = {}) const;
  bool Contains(LogLevel level, std::string_view message) const { return Count(level, message) > 0; }
  void Clear() { entries_.clear(); }

 private:
  friend void Log::Write(LogLevel, std::string_view, const Object*);
  std::vector<LogEntry> entries_;
};

}  // namespace engine
