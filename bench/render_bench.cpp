// Drawing the race through the window host and the scene renderer, on a hidden
// window (SDL's offscreen driver on Mesa's software GL here).
//
//   BM_RenderRaceFrame   CPU time to gather and submit one race frame: the "meadow"
//                        section (about 600 tiles), 4 characters running (the bot
//                        plays the player, its wave kept expanding: particles, flips,
//                        colour fades). Only the renderer's call is timed (the scene's
//                        frame runs untimed); the GPU's work is not waited for.
//                        "median_us": wall-clock, target at most 500; "cpu_us": the
//                        calling thread's CPU time alone (no waiting, no time lost
//                        to other processes). "draw_calls": target at
//                        most 40. "allocs_per_frame": target 0 (frames that rebuild the
//                        kept lists for a new level's renderers are left out).
//                        tiles:20000 adds kept tiles to reach 20,000: targets at most
//                        2 x the draw calls and 3 x the CPU time of tiles:600.
//   BM_RaceFrameRate     whole display frames (events, scene frame, 3D pass, swap,
//                        glFinish) of a race at 540 x 960 and 1080 x 1920: "fps".

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "characters/character.h"
#include "characters/player.h"
#include "characters/special_attack.h"
#include "core/core_controller.h"
#include "core/section.h"
#include "platform/host/window_host.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/render/camera.h"
#include "platform/render/frame_gather.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_renderer.h"
#include "platform/scene/transform.h"
#include "scenes/autoplay/autoplay_bot.h"
#include "scenes/race_scene.h"
#include "scenes/window_game.h"
#include "support/allocation_counter.h"
#include "toolkit/vibration/vibration_manager.h"

namespace {

using namespace tilerush;
using Clock = std::chrono::steady_clock;

/// The middle of the frame times (sorts them); 0 for none.
double Median(std::vector<double>& times) {
  if (times.empty()) return 0.0;
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

/// CPU time of the calling thread (not the rasteriser's threads, nor time waiting).
double ThreadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

double PerFrame(long long count, int64_t frames) {
  return frames > 0 ? static_cast<double>(count) / static_cast<double>(frames) : 0.0;
}
constexpr uint32_t kSeed = 2024;

struct DrawnRace {
  DrawnRace(int width, int height) : race(Options()), bot(race.Scene(), race.Core(), kSeed) {
    engine::Log::SetEchoToStderr(false);
    toolkit::VibrationManager::LogEnabled = false;
    engine::WindowHost::Options options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    options.fixedFrameTime = 1.0 / 60.0;
    std::string error;
    host = engine::WindowHost::Open(race.Scene(), options, error);
    if (!host) return;
    host->Renderer().SetStyle(GameRenderStyle(*race.Data().coreDef));
    host->beforeFrame = [this] { bot.Tick(); };
    sectionTemplate = race.Data().FindSection("meadow");
    Restart();
  }

  static RaceSceneOptions Options() {
    engine::GlobalRandom::Seed(kSeed);
    RaceSceneOptions options;
    options.coreSeed = kSeed;
    return options;
  }

  void Restart() {
    CoreController& core = race.Core();
    if (sectionTemplate != nullptr) core.debugForcedLevel = {engine::Ref<Section>(sectionTemplate)};
    core.Warmup(core.CurrentLevelIdx());
    host->Frame();
    core.Go();
    for (int i = 0; i < 30; ++i) host->Frame();
  }

  /// The next frame of the race, untimed: a new level once one ends, the wave kept going.
  void Advance() {
    if (Over()) Restart();
    KeepWave();
    bot.Tick();
    race.Scene().RunFrame(1.0 / 60.0);
  }

  bool Over() const {
    const auto* state = race.Core().GameStateMachine.CurrentState();
    return state == &race.Core().GS_WON || state == &race.Core().GS_GAME_OVER;
  }

  void KeepWave() {
    Player* player = race.Core().CurrentPlayer();
    Character* chara = player != nullptr ? player->character.Get() : nullptr;
    SpecialAttack* attack = chara != nullptr ? chara->specialAttack.Get() : nullptr;
    if (attack != nullptr && !attack->isAttacking() && chara->isAlive() && !chara->isWin())
      attack->MakeSpecialAttack(true);
  }

  /// Kept boxes laid out as further zones would be, 60 units and more ahead of the
  /// start (out of view, as the zones ahead are), up to `tiles` in all.
  void AddTilesUpTo(int tiles) {
    const int have = host->Renderer().Stats().keptInstances;
    engine::GameObject& root = race.Scene().CreateGameObject("ExtraTiles");
    for (int i = have; i < tiles; ++i) {
      engine::GameObject& t = race.Scene().CreateGameObject("Tile", &root.GetTransform());
      t.GetTransform().SetLocalPosition(
          {static_cast<float>(i % 150) - 75.0f, 0.1f, 60.0f + static_cast<float>(i / 150)});
      t.GetTransform().SetLocalScale({0.92f, 0.2f, 0.92f});
      t.AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box);
    }
  }

  RaceScene race;
  AutoplayBot bot;
  std::unique_ptr<engine::WindowHost> host;
  Section* sectionTemplate = nullptr;
};

void BM_RenderRaceFrame(benchmark::State& state) {
  DrawnRace drawn(540, 960);
  if (!drawn.host) {
    state.SkipWithError("no GL 3.3 window (set SDL_VIDEODRIVER=offscreen)");
    return;
  }
  engine::WindowHost& host = *drawn.host;
  drawn.AddTilesUpTo(static_cast<int>(state.range(0)));
  host.Frame();
  engine::SceneRenderer& renderer = host.Renderer();
  const engine::ViewportRect viewport = host.Viewport();
  std::vector<double> times, cpuTimes;
  times.reserve(1 << 16);
  cpuTimes.reserve(1 << 16);
  long long allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    drawn.Advance();
    glFinish();  // the previous frame's GPU work stays out of this one
    state.ResumeTiming();
    const long long before = bench::Allocations();
    const int rebuildsBefore = renderer.Stats().rebuilds;
    const auto start = Clock::now();
    const double cpuStart = ThreadCpuMicros();
    renderer.Render(drawn.race.Scene(), viewport.x, viewport.y, viewport.width, viewport.height,
                    host.DrawableWidth(), host.DrawableHeight());
    glFlush();
    const double cpuEnd = ThreadCpuMicros();
    const auto end = Clock::now();
    // A frame that rebuilds the kept lists (a new level's renderers) may grow them.
    if (renderer.Stats().rebuilds == rebuildsBefore) allocations += bench::Allocations() - before;
    if (times.size() < times.capacity()) {
      times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
      cpuTimes.push_back(cpuEnd - cpuStart);
    }
    ++frames;
  }
  state.counters["median_us"] = Median(times);
  state.counters["cpu_us"] = Median(cpuTimes);
  state.counters["draw_calls"] = renderer.Stats().drawCalls;
  state.counters["tiles"] = renderer.Stats().keptInstances;
  state.counters["rebuilds_per_frame"] = PerFrame(renderer.Stats().rebuilds, frames);
  state.counters["instances"] = renderer.Stats().instances;
  state.counters["triangles"] = renderer.Stats().triangles;
  state.counters["vertices"] = renderer.Stats().vertices;
  state.counters["allocs_per_frame"] = PerFrame(allocations, frames);
}
BENCHMARK(BM_RenderRaceFrame)
    ->ArgName("tiles")
    ->Arg(600)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

