#include "platform/log/log.h"

#include <cstdio>
#include <fstream>

#include "platform/core/ref.h"

namespace engine {
namespace {

struct LogState {
  std::ofstream file;
  bool echoInfo = false;
  bool echoStderr = true;
  std::vector<LogCapture*> captures;
};

LogState& S() {
  static LogState state;
  return state;
}

}  // namespace

namespace Log {

const char* LevelName(LogLevel level) {
  switch (level) {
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
  for (LogCapture* c : s.captures) c->entries_.push_back({level, std::string(message), contextName});
  const bool toStderr = level == LogLevel::Info ? s.echoInfo && s.echoStderr : s.echoStderr;
  if (toStderr || s.file.is_open()) {
    std::string line = std::string("[") + LevelName(level) + "] " + std::string(message);
    if (!contextName.empty()) line += " (" + contextName + ")";
    line += '\n';
    if (toStderr) std::fputs(line.c_str(), stderr);
    if (s.file.is_open()) {
      s.file << line;
      s.file.flush();
    }
  }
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
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return true;
  s.file.open(path, std::ios::app);
  return s.file.is_open();
}

void SetEchoInfo(bool echo) {
  S().echoInfo = echo;
}
void SetEchoToStderr(bool echo) {
  S().echoStderr = echo;
}

}  // namespace Log

LogCapture::LogCapture() {
  S().captures.push_back(this);
}
LogCapture::~LogCapture() {
  std::erase(S().captures, this);
}

size_t LogCapture::Count(LogLevel level, std::string_view message) const {
  size_t n = 0;
  for (const auto& e : entries_) n += e.level == level && (message.empty() || e.message == message);
  return n;
}

}  // namespace engine
