#pragma once
// Test helpers for storage: a fresh folder per test and the environment
// variables that choose the data folder, restored afterwards.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/storage/player_prefs.h"
#include "platform/storage/storage.h"

namespace engine::testing {

/// A new empty folder under the system's temporary folder, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tilerush-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// Saves the variables that steer the data folder, and restores them (and the
/// explicit folder, and the preferences' memory) when the test ends.
class StorageEnvironment {
 public:
  static constexpr std::array<const char*, 3> kVariables = {Storage::kDataDirVariable, "XDG_DATA_HOME",
                                                            "HOME"};

  StorageEnvironment() {
    for (size_t i = 0; i < kVariables.size(); ++i) {
      if (const char* v = std::getenv(kVariables[i])) saved_[i] = v;
    }
  }
  ~StorageEnvironment() {
    for (size_t i = 0; i < kVariables.size(); ++i) Set(kVariables[i], saved_[i]);
    Storage::SetDataFolder({});
    Storage::SetWriteFault({});
    Storage::UnlockDataFolder();
    PlayerPrefs::Reload();
  }
  StorageEnvironment(const StorageEnvironment&) = delete;
  StorageEnvironment& operator=(const StorageEnvironment&) = delete;

  /// Sets `name` to `value`, or unsets it for nullopt.
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }

 private:
  std::array<std::optional<std::string>, kVariables.size()> saved_;
};

/// True when permission bits do not stop this process (root reads and writes anything).
inline bool PermissionsIgnored() {
  return ::geteuid() == 0;
}

}  // namespace engine::testing
