#pragma once
// What every fuzz target shares: the input as text, the starter data folder, a quiet
// log, and the reading step that tells an expected refusal from a fault.
//
// A target calls its reader on the input; a JsonError (or the A/B loader's
// ABTestsDataError) is the reader refusing bad input, which is what it should do.
// Anything else that escapes, or any sanitizer report, is a fault libFuzzer keeps.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/log/log.h"
#include "toolkit/data/json_read.h"

namespace tilerush::fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// The content folder of the source tree (its starter files seed the corpora).
inline std::filesystem::path StarterData() {
  return TILERUSH_SOURCE_DATA_DIR;
}

/// Warnings about damaged input are expected by the thousand: keep them off stderr.
inline void QuietLog() {
  engine::Log::SetEchoToStderr(false);
  engine::Log::SetEchoInfo(false);
}

/// Runs `read` on the parsed input; a refusal ends the run quietly.
template <class Read>
void ReadParsed(std::string_view text, Read read) {
  try {
    read(toolkit::ParseJsonStrict(text));
  } catch (const toolkit::JsonError&) {
  }
}

}  // namespace tilerush::fuzz
