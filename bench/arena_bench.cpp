// The arena at the size of the starter content, headless.
//
//   BM_SectionWarmupFirstBuild   what a warm-up does for its first section: the level
//                                drawn from the progression, a typical section ("meadow",
//                                about 600 tiles) instantiated, its navigation mesh baked
//                                from nothing and its zones set up with tiles from a warm
//                                pool. Target: at most 30 ms ("ms").
//   BM_SectionWarmupRebuild      the same section template built again: its mesh comes
//                                from the navigation cache. Target: at most 5 ms.
//   BM_IdleTiles/200, /20000     one frame of a scene holding that many idle tiles
//                                ("us" per frame).
//   BM_IdleTileOverhead          both sizes in turn; "overhead_pct" is how much more
//                                a frame costs with 20,000 idle tiles than with 200.
//                                Target: at most 5 %.
//   BM_IdleTileOverheadMoving    the same with a character body running back and
//                                forth over the tiles, so that the physics step (which
//                                is skipped while nothing moves) is part of every frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

#include "arena/generate_tile.h"
#include "arena/tile.h"
#include "arena/zone.h"
#include "base/core_behaviour.h"
#include "content/game_data.h"
#include "core/level_generator.h"
#include "core/section.h"
#include "platform/log/log.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/random/random.h"
#include "platform/scene/scene.h"
#include "toolkit/pooling/pools_manager.h"

namespace {

using namespace tilerush;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kTypicalSection = "meadow";

/// The starter data loaded into a playing scene with a pool manager and a level container.
struct Arena {
  Arena() {
    engine::Log::SetEchoToStderr(false);
    scene.CreateGameObject("Pools").AddComponent<toolkit::PoolsManager>();
    content::Report report;
    content::LoadGameData(scene, content::DefaultDataDir(), report, data);
    if (!report.Ok() || data.coreDef == nullptr) throw std::runtime_error("the starter data does not load");
    engine::GameObject& core = scene.CreateGameObject("Core");
    core.AddComponent<CoreDefProvider>(data.coreDef);
    container = &scene.CreateGameObject("DynamicCont", &core.GetTransform()).GetTransform();
    scene.SetPlaying(true);
  }

  /// The warm-up's level work: draw the level, build the section, bake, set the zones up.
  Section& Warmup(const Section& typical) {
    const SectionList level = LevelGenerator::GenerateLevel(*data.coreDef, 5, random, {}, {});
    benchmark::DoNotOptimize(level.data());
    Section& section = scene.Instantiate(typical, container);
    section.Setup(*data.coreDef);
    section.GetTransform().SetPosition(engine::Vector3::Zero());
    return section;
  }

  /// What the next warm-up's clean-up does: tiles back to the pool, the section gone.
  void Cleanup(Section& section) {
    toolkit::PoolsManager::ReleaseAllPooledChildren(*container);
    scene.DestroyImmediate(section.GetGameObject());
  }

  engine::Scene scene;
  content::GameData data;
  engine::Transform* container = nullptr;
  engine::Random random{42};
};

size_t TileCount(const Section& section) {
  size_t n = 0;
  for (const auto& zone : section.zonesTile) n += zone->listAllTiles.size();
  return n;
}

void SectionWarmup(benchmark::State& state, bool fromScratch) {
  Arena arena;
  const Section* typical = arena.data.FindSection(kTypicalSection);
  if (typical == nullptr) {
    state.SkipWithError("no typical section in the starter data");
    return;
  }
  // Fill the pool and the cache once, as an earlier level would have.
  arena.Cleanup(arena.Warmup(*typical));
  size_t tiles = 0;
  for (auto _ : state) {
    if (fromScratch) {
      state.PauseTiming();
      engine::NavMeshCache::Shared().Clear();
      state.ResumeTiming();
    }
    Section& section = arena.Warmup(*typical);
    state.PauseTiming();
    tiles = TileCount(section);
    arena.Cleanup(section);
    state.ResumeTiming();
  }
  state.counters["tiles"] = static_cast<double>(tiles);
}

void BM_SectionWarmupFirstBuild(benchmark::State& state) {
  SectionWarmup(state, true);
}
void BM_SectionWarmupRebuild(benchmark::State& state) {
  SectionWarmup(state, false);
}
BENCHMARK(BM_SectionWarmupFirstBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SectionWarmupRebuild)->Unit(benchmark::kMillisecond);

/// A scene holding `count` settled tiles in one zone (grids of 100 x 100 at most).
struct IdleTiles {
  explicit IdleTiles(int count) {
    engine::GameObject& go = arena.scene.CreateGameObject("Zone", arena.container);
    Zone& zone = go.AddComponent<Zone>();
    zone.parentGenerateTiles = &go;
    for (int left = count, k = 0; left > 0; ++k) {
      const int rows = std::min(left, 10000) / 100 > 0 ? std::min(left, 10000) / 100 : 1;
      const int cols = std::min(left, 10000) / rows;
      engine::GameObject& grid = arena.scene.CreateGameObject("Grid", &go.GetTransform());
      grid.GetTransform().SetPosition({0.0f, 0.0f, 110.0f * static_cast<float>(k)});
      GenerateTile& generator = grid.AddComponent<GenerateTile>();
      generator.xCount = rows;
      generator.zCount = cols;
      left -= rows * cols;
    }
    zone.Setup();
    tiles = zone.listAllTiles.size();
    for (int i = 0; i < 120; ++i) arena.scene.RunFrame(kFrame);  // let anything pending settle
  }

