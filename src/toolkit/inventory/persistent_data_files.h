#pragma once
// PersitantDataUtils: the save files of plain records in the app's data folder.
//
//   GetFullPersitantPath(name)    the file `name` inside the data folder
//   LoadData<T>(name, out obj)    reads and checks the file; false when there is none
//                                 or it cannot be used
//   SaveData<T>(name, obj)        writes the record's compact JSON text atomically
//   RemoveData(name)              deletes the file when it exists
//
// A record type T provides `to_json(OrderedJson&, const T&)` (member order is the
// file's) and `ReadJson(const OrderedJson&, T&)` (see toolkit/data/json_read.h), found by ADL.
//
// What can go wrong, and what happens:
//   - no file: LoadData is false, nothing is logged beyond "Loading <path>";
//   - a file that cannot be read, is larger than kMaxFileSize, is not JSON or
//     does not hold a T: the reason goes to the log as an exception entry naming
//     the file and the JSON pointer, the file is renamed aside
//     ("<name>.corrupt-<timestamp>", named in an error entry) so that whatever it
//     held can still be recovered, and LoadData is false;
//   - a file that holds a record with a member missing inside it (a key without its
//     id) or an integer written as 5.0: what can be kept is kept (the member takes
//     its default, 5.0 reads as 5), a copy of the original is kept aside, the repaired
//     record is written over it, and an error entry lists each repair (a failed write
//     leaves the original in place, to be repaired again next time);
//   - a failed write: an error entry; the file keeps its previous content, since
//     every write goes through a temporary file, a sync and a rename;
//   - a data folder that cannot be written to: an error entry, and the file is
//     still read from it, so the progress it holds is neither hidden nor later
//     overwritten by fresh data.
// Names are plain file names: a name with a path separator is refused, so a save
// can never land outside the data folder.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/storage_result.h"
#include "toolkit/data/json_read.h"

namespace toolkit {

class PersitantDataUtils {
 public:
  /// Larger files are not save files (a full record is a few kilobytes).
  static constexpr uintmax_t kMaxFileSize = uintmax_t{4} << 20;

  /// The data folder + "/" + `subPath`; fails for an unusable folder or a name
  /// that is not a plain file name.
  static engine::StorageResult<std::filesystem::path> GetFullPersitantPath(std::string_view subPath);

  /// Reads the record saved under `subPath`. Members missing from the file keep
  /// the values of `defaults`. On false `obj` is empty.
  template <class T>
  static bool LoadData(std::string_view subPath, std::optional<T>& obj, const T& defaults = T{}) {
    obj.reset();
    const std::optional<std::filesystem::path> path = PathForLoad(subPath);
    if (!path) return false;
    const std::optional<std::string> text = ReadFile(*path);
    if (!text) return false;
    try {
      T read = defaults;
      JsonRepairs repairs;
      ReadJson(ParseJsonStrict(*text), read);
      if (!repairs.Notes().empty())
        KeepRepaired(subPath, *path, *text, repairs.Notes(), [&] { return SaveData(subPath, read); });
      obj = std::move(read);
      return true;
    } catch (const std::exception& e) {
      Reject(*path, e.what());
      return false;
    }
  }

  /// Writes `obj` as compact JSON text, replacing the file atomically. A failure
  /// is logged and returns false; nothing else happens.
  template <class T>
  static bool SaveData(std::string_view subPath, const T& obj) {
    std::string text;
    try {
      OrderedJson j;
      to_json(j, obj);
      text = j.dump();
    } catch (const std::exception& e) {
      // Text that is not UTF-8 cannot be written as JSON.
      LogSaveException(subPath, e);
      return false;
    }
    return WriteFile(subPath, text);
  }

  /// Deletes the file saved under `subPath`, when there is one.
  static void RemoveData(std::string_view subPath);

 private:
  static std::optional<std::filesystem::path> PathForLoad(std::string_view subPath);
  static std::optional<std::string> ReadFile(const std::filesystem::path& path);
  static void Reject(const std::filesystem::path& path, std::string_view reason);
  /// Keeps a copy of the repaired file's `original` text aside, then writes the
  /// repaired record over the file; the log lists the repairs. Until that write is
  /// durable the original stays at its own name.
  static void KeepRepaired(std::string_view subPath, const std::filesystem::path& path,
                           std::string_view original, const std::vector<std::string>& repairs,
                           const std::function<bool()>& save);
  static bool WriteFile(std::string_view subPath, std::string_view text);
  static void LogSaveException(std::string_view subPath, const std::exception& e);
};

}  // namespace toolkit
