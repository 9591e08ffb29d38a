// The save of a full record as the game makes it, SavedDataController::SaveData
// (its event, serialising, temporary file, fsync, rename, folder fsync): the cost
// every coin, level and setting change pays. Target: at most 2 ms median, wall time.
//
// The data folder is a fresh folder under TMPDIR (or /tmp); set TILERUSH_BENCH_DIR
// to measure another disk.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/saved_data.h"
#include "app/saved_data_controller.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/storage/storage.h"
#include "toolkit/inventory/persistent_data_files.h"

namespace {

namespace fs = std::filesystem;

/// A record as full as the game makes it: its three counts and a wardrobe of skins.
tilerush::SavedData FullRecord() {
  using tilerush::SavedDataTUType;
  tilerush::SavedData data;
  data.inventory.SetCount(SavedDataTUType::LEVEL_IDX, 1234);
  data.inventory.SetCount(SavedDataTUType::CURRENCY, 987654321);
  data.inventory.SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, 4567);
  for (int i = 0; i < 64; ++i) {
    data.inventory.SetCount(SavedDataTUType(tilerush::SavedDataTUCategory::SKIN, "skin_" + std::to_string(i)),
                            1);
  }
  data.audioEnabled = true;
  return data;
}

fs::path BenchFolder() {
  const char* chosen = std::getenv("TILERUSH_BENCH_DIR");
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      (fs::path(chosen != nullptr ? chosen : (tmp != nullptr ? tmp : "/tmp")) / "tilerush-save-bench-XXXXXX")
          .string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

void BM_SaveFullRecord(benchmark::State& state) {
  const fs::path folder = BenchFolder();
  if (folder.empty()) {
    state.SkipWithError("cannot create a bench folder");
    return;
  }
  engine::Storage::SetDataFolder(folder);
  {
    engine::Scene scene;
    tilerush::SavedDataController& store =
        scene.CreateGameObject("SavedData").AddComponent<tilerush::SavedDataController>();
    store.SavedData() = FullRecord();  // the first access writes the fresh file, outside the timing
    engine::LogCapture quiet;          // a failing save would log every iteration
    for (auto _ : state) store.SaveData();
    if (quiet.Count(engine::LogLevel::Error) != 0) state.SkipWithError("the save failed");
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(folder / "saved_data.json"));
  engine::Storage::SetDataFolder({});
  std::error_code ec;
  fs::remove_all(folder, ec);
}
BENCHMARK(BM_SaveFullRecord)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// The text alone, for telling the serialiser's share from the disk's.
void BM_SerializeFullRecord(benchmark::State& state) {
  const tilerush::SavedData data = FullRecord();
  for (auto _ : state) {
    toolkit::OrderedJson j;
    to_json(j, data);
    benchmark::DoNotOptimize(j.dump());
  }
}
BENCHMARK(BM_SerializeFullRecord)->Unit(benchmark::kMicrosecond);

/// The text of a save holding `keys` inventory keys (150,000 of them: 3.8 MB, under the
/// save's size cap). Reading it must cost the length of the text: the JSON library's
/// callback parser made this quadratic (3.2 s for 150,000 keys).
std::string SaveWithKeys(int64_t keys) {
  std::string text = R"({"inventory":{"keys":[)";
  for (int64_t i = 0; i < keys; ++i)
    text += (i ? "," : "") + std::string(R"({"type":1,"id":"s)") + std::to_string(i) + "\"}";
  text += R"(],"values":[)";
  for (int64_t i = 0; i < keys; ++i) text += i ? ",1" : "1";
  return text + R"(]},"vibrationEnabled":true,"audioEnabled":false})";
}

void BM_ReadSaveWithManyKeys(benchmark::State& state) {
  const std::string text = SaveWithKeys(state.range(0));
  for (auto _ : state) {
    tilerush::SavedData data;
    tilerush::ReadJson(toolkit::ParseJsonStrict(text), data);
    benchmark::DoNotOptimize(data);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadSaveWithManyKeys)
    ->Unit(benchmark::kMillisecond)
    ->RangeMultiplier(4)
    ->Range(2343, 150000)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
