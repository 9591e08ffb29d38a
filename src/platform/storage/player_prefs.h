#pragma once
// Player preferences: a small persistent key-value store.
//
//   GetString / SetString    text values (a missing key reads as the default, "" unless given)
//   GetInt    / SetInt       32-bit integers
//   GetFloat  / SetFloat     floats (finite only: JSON has no NaN or infinity)
//   HasKey, DeleteKey, DeleteAll
//   Save                     retries a write that failed; otherwise nothing to do
//   Reload                   forgets the memory copy; the next call reads the file again
//
// Kept as one JSON object in "prefs.json" in the data folder (see storage.h),
// loaded on first use and rewritten atomically by every Set and Delete, so a
// change is on disk when the call returns. A key holds one type: reading it as
// another type gives the caller's default, as does a missing key.
//
// Failures never throw and never lose what is in memory:
//   - a damaged file (unreadable, not JSON, not an object) is logged as an error
//     naming the file and the reason, renamed aside (Storage::KeepAside) and the
//     store starts empty;
//   - a failed write is logged as an error; the value stays in memory and the
//     next Set, Delete or Save writes the whole store again;
//   - a data folder that cannot be written to is logged as an error and the file
//     is still read from it.
// Main thread only.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
 public:
  /// The string under `key`, or `defaultValue` when missing or not a string.
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  /// Stores `value` under `key` and writes the file. Keys and values must be
  /// valid UTF-8 (JSON text); anything else is refused with an error entry.
  static void SetString(std::string_view key, std::string_view value);

  /// The integer under `key`, or `defaultValue` when missing, not an integer
  /// or outside the 32-bit range (a hand-edited file).
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);

  /// The float under `key`, or `defaultValue` when missing or not a float.
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  /// A NaN or infinite value is refused with an error entry (JSON cannot hold it).
  static void SetFloat(std::string_view key, float value);

  static bool HasKey(std::string_view key);
  /// Removes `key` (nothing happens when it is missing) and writes the file.
  static void DeleteKey(std::string_view key);
  /// Removes every key and writes an empty store.
  static void DeleteAll();
  /// Every change is already written; this only retries a write that failed.
  static void Save();

  /// Drops the in-memory copy; the next call loads the file from the data
  /// folder current at that moment. For tests and for a change of data folder.
  static void Reload();
  /// The file the store uses: "prefs.json" in the data folder.
  static constexpr const char* kFileName = "prefs.json";
};

}  // namespace engine
