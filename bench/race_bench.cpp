// The race at full size, headless, on the starter content.
//
//   BM_RaceFrame      logic and physics of one race frame: 4 characters on the
//                     "meadow" section (about 600 tiles), the bot steering the player
//                     through the touch input, the AI steering, and the player's wave
//                     kept expanding. Target: at most 50 us median ("median_us").
//                     "allocs_per_frame": heap allocations per frame once the race runs,
//                     counted by this binary's global operator new over every frame
//                     from the start of each level (Go) to its end, the first level of
//                     a fresh scene included. Target: 0.
//                     vibrations:0 runs with the vibration setting off, vibrations:1 with
//                     it on: the latter adds what the Android bridge's calls cost (on the
//                     desktop, its stand-in device records every call).
//   BM_RaceFrameCharacters  the frame of BM_RaceFrame with 4, 16, 32 or 64 characters
//                     (more spawn points in the start zone). Targets: at 16 at most 40 us;
//                     at 64 at most 4 times the frame at 16.
//   BM_RaceFrameWave  the frame of BM_RaceFrame with no wave (radius:0) or with the
//                     player's wave kept growing to radius 15 (radius:15). Target: the
//                     radius-15 wave adds at most 10 us to the median.
//   BM_Vibration      one accepted vibration alone, once warmed up (the bridge set
//                     up, its records rolled over): on the desktop a one-shot effect is
//                     made, played and released through the stand-in device.
//                     "allocs": heap allocations per vibration. Target: 0.
//   BM_LevelHeadless  whole levels (warm-up, race, result) played by the bot, as the
//                     race runner plays them: the first 100 levels of a new game, so
//                     that every run plays the same ones. "x_realtime": game seconds
//                     per wall second. Target: at least 1,000.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "characters/character.h"
#include "characters/player.h"
#include "characters/special_attack.h"
#include "core/core_controller.h"
#include "core/section.h"
#include "platform/android/desktop_android.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "scenes/autoplay/autoplay_bot.h"
#include "scenes/race_scene.h"
#include "support/allocation_counter.h"
#include "toolkit/vibration/vibration_manager.h"

namespace {

using namespace tilerush;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;
constexpr uint32_t kSeed = 2024;

bool LevelOver(const CoreController& core) {
  const auto* state = core.GameStateMachine.CurrentState();
  return state == &core.GS_WON || state == &core.GS_GAME_OVER;
}

/// A scene, the bot, and a level on one section, started and run for a moment.
struct Race {
  explicit Race(const char* section) : race(Options()), bot(race.Scene(), race.Core(), kSeed) {
    if (section != nullptr) sectionTemplate = race.Data().FindSection(section);
    race.Scene().RunFrame(kFrame);
  }

  static RaceSceneOptions Options() {
    engine::GlobalRandom::Seed(kSeed);
    RaceSceneOptions options;
    options.coreSeed = kSeed;
    return options;
  }

  void Frame() {
    bot.Tick();
    race.Scene().RunFrame(kFrame);
  }

  /// Warm-up and start: the next frame is the race's first.
  void Restart() {
    CoreController& core = race.Core();
    if (sectionTemplate != nullptr) core.debugForcedLevel = {engine::Ref<Section>(sectionTemplate)};
    core.Warmup(core.CurrentLevelIdx());
    Frame();
    core.Go();
  }

  /// Keeps the player's wave expanding (a full-size forced wave, relaunched when it ends).
  void KeepWave() {
    Player* player = race.Core().CurrentPlayer();
    Character* chara = player != nullptr ? player->character.Get() : nullptr;
    SpecialAttack* attack = chara != nullptr ? chara->specialAttack.Get() : nullptr;
    if (attack != nullptr && !attack->isAttacking() && chara->isAlive() && !chara->isWin())
      attack->MakeSpecialAttack(true);
  }

  /// More spawn points in the start zone of the section template (its four and
  /// `count` - 4 more), and palette entries enough for `count` characters. Sixteen
  /// stand in two rows of six, 2 m apart; more stand in rows of ten, 1.5 m apart.
  void Characters(int count) {
    engine::Scene& scene = race.Scene();
    const int more = count - 4;
    for (int i = 0; i < more; ++i) {
      engine::GameObject& spawn = scene.CreateGameObject("Spawn", &sectionTemplate->GetTransform());
      spawn.GetTransform().SetLocalPosition(
          more <= 12 ? engine::Vector3{-5.5f + 2.0f * static_cast<float>(i % 6), 0.0f, i < 6 ? 4.5f : 7.0f}
                     : engine::Vector3{-6.75f + 1.5f * static_cast<float>(i % 10), 0.0f,
                                       3.0f + 1.5f * static_cast<float>(i / 10)});
      sectionTemplate->listSpawn.emplace_back(&spawn.GetTransform());
    }
    std::vector<ColorChara>& palette = race.Data().coreDef->listColorCharacter;
    for (size_t i = 0; palette.size() < static_cast<size_t>(count); ++i) palette.push_back(palette[i]);
  }