// The CPU side alone (what any GPU would cost the same): gathering the instances.
void BM_GatherRaceFrame(benchmark::State& state) {
  DrawnRace drawn(540, 960);
  if (!drawn.host) {
    state.SkipWithError("no GL 3.3 window (set SDL_VIDEODRIVER=offscreen)");
    return;
  }
  drawn.AddTilesUpTo(static_cast<int>(state.range(0)));
  drawn.host->Frame();
  engine::FrameGather gather;
  engine::FrameGather::Output out;
  engine::Camera& camera = *engine::Camera::Main(drawn.race.Scene());
  const engine::RenderStyle style = drawn.host->Renderer().Style();
  const engine::Matrix4x4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
  gather.Gather(drawn.race.Scene(), camera, viewProjection, style, out);
  std::vector<double> times;
  times.reserve(1 << 16);
  long long allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    drawn.Advance();
    state.ResumeTiming();
    const long long before = bench::Allocations();
    const auto start = Clock::now();
    gather.Gather(drawn.race.Scene(), camera, viewProjection, style, out);
    const auto end = Clock::now();
    if (!out.keptReset) allocations += bench::Allocations() - before;
    ++frames;
    if (times.size() < times.capacity())
      times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  state.counters["median_us"] = Median(times);
  state.counters["allocs_per_frame"] = PerFrame(allocations, frames);
}
BENCHMARK(BM_GatherRaceFrame)
    ->ArgName("tiles")
    ->Arg(600)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

void BM_RaceFrameRate(benchmark::State& state) {
  DrawnRace drawn(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!drawn.host) {
    state.SkipWithError("no GL 3.3 window (set SDL_VIDEODRIVER=offscreen)");
    return;
  }
  int64_t frames = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    if (drawn.Over()) {
      state.PauseTiming();
      drawn.Restart();
      state.ResumeTiming();
    }
    drawn.host->Frame();
    glFinish();
    ++frames;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  state.counters["fps"] = seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0;
}
BENCHMARK(BM_RaceFrameRate)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace
BENCHMARK_MAIN();
