// The save's load as the game runs it: the input is the save file in a data folder,
// read through its size cap, checked, repaired or kept aside, and written back. The
// record then loaded again from what was written must hold the same counts.

#include <cstdlib>
#include <filesystem>

#include "app/saved_data_controller.h"
#include "fuzz_support.h"
#include "platform/scene/scene.h"
#include "platform/storage/storage.h"

namespace {
constexpr const char* kFile = "saved_data.json";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tilerush::fuzz::QuietLog();
  engine::Storage::SetDataFolder(tilerush::fuzz::ScratchFolder());
  // The files are thrown away: no waiting for the disk (a sync per input runs at 459 a second).
  engine::Storage::SetDurableWrites(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const fs::path& folder = tilerush::fuzz::ScratchFolder();
  // Kept-aside copies would pile up: the folder holds this input only.
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
  tilerush::fuzz::WriteInput(folder / kFile, data, size);
  engine::Scene scene;
  auto& first = scene.CreateGameObject("A").AddComponent<tilerush::SavedDataController>();
  first.dataPath = kFile;
  const tilerush::SavedData loaded = first.SavedData();
  // What the load leaves in place is a save the game reads as it is.
  auto& second = scene.CreateGameObject("B").AddComponent<tilerush::SavedDataController>();
  second.dataPath = kFile;
  const tilerush::SavedData again = second.SavedData();
  if (again.inventory.Count() != loaded.inventory.Count()) std::abort();
  for (const auto& [type, count] : loaded.inventory)
    if (again.inventory.GetCount(type) != count) std::abort();
  return 0;
}
