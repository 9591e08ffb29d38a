#pragma once
// A data folder of its own for each test, a scene, and helpers to read and
// plant files in the folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/storage.h"
#include "platform/storage_test_folder.h"

namespace tilerush::testing {

class DataFolderTest : public ::testing::Test {
 protected:
  DataFolderTest() {
    engine::Storage::SetDataFolder(folder.Path());
    engine::PlayerPrefs::Reload();
  }

  std::filesystem::path PathOf(const std::string& name) const { return folder.Path() / name; }

  std::string ReadFile(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  void WriteFile(const std::string& name, const std::string& text) const {
    std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
    out << text;
  }

  /// Files of the folder whose names start with `prefix`.
  std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix) const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    }
    return found;
  }

  engine::testing::StorageEnvironment environment;
  engine::testing::TempFolder folder;
  engine::Scene scene;
};

}  // namespace tilerush::testing
