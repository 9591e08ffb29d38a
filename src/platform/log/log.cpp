#include "platform/log/log.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/core/ref.h"
#include "platform/storage/storage.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

namespace engine {
namespace {

/// The log file as a stdio stream on a descriptor from Storage::OpenForAppend, so
/// that only a regular file is ever written: a FIFO planted at the path would block
/// the game, a device would swallow its lines.
class LogFile {
 public:
  ~LogFile() { close(); }
  bool is_open() const { return f_ != nullptr; }
  void open(const std::string& path) {
    close();
    auto fd = Storage::OpenForAppend(path);
    if (!fd) {
      error_ = fd.Error();
      return;
    }
    f_ = ::fdopen(fd.Value(), "a");
    if (f_ == nullptr) {
      error_ = "cannot open \"" + path + "\": " + std::strerror(errno);
      ::close(fd.Value());
      return;
    }
    error_.clear();
  }
  void close() {
    if (f_ != nullptr) std::fclose(f_);
    f_ = nullptr;
  }
  void flush() {
    if (f_ != nullptr) std::fflush(f_);
  }
  bool good() const { return f_ != nullptr && std::ferror(f_) == 0; }
  void clear() {
    if (f_ != nullptr) std::clearerr(f_);
  }
  LogFile& operator<<(const std::string& line) {
    if (f_ != nullptr) std::fwrite(line.data(), 1, line.size(), f_);
    return *this;
  }
  const std::string& Error() const { return error_; }

 private:
  std::FILE* f_ = nullptr;
  std::string error_;
};

// The one process-wide service: scenes on several threads (a balance run) write to the
// same log, a line at a time under `mutex`.
struct LogState {
  std::mutex mutex;
  LogFile file;
  std::string path;
  uintmax_t size = 0;  ///< bytes in the current file, for the rotation
  uintmax_t rotateSize = Log::kRotateSize;
  bool failed = false;  ///< a write failed and stderr was told; reset once writing works again
  bool echoInfo = false;
  bool echoDebug = false;
  bool echoStderr = true;
  std::vector<LogCapture*> captures;
  std::deque<std::string> recentErrors;  ///< at most kRecentErrors, oldest first

  /// Buffered lines reach the disk at exit too.
  ~LogState() {
    if (file.is_open()) file.flush();
  }
};

constexpr size_t kRecentErrors = 8;

LogState& S() {
  static LogState state;
  return state;
}

std::filesystem::path Older(const std::string& path, int generation) {
  return std::filesystem::path(path + "." + std::to_string(generation));
}

/// "tilerush.log" -> ".1" -> ".2"; the oldest goes. Renames keep every line already
/// written, so a full disk cannot empty the log this way.
void Rotate(LogState& s) {
  s.file.close();
  std::error_code ec;
  for (int g = Log::kRotateKeep; g > 1; --g) {
    if (std::filesystem::exists(Older(s.path, g - 1), ec))
      std::filesystem::rename(Older(s.path, g - 1), Older(s.path, g), ec);
  }
  std::filesystem::rename(s.path, Older(s.path, 1), ec);
  s.file.open(s.path);
  s.size = 0;
}

/// Says once on stderr that the log lost entries (a full disk, a file gone read-only).
void CheckWritten(LogState& s, int err) {
  if (s.file.good()) {
    s.failed = false;
    return;
  }
  if (!s.failed) {
    const std::string reason = err != 0 ? std::strerror(err) : "write failed";
    std::fprintf(stderr, "tilerush: the log file %s cannot be written (%s): entries are being lost\n",
                 s.path.c_str(), reason.c_str());
    s.failed = true;
  }
  s.file.clear();
}

void ToFile(LogState& s, LogLevel level, const std::string& line) {
  if (s.size + line.size() > s.rotateSize && s.size > 0) Rotate(s);
  if (!s.file.is_open()) return;
  errno = 0;
  s.file << line;
  s.size += line.size();
  // Information is buffered; anything worse is on disk before the call returns.
  if (level != LogLevel::Info && level != LogLevel::Debug) s.file.flush();
  CheckWritten(s, errno);
}

/// stderr; in the browser the console, at the entry's level (console.debug, .info, .warn, .error).
void ToConsole(LogLevel level, const std::string& line) {
#if defined(__EMSCRIPTEN__)
  const int kind = level == LogLevel::Debug     ? EM_LOG_DEBUG  // hidden by the console's default levels
                   : level == LogLevel::Info    ? EM_LOG_INFO
                   : level == LogLevel::Warning ? EM_LOG_WARN
                                                : EM_LOG_ERROR;
  emscripten_log(EM_LOG_CONSOLE | kind, "%.*s", static_cast<int>(line.size() - 1), line.c_str());
#else
  (void)level;
  std::fputs(line.c_str(), stderr);
#endif
}

}  // namespace

namespace Log {

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Exception:
      return "exception";
  }
  return "?";
}

