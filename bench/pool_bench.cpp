// Taking a 5-object template from a warm pool against cloning it afresh.
//
// BM_TakeFromWarmPool must be at least 5 times faster than BM_CloneFresh
// (BM_PoolVersusClone measures both in turns and reports the ratio as
// `speedup`), and a fresh clone must stay under 5 microseconds. A take from a
// pool that was only preloaded (BM_TakeFromColdPool) should cost about as much,
// and so should a round trip among thousands of running routines. The round-trip
// pair (take and release against clone and destroy) shows the steady-state
// cost of each way of recycling a level's objects.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/scene/scene.h"
#include "toolkit/pooling/pooled_object.h"
#include "toolkit/pooling/pooled_object_listener.h"
#include "toolkit/pooling/pools_manager.h"

namespace {

using engine::GameObject;
using toolkit::PoolsManager;

constexpr int kBatch = 512;

/// A component that hears the pool, as tiles and effects do.
class Resettable : public engine::Component, public toolkit::PooledObjectListener {
  ENGINE_COMPONENT(Resettable)
 public:
  int resets = 0;
  void OnRelease() override {}
  void OnReset() override { ++resets; }
};

/// A component with a little state and a reference inside its template.
class Part : public engine::Component {
  ENGINE_COMPONENT(Part)
 public:
  float value = 1.0f;
  engine::Ref<engine::Transform> anchor;
};

/// Root plus four descendants (two children, each with one child).
GameObject& MakeTemplate(engine::Scene& scene, const char* name, bool pooled) {
  GameObject& root = scene.CreateTemplate(name);
  if (pooled) root.AddComponent<toolkit::PooledObject>();
  root.AddComponent<Resettable>();
  for (int i = 0; i < 2; ++i) {
    GameObject& child = scene.CreateChild("Child", root.GetTransform());
    child.AddComponent<Part>().anchor = &root.GetTransform();
    scene.CreateChild("Leaf", child.GetTransform()).AddComponent<Part>();
  }
  return root;
}

struct PoolBenchScene {
  PoolBenchScene() {
    engine::GameObject& poolsObject = scene.CreateGameObject("Pools");
    level = &scene.CreateGameObject("Level").GetTransform();
    pooled = &MakeTemplate(scene, "Tile", true);
    plain = &MakeTemplate(scene, "Wall", false);
    GameObject& managerObject = scene.CreateGameObject("Manager");
    managerObject.SetActive(false);
    auto& manager = managerObject.AddComponent<PoolsManager>();
    manager.poolsContainer = &poolsObject.GetTransform();
    manager.preloadPrefabs.push_back({pooled->GetComponent<toolkit::PooledObject>(), kBatch});
    managerObject.SetActive(true);
  }
  GameObject& Take() {
    return PoolsManager::InstantiatePrefab(*pooled, level, {1, 0, 1}, engine::Quaternion::Identity(), true);
  }