  RaceScene race;
  AutoplayBot bot;
  Section* sectionTemplate = nullptr;
};

/// Runs race frames, restarting the level when it ends, and reports the median and
/// the 90th percentile frame times. `beforeFrame` runs untimed before each frame.
template <class Before>
void TimeFrames(benchmark::State& state, Race& race, Before beforeFrame) {
  std::vector<double> times;
  times.reserve(1 << 20);
  for (auto _ : state) {
    if (LevelOver(race.race.Core())) {
      state.PauseTiming();
      race.Restart();
      state.ResumeTiming();
    }
    beforeFrame();
    const auto start = Clock::now();
    race.Frame();
    if (times.size() < times.capacity())
      times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  state.counters["median_us"] = times.empty() ? 0.0 : times[times.size() / 2];
  state.counters["p90_us"] = times.empty() ? 0.0 : times[times.size() * 9 / 10];
}

void BM_RaceFrame(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  toolkit::VibrationManager::LogEnabled = false;
  toolkit::VibrationManager::Enabled = state.range(0) != 0;
  Race race("meadow");
  race.Restart();
  std::vector<double> times;
  times.reserve(1 << 20);
  long long allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    if (LevelOver(race.race.Core())) {
      state.PauseTiming();
      race.Restart();
      state.ResumeTiming();
    }
    race.KeepWave();
    const long long before = bench::Allocations();
    const auto start = Clock::now();
    race.Frame();
    const auto end = Clock::now();
    allocations += bench::Allocations() - before;
    if (times.size() < times.capacity())
      times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    ++frames;
  }
  std::sort(times.begin(), times.end());
  state.counters["median_us"] = times.empty() ? 0.0 : times[times.size() / 2];
  state.counters["p90_us"] = times.empty() ? 0.0 : times[times.size() * 9 / 10];
  state.counters["allocs_per_frame"] =
      frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  state.counters["allocs_total"] = static_cast<double>(allocations);
  toolkit::VibrationManager::Enabled = true;
}
BENCHMARK(BM_RaceFrame)->ArgName("vibrations")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// 4 to 64 characters on "meadow", the player's wave kept expanding as in BM_RaceFrame.
void BM_RaceFrameCharacters(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  toolkit::VibrationManager::LogEnabled = false;
  Race race("meadow");
  if (state.range(0) > 4) race.Characters(static_cast<int>(state.range(0)));
  race.Restart();
  TimeFrames(state, race, [&] { race.KeepWave(); });
  state.counters["characters"] = static_cast<double>(race.race.Core().Characters().size());
}
BENCHMARK(BM_RaceFrameCharacters)
    ->ArgName("characters")
    ->Arg(4)
    ->Arg(16)
    ->Arg(32)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

// The race frame of BM_RaceFrame with the player's forced wave kept growing to
// `radius` (0: no wave): what a wave of that size adds is the difference of the medians.
void BM_RaceFrameWave(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  toolkit::VibrationManager::LogEnabled = false;
  Race race("meadow");
  const auto radius = static_cast<float>(state.range(0));
  if (radius > 0.0f) race.race.Data().coreDef->charaDef.maxRadiusForceAttack = radius;
  race.Restart();
  TimeFrames(state, race, [&] {
    if (radius > 0.0f) race.KeepWave();
  });
}
BENCHMARK(BM_RaceFrameWave)->ArgName("radius")->Arg(0)->Arg(15)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_Vibration(benchmark::State& state) {
  using toolkit::VibrationManager;
  engine::Log::SetEchoToStderr(false);
  VibrationManager::LogEnabled = false;
  VibrationManager::Enabled = true;
  const auto vibrate = [] {
    VibrationManager::ResetThrottle();  // every vibration is accepted
    VibrationManager::Vibrate(VibrationManager::VibrationType::MEDIUM);
  };
  for (size_t i = 0; i < 2 * engine::android::DesktopAndroid::kRecordLimit; ++i) vibrate();
  const bench::AllocationScope allocations;
  for (auto _ : state) vibrate();
  allocations.Report(state);
}
BENCHMARK(BM_Vibration)->Unit(benchmark::kNanosecond);

void BM_LevelHeadless(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  toolkit::VibrationManager::LogEnabled = false;
  Race race(nullptr);
  CoreController& core = race.race.Core();
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  int64_t level = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const double began = race.race.Scene().Time().GameTime();
    core.Warmup(level);
    race.Frame();
    core.Go();
    for (int frame = 0; frame < 60 * 600 && !LevelOver(core); ++frame) race.Frame();
    if (core.GameStateMachine.CurrentState() == &core.GS_WON) ++level;
    gameSeconds += race.race.Scene().Time().GameTime() - began;
    wallSeconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  state.counters["x_realtime"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
  state.counters["game_s_per_level"] = gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelHeadless)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
