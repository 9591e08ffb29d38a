/*
 * Turns SDK calls into JSON lines. The interface methods pack their arguments into an object for
 * Record, which puts the time, SDK and call name in front, logs the line and hands it to Append.
 * Append opens and closes the file for each event, so no descriptor is held between calls. The
 * only state kept is failing_, which limits reports to changes between working and failing.
 */
#include "platform/sdk/sdk_recorder.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/log/log.h"
#include "platform/storage/storage.h"

namespace engine {

namespace {

std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The part of the second that time_t cannot carry: 1740823964120 ms leaves 120, printed as
  // ".120Z".
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  // tm_year counts from 1900 and tm_mon from 0, so 125 and 2 print as 2025-03.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

std::string Reason(int err) {
  return std::system_category().message(err);
}

/// The float as its shortest decimal, so 12.9f is written 12.9 rather than
/// 12.899999618530273 (JSON numbers are doubles).
double ShortestDecimal(float value) {
  // Infinity and NaN skip the trip through text; the JSON dump writes them as null.
  return std::isfinite(value) ? std::strtod(fmt::format("{}", value).c_str(), nullptr)
                              : static_cast<double>(value);
}

/// Moves a full record aside so that the file stays small enough to read.
void RotateWhenFull(const std::filesystem::path& path) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  // A file that does not exist yet sets ec and ends here. The size is tested before the write, so
  // a file one byte under the limit still takes a whole further line.
  if (ec || size < SdkRecorder::kMaxFileSize) return;
  std::filesystem::path older = path;
  older += ".1";
  // An error is ignored here: the event is then appended to the full file.
  std::filesystem::rename(path, older, ec);
}

}  // namespace

void SdkRecorder::GameStarted(std::string_view levelNumber) {
  Record("publisher", "GameStarted", {{"levelNumber", levelNumber}});
}

void SdkRecorder::GameFinished(bool levelComplete, float score, std::string_view levelNumber) {
  Record("publisher", "GameFinished",
         {{"levelComplete", levelComplete}, {"score", ShortestDecimal(score)}, {"levelNumber", levelNumber}});
}

void SdkRecorder::ConfigureBuild(std::string_view buildVersion) {
  Record("analytics", "ConfigureBuild", {{"buildVersion", buildVersion}});
}

void SdkRecorder::ProgressionEvent(ProgressionStatus status, std::string_view progression,
                                   std::optional<int32_t> score) {
  nlohmann::ordered_json fields = {{"status", ProgressionStatusName(status)}, {"progression", progression}};
  // Without a score the key is left out, not written as null.
  if (score) fields["score"] = *score;
  Record("analytics", "ProgressionEvent", fields);
}

void SdkRecorder::AdRequested(std::string_view kind, std::string_view placement) {
  Record("ads", "AdRequested", {{"kind", kind}, {"placement", placement}});
}

void SdkRecorder::AdResult(std::string_view kind, std::string_view placement, std::string_view result) {
  Record("ads", "AdResult", {{"kind", kind}, {"placement", placement}, {"result", result}});
}

void SdkRecorder::Initialize() {
  Record("social", "Initialize", nlohmann::ordered_json::object());
}

void SdkRecorder::Record(std::string_view sdk, std::string_view call, const nlohmann::ordered_json& fields) {
  nlohmann::ordered_json event = {{"time", UtcNow()}, {"sdk", sdk}, {"call", call}};
  // A field named "time", "sdk" or "call" would overwrite the value set above.
  for (const auto& [name, value] : fields.items()) event[name] = value;
  // Arguments come from the game; text that is not UTF-8 is replaced, never refused.
  const std::string line = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // Logged before the file is tried, so an event that cannot be appended still reaches the log.
  Log::Info("SDK " + line);

  std::string error;
  if (Append(line + "\n", error)) {
    if (failing_) Log::Info("SDK events are recorded again in " + std::string(kFileName));
    failing_ = false;
  } else if (!failing_) {
    failing_ = true;
    Log::Warning("SDK events cannot be recorded: " + error);
  }
}

bool SdkRecorder::Append(const std::string& line, std::string& error) {
  const auto path = Storage::PathFor(kFileName);
  if (!path) {
    error = path.Error();
    return false;
  }
  // Has to come before opening: a descriptor opened earlier would follow the renamed file.
  RotateWhenFull(path.Value());
  // A regular file only: a FIFO planted there would block the game.
  const auto opened = Storage::OpenForAppend(path.Value());
  if (!opened) {
    error = opened.Error();
    return false;
  }
  const int fd = opened.Value();
  // One write per line: with O_APPEND a line is never interleaved with another writer's.
  size_t done = 0;
  while (done < line.size()) {
    // write may take fewer bytes than asked: if 300 of 500 go out, the next round sends the
    // remaining 200.
    const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Built before close, which may change errno.
      error = "cannot write \"" + path.Value().string() + "\": " + Reason(errno);
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  return true;
}

}  // namespace engine
