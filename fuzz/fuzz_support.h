#pragma once
// What every fuzz target shares: the input as text, the starter data folder, a quiet
// log, a scratch folder for targets that read files, and the reading step that tells
// an expected refusal from a fault.
//
// A target calls its reader on the input; a JsonError (or the A/B loader's
// ABTestsDataError) is the reader refusing bad input, which is what it should do.
// Anything else that escapes, or any sanitizer report, is a fault libFuzzer keeps.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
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

/// A fresh folder of its own for a target that reads its input from a file (made
/// once per process, under the system's temporary folder).
inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "tilerush-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

/// Writes the input as the file `path` (its folder is made when missing).
inline void WriteInput(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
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