  /// Adds a character-sized body running along the first grid's long side.
  void AddRunner() {
    engine::GameObject& go = arena.scene.CreateGameObject("Runner", arena.container);
    go.GetTransform().SetPosition({0.5f, 0.0f, 5.0f});
    engine::CapsuleCollider& capsule = go.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(2.0f);
    capsule.SetCenter({0.0f, 1.0f, 0.0f});
    runner = &go.AddComponent<engine::RigidBody>();
    runner->SetFreezeRotation(true);
  }

  void Frame() {
    if (runner != nullptr) {
      // Back and forth over 40 units of tiles, at a character's speed.
      const bool out = (frame++ / 400) % 2 == 0;
      runner->SetVelocity({0.0f, 0.0f, out ? 6.0f : -6.0f});
    }
    arena.scene.RunFrame(kFrame);
  }

  /// Median wall time of `frames` frames, microseconds.
  double MedianFrameUs(int frames) {
    std::vector<double> times;
    times.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
      const auto start = Clock::now();
      Frame();
      times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + frames / 2, times.end());
    return times[static_cast<size_t>(frames / 2)];
  }

  Arena arena;
  size_t tiles = 0;
  engine::RigidBody* runner = nullptr;
  long frame = 0;
};

void BM_IdleTiles(benchmark::State& state) {
  IdleTiles world(static_cast<int>(state.range(0)));
  for (auto _ : state) world.arena.scene.RunFrame(kFrame);
  state.counters["tiles"] = static_cast<double>(world.tiles);
  state.counters["in_frame_list"] =
      static_cast<double>(world.arena.scene.ProcessCount(engine::Process::Update));
}
BENCHMARK(BM_IdleTiles)->Arg(200)->Arg(20000)->Unit(benchmark::kMicrosecond);

double MedianIdleFrameUs(int tiles, bool withRunner) {
  IdleTiles world(tiles);
  if (withRunner) world.AddRunner();
  return world.MedianFrameUs(2001);
}

void IdleTileOverhead(benchmark::State& state, bool withRunner) {
  // One scene at a time (the pool manager is a single instance), alternating, so that
  // drifts of the machine hit both sizes alike.
  double fewUs = 0.0, manyUs = 0.0;
  for (auto _ : state) {
    fewUs += MedianIdleFrameUs(200, withRunner);
    manyUs += MedianIdleFrameUs(20000, withRunner);
  }
  state.counters["frame_us_200"] = fewUs / static_cast<double>(state.iterations());
  state.counters["frame_us_20000"] = manyUs / static_cast<double>(state.iterations());
  state.counters["overhead_pct"] = fewUs > 0.0 ? (manyUs / fewUs - 1.0) * 100.0 : 0.0;
}
void BM_IdleTileOverhead(benchmark::State& state) {
  IdleTileOverhead(state, false);
}
void BM_IdleTileOverheadMoving(benchmark::State& state) {
  IdleTileOverhead(state, true);
}
BENCHMARK(BM_IdleTileOverhead)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_IdleTileOverheadMoving)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

BENCHMARK_MAIN();
