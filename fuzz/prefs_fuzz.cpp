// The preferences reader: any file is read or kept aside, and the store then reads
// and writes without fault (a file accepted must also be writable).

#include <stdlib.h>

#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/storage.h"

namespace {
std::filesystem::path gFolder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tilerush::fuzz::QuietLog();
  std::string pattern = (std::filesystem::temp_directory_path() / "tilerush-prefs-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  gFolder = pattern;
  engine::Storage::SetDataFolder(gFolder);
  // The files are thrown away: no waiting for the disk (a sync per input ran 459 inputs a second).
  engine::Storage::SetDurableWrites(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Damaged files are kept aside: clear them out so the folder stays small.
  for (const auto& entry : std::filesystem::directory_iterator(gFolder))
    std::filesystem::remove_all(entry.path());
  {
    std::ofstream out(gFolder / engine::PlayerPrefs::kFileName, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::PlayerPrefs::Reload();
  (void)engine::PlayerPrefs::GetString("Varn_GorselAdapter_Current_Cohort");
  (void)engine::PlayerPrefs::GetInt("a");
  (void)engine::PlayerPrefs::GetFloat("b");
  engine::PlayerPrefs::SetInt("fuzz", 1);  // rewrites the whole store
  return 0;
}