void Write(LogLevel level, std::string_view message, const Object* context) {
  LogState& s = S();
  std::string contextName = context != nullptr ? std::string(context->DebugName()) : std::string();
  const std::lock_guard lock(s.mutex);
  for (LogCapture* c : s.captures) c->entries_.push_back({level, std::string(message), contextName});
  const bool quiet = level == LogLevel::Info || level == LogLevel::Debug;
  // Debug lines are for a verbose run only, where they go wherever information goes.
  if (level == LogLevel::Debug && !s.echoDebug) return;
  const bool toStderr = quiet ? s.echoInfo && s.echoStderr : s.echoStderr;
  const bool error = level == LogLevel::Error || level == LogLevel::Exception;
  if (!toStderr && !s.file.is_open() && !error) return;
  std::string line = std::string("[") + LevelName(level) + "] " + std::string(message);
  if (!contextName.empty()) line += " (" + contextName + ")";
  if (error) {
    if (s.recentErrors.size() == kRecentErrors) s.recentErrors.pop_front();
    s.recentErrors.push_back(line);
  }
  line += '\n';
  if (toStderr) ToConsole(level, line);
  if (s.file.is_open()) ToFile(s, level, line);
}

void Debug(std::string_view message, const Object* context) {
  Write(LogLevel::Debug, message, context);
}
void Info(std::string_view message, const Object* context) {
  Write(LogLevel::Info, message, context);
}
void Warning(std::string_view message, const Object* context) {
  Write(LogLevel::Warning, message, context);
}
void Error(std::string_view message, const Object* context) {
  Write(LogLevel::Error, message, context);
}
void Exception(const std::exception& e, const Object* context) {
  Write(LogLevel::Exception, e.what(), context);
}

bool OpenFile(const std::string& path) {
  LogState& s = S();
  const std::lock_guard lock(s.mutex);
  if (s.file.is_open()) {
    s.file.flush();
    s.file.close();
  }
  s.path = path;
  s.failed = false;
  if (path.empty()) return true;
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  s.size = ec ? 0 : size;
  s.file.open(path);
  if (s.file.is_open() && s.size >= s.rotateSize) Rotate(s);
  return s.file.is_open();
}

std::string OpenFileError() {
  const std::lock_guard lock(S().mutex);
  return S().file.Error();
}

void Flush() {
  LogState& s = S();
  const std::lock_guard lock(s.mutex);
  if (!s.file.is_open()) return;
  errno = 0;
  s.file.flush();
  CheckWritten(s, errno);
}

void SetRotateSize(uintmax_t bytes) {
  const std::lock_guard lock(S().mutex);
  S().rotateSize = bytes;
}

std::vector<std::string> RecentErrors() {
  LogState& s = S();
  const std::lock_guard lock(s.mutex);
  return {s.recentErrors.begin(), s.recentErrors.end()};
}

void SetEchoInfo(bool echo) {
  const std::lock_guard lock(S().mutex);
  S().echoInfo = echo;
  S().echoDebug = echo;
}
void SetEchoDebug(bool echo) {
  const std::lock_guard lock(S().mutex);
  S().echoDebug = echo;
}
void SetEchoToStderr(bool echo) {
  const std::lock_guard lock(S().mutex);
  S().echoStderr = echo;
}

}  // namespace Log

LogCapture::LogCapture() {
  const std::lock_guard lock(S().mutex);
  S().captures.push_back(this);
}
LogCapture::~LogCapture() {
  const std::lock_guard lock(S().mutex);
  std::erase(S().captures, this);
}

size_t LogCapture::Count(LogLevel level, std::string_view message) const {
  size_t n = 0;
  for (const auto& e : entries_) n += e.level == level && (message.empty() || e.message == message);
  return n;
}

}  // namespace engine
