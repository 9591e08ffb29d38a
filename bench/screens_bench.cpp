// What the game's screens cost, in the whole app scene on the starter content.
//
//   BM_MenuFrame/screens:0|1   a frame of the warmed-up level behind the menus, without
//                      the screens, and with every screen built and hidden: hidden
//                      menus are inactive, in no update list. Target: within 5 %.
//                      "per_frame_list": the update list's length during the run.
//   BM_HiddenScreensOverhead   the two cases in turns in one scene (its screens switched
//                      off between batches), so that the machine's drifts hit both
//                      alike: "overhead_pct" = (with - without) / without.
//   BM_ScreenSwitch    the root controller's switch (show one screen, hide the rest),
//                      in turns between the main menu and the race screen (whose pips
//                      are rebuilt at each showing). Target: at most 1 ms.
//   BM_IdleScreenFrame a frame with the main menu shown and at rest. "allocs": heap
//                      allocations per frame. Target: 0.
//   BM_CountingFrame   a frame while the race screen's score counter counts up (a
//                      new target each second). "allocs" per frame. Target: 0.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/app_controller.h"
#include "core/core_controller.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/storage/storage.h"
#include "scenes/app_scene.h"
#include "support/allocation_counter.h"
#include "toolkit/ui/ui_incrementable_counter.h"
#include "toolkit/ui/ui_menus_controller.h"
#include "ui/ui_core_game.h"
#include "ui/ui_root_controller.h"

namespace {

using namespace tilerush;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;

/// The save goes to a folder of the benchmark's own.
void UseBenchFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path p = std::filesystem::temp_directory_path() / "tilerush-screens-bench";
    std::filesystem::create_directories(p);
    return p;
  }();
  engine::Storage::SetDataFolder(folder);
}

struct Game {
  explicit Game(bool screens) {
    UseBenchFolder();
    engine::GlobalRandom::Seed(11);
    AppSceneOptions options;
    options.race.coreSeed = 11;
    options.screens = screens;
    options.fakeAds = false;
    scene = std::make_unique<AppScene>(options);
    Frames(30);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Scene().RunFrame(kFrame);
  }
  UIRootController& Root() const { return *scene->UIRoot()->GetComponent<UIRootController>(); }
  /// Every menu hidden and its hide animation over.
  void HideAll() {
    scene->UIRoot()->GetComponent<toolkit::UIMenusController>()->HideAll();
    Frames(30);
  }
  std::unique_ptr<AppScene> scene;
};

void BM_MenuFrame(benchmark::State& state) {
  engine::Log::SetEchoInfo(false);
  Game game(state.range(0) != 0);
  if (game.scene->UIRoot() != nullptr) game.HideAll();
  for (auto _ : state) game.scene->Scene().RunFrame(kFrame);
  state.counters["per_frame_list"] =
      static_cast<double>(game.scene->Scene().ProcessCount(engine::Process::Update));
}
BENCHMARK(BM_MenuFrame)->ArgName("screens")->Arg(0)->Arg(1);

void BM_HiddenScreensOverhead(benchmark::State& state) {
  // One scene (the app's services are single instances): its screens switched off
  // altogether between the batches stand for the scene without them.
  Game game(true);
  game.HideAll();
  engine::GameObject& ui = *game.scene->UIRoot();
  engine::Scene& scene = game.scene->Scene();
  constexpr int kBatch = 200;
  double withSeconds = 0.0, withoutSeconds = 0.0;
  for (auto _ : state) {
    ui.SetActive(false);
    auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) scene.RunFrame(kFrame);
    auto t1 = Clock::now();
    ui.SetActive(true);
    auto t1b = Clock::now();
    for (int i = 0; i < kBatch; ++i) scene.RunFrame(kFrame);
    auto t2 = Clock::now();
    withoutSeconds += std::chrono::duration<double>(t1 - t0).count();
    withSeconds += std::chrono::duration<double>(t2 - t1b).count();
  }
  state.counters["overhead_pct"] = 100.0 * (withSeconds - withoutSeconds) / withoutSeconds;
}
BENCHMARK(BM_HiddenScreensOverhead)->Unit(benchmark::kMillisecond);

void BM_ScreenSwitch(benchmark::State& state) {
  Game game(true);
  UIRootController& root = game.Root();
  bool race = false;
  for (auto _ : state) {
    race = !race;
    root.Switch(race ? static_cast<toolkit::UIMenuBase*>(root.coreGame.Get()) : root.mainMenu.Get());
    state.PauseTiming();
    game.Frames(1);  // the destruction of the old pips, deferred to the end of a frame
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ScreenSwitch)->Unit(benchmark::kMicrosecond);

void BM_IdleScreenFrame(benchmark::State& state) {
  Game game(true);
  game.Frames(60);  // the main menu's show animation is over
  const bench::AllocationScope allocations;
  for (auto _ : state) game.scene->Scene().RunFrame(kFrame);
  allocations.Report(state);
}
BENCHMARK(BM_IdleScreenFrame);

void BM_CountingFrame(benchmark::State& state) {
  Game game(true);
  UIRootController& root = game.Root();
  root.Switch(root.coreGame.Get());
  game.Frames(60);
  toolkit::UIIncrementableCounter& score = *root.coreGame->score;
  score.incDuration = 1.0f;
  int64_t target = 0;
  int64_t frame = 0;
  const bench::AllocationScope allocations;
  for (auto _ : state) {
    if (frame++ % 60 == 0) score.SetTargetValue(target += 12345);
    game.scene->Scene().RunFrame(kFrame);
  }
  allocations.Report(state);
  state.counters["counting"] = score.InProcessList(engine::Process::Update) ? 1 : 0;
}
BENCHMARK(BM_CountingFrame);

}  // namespace

BENCHMARK_MAIN();
