// Cost of persisting a small file (the size of the save file or the player
// preferences): every change in the game is written at once, so this is what a
// change costs. The two fsyncs dominate; the numbers depend on the disk.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/storage/storage.h"

namespace {

namespace fs = std::filesystem;

class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "tilerush-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::string SaveLikeText(size_t size) {
  std::string text = R"({"inventory":{"keys":[)";
  while (text.size() + 40 < size) text += R"({"type":11,"id":""},)";
  text += R"({"type":0,"id":""}],"values":[1,0]},"vibrationEnabled":true,"audioEnabled":false})";
  return text;
}

void BM_WriteTextAtomic2KB(benchmark::State& state) {
  BenchFolder folder;
  if (folder.Path().empty()) {
    state.SkipWithError("cannot create a temporary folder");
    return;
  }
  const fs::path file = folder.Path() / "save.json";
  const std::string text = SaveLikeText(2048);
  for (auto _ : state) {
    if (!engine::Storage::WriteTextAtomic(file, text)) {
      state.SkipWithError("write failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_WriteTextAtomic2KB)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ReadText2KB(benchmark::State& state) {
  BenchFolder folder;
  const fs::path file = folder.Path() / "save.json";
  if (folder.Path().empty() || !engine::Storage::WriteTextAtomic(file, SaveLikeText(2048))) {
    state.SkipWithError("cannot prepare the file");
    return;
  }
  for (auto _ : state) {
    auto text = engine::Storage::ReadText(file);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ReadText2KB)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
