#include "toolkit/inventory/persistent_data_files.h"

#include <system_error>

#include "platform/log/log.h"
#include "platform/storage/storage.h"

namespace toolkit {

namespace fs = std::filesystem;

namespace {
std::string Quoted(const fs::path& p) {
  return "\"" + p.string() + "\"";
}
std::string Quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}
}  // namespace

engine::StorageResult<fs::path> PersitantDataUtils::GetFullPersitantPath(std::string_view subPath) {
  return engine::Storage::PathFor(subPath);
}

std::optional<fs::path> PersitantDataUtils::PathForLoad(std::string_view subPath) {
  auto path = GetFullPersitantPath(subPath);
  if (path) {
    engine::Log::Info("Loading " + path.Value().string());
    return std::move(path).Value();
  }
  // A folder that cannot be written to (a disk remounted read-only) may still hold
  // the player's progress. Reading it keeps that progress in play, and keeps a save
  // made once the folder works again from replacing it with fresh data.
  const auto folder = engine::Storage::ResolveDataFolder();
  // Only an unwritable folder that can still be resolved goes on to the read-only fallback; any
  // other failure gives no path, and the load ends as if nothing were stored.
  if (path.Status() != engine::StorageStatus::Unwritable || !folder) {
    engine::Log::Error("Cannot load the saved data " + Quoted(subPath) + ": " + path.Error());
    return std::nullopt;
  }
  engine::Log::Error("Saves of " + Quoted(subPath) + " will fail: " + path.Error() +
                     "; reading what is there");
  const fs::path readOnly = folder.Value() / fs::path(subPath);
  engine::Log::Info("Loading " + readOnly.string());
  return readOnly;
}

std::optional<std::string> PersitantDataUtils::ReadFile(const fs::path& path) {
  auto text = engine::Storage::ReadText(path, kMaxFileSize);
  if (text.Status() == engine::StorageStatus::Missing) return std::nullopt;
  if (!text) {
    Reject(path, text.Error());
    return std::nullopt;
  }
  return std::move(text).Value();
}

void PersitantDataUtils::Reject(const fs::path& path, std::string_view reason) {
  // The exception is built only to be logged, not thrown, so control goes on to move the file
  // aside.
  engine::Log::Exception(
      std::runtime_error("Save file " + Quoted(path) + " cannot be used: " + std::string(reason)));
  const auto aside = engine::Storage::KeepAside(path);
  if (aside) {
    engine::Log::Error("The unusable save file " + Quoted(path) + " was kept aside as " +
                       Quoted(aside.Value()) + "; fresh data replaces it");
  } else {
    engine::Log::Error("The unusable save file " + Quoted(path) +
                       " could not be kept aside: " + aside.Error());
  }
}

void PersitantDataUtils::KeepRepaired(std::string_view subPath, const fs::path& path,
                                      std::string_view original, const std::vector<std::string>& repairs,
                                      const std::function<bool()>& save) {
  std::string list;
  for (const std::string& r : repairs) list += (list.empty() ? "" : "; ") + r;
  // The original stays at its name until the repaired record replaces it: a copy goes
  // aside first, then the atomic write swaps the file. Whichever step fails (a full
  // disk), the next start still finds the progress, at the latest as the original.
  const auto aside = engine::Storage::KeepCopyAside(path, original);
  if (!aside) {
    engine::Log::Error("The save file " + Quoted(path) + " was repaired in memory (" + list +
                       ") but could not be kept aside: " + aside.Error() + "; the original stays in place");
    return;
  }
  const bool saved = save();
  engine::Log::Error(
      "The save file " + Quoted(path) + " was repaired: " + list + "; the original was kept aside as " +
      Quoted(aside.Value()) +
      (saved ? "" : "; the repaired data could not be written yet, the original stays in place"));
}

// Unlike a load, a save has no fallback for an unwritable folder: it logs the reason and returns
// false.
bool PersitantDataUtils::WriteFile(std::string_view subPath, std::string_view text) {
  const auto path = GetFullPersitantPath(subPath);
  if (!path) {
    engine::Log::Error("Cannot save the data " + Quoted(subPath) + ": " + path.Error());
    return false;
  }
  const auto written = engine::Storage::WriteTextAtomic(path.Value(), text);
  if (!written) {
    engine::Log::Error("Cannot save the data: " + written.Error());
    return false;
  }
  return true;
}

void PersitantDataUtils::LogSaveException(std::string_view subPath, const std::exception& e) {
  engine::Log::Exception(std::runtime_error("Cannot save the data " + Quoted(subPath) + ": " + e.what()));
}

void PersitantDataUtils::RemoveData(std::string_view subPath) {
  const auto path = GetFullPersitantPath(subPath);
  if (!path) return;
  std::error_code ec;
  // Only a regular file is deleted, never a directory of that name. remove() also returns false
  // when the file vanished after the check, so `ec` is tested to log real errors only.
  if (fs::is_regular_file(path.Value(), ec) && !fs::remove(path.Value(), ec) && ec) {
    engine::Log::Error("Cannot remove " + Quoted(path.Value()) + ": " + ec.message());
  }
}

}  // namespace toolkit