  engine::Scene scene;
  engine::Transform* level = nullptr;
  GameObject* pooled = nullptr;
  GameObject* plain = nullptr;
};

void BM_TakeFromWarmPool(benchmark::State& state) {
  PoolBenchScene s;
  std::vector<GameObject*> taken;
  taken.reserve(kBatch);
  for (auto _ : state) {
    taken.push_back(&s.Take());
    if (taken.size() == kBatch) {
      state.PauseTiming();
      for (GameObject* go : taken) PoolsManager::ReleaseObject(*go);
      taken.clear();
      state.ResumeTiming();
    }
  }
  if (s.scene.ObjectCount() > 3 + 2 * 5 + kBatch * 5) state.SkipWithError("the pool made new clones");
}
BENCHMARK(BM_TakeFromWarmPool)->Unit(benchmark::kNanosecond);

/// Takes from a pool that has only been preloaded: no clone handed out before.
void BM_TakeFromColdPool(benchmark::State& state) {
  auto s = std::make_unique<PoolBenchScene>();
  int taken = 0;
  for (auto _ : state) {
    s->Take();
    if (++taken == kBatch) {
      state.PauseTiming();
      s.reset();  // first, so that the next manager is the registered one
      s = std::make_unique<PoolBenchScene>();
      taken = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_TakeFromColdPool)->Unit(benchmark::kNanosecond);

void BM_CloneFresh(benchmark::State& state) {
  PoolBenchScene s;
  std::vector<GameObject*> made;
  made.reserve(kBatch);
  for (auto _ : state) {
    GameObject& clone = s.scene.Instantiate(*s.plain, s.level);
    clone.GetTransform().SetLocalPosition({1, 0, 1});
    made.push_back(&clone);
    if (made.size() == kBatch) {
      state.PauseTiming();
      for (GameObject* go : made) s.scene.DestroyImmediate(*go);
      made.clear();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_CloneFresh)->Unit(benchmark::kNanosecond);

void BM_TakeAndReleaseRoundTrip(benchmark::State& state) {
  PoolBenchScene s;
  for (auto _ : state) PoolsManager::ReleaseObject(s.Take());
}
BENCHMARK(BM_TakeAndReleaseRoundTrip)->Unit(benchmark::kNanosecond);

/// A component waiting on a long timed routine, as stuns, moves and fades do.
class Waiting : public engine::Component {
  ENGINE_COMPONENT(Waiting)
 public:
  engine::Routine Wait() { co_await engine::WaitForSeconds{1e6f}; }
};

/// The round trip again while other objects run `range(0)` routines: a
/// deactivated component stops its own routines without looking at the others'.
void BM_TakeAndReleaseAmongRoutines(benchmark::State& state) {
  PoolBenchScene s;
  for (int i = 0; i < state.range(0); ++i) {
    auto& waiting = s.scene.CreateGameObject("Waiting").AddComponent<Waiting>();
    waiting.StartRoutine(waiting.Wait());
  }
  for (auto _ : state) PoolsManager::ReleaseObject(s.Take());
  state.counters["routines"] = static_cast<double>(s.scene.Routines().RunningCount());
}
BENCHMARK(BM_TakeAndReleaseAmongRoutines)->Arg(0)->Arg(2000)->Unit(benchmark::kNanosecond);

void BM_CloneAndDestroyRoundTrip(benchmark::State& state) {
  PoolBenchScene s;
  for (auto _ : state) s.scene.DestroyImmediate(s.scene.Instantiate(*s.plain, s.level));
}
BENCHMARK(BM_CloneAndDestroyRoundTrip)->Unit(benchmark::kNanosecond);

/// Both ways in turns, batch by batch, so that load on the machine hits both
/// alike: `speedup` (clone time over take time) is the figure to hold at 5 or more.
void BM_PoolVersusClone(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  PoolBenchScene s;
  std::vector<GameObject*> batch;
  batch.reserve(kBatch);
  Clock::duration takeTime{}, cloneTime{};
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    for (int i = 0; i < kBatch; ++i) batch.push_back(&s.Take());
    takeTime += Clock::now() - start;
    for (GameObject* go : batch) PoolsManager::ReleaseObject(*go);
    batch.clear();

    start = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      GameObject& clone = s.scene.Instantiate(*s.plain, s.level);
      clone.GetTransform().SetLocalPosition({1, 0, 1});
      batch.push_back(&clone);
    }
    cloneTime += Clock::now() - start;
    for (GameObject* go : batch) s.scene.DestroyImmediate(*go);
    batch.clear();
  }
  const double takes = static_cast<double>(state.iterations()) * kBatch;
  const double takeNs = std::chrono::duration<double, std::nano>(takeTime).count() / takes;
  const double cloneNs = std::chrono::duration<double, std::nano>(cloneTime).count() / takes;
  state.counters["take_ns"] = takeNs;
  state.counters["clone_ns"] = cloneNs;
  state.counters["speedup"] = takeNs > 0 ? cloneNs / takeNs : 0;
}
BENCHMARK(BM_PoolVersusClone)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
