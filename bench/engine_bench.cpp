// Cost of one frame of the scene (Scene::RunFrame).
//
// BM_FrameWithIdleObjects/100 vs /10000: components that have nothing to do
// are in no process list, so a frame must cost the same whatever their number
// (the two should be within 10% of each other; BM_IdleObjectsOverhead measures
// both in turns and reports the difference as `overhead_pct`).
// BM_FrameSteadyState: a frame with a few components that do ask for Update,
// FixedUpdate and LateUpdate and a running routine allocates nothing once warm;
// `allocs_per_frame` counts heap allocations through the replaced global
// operator new below and must read 0.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/scene/scene.h"
#include "support/allocation_counter.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

/// Asks for Update once, then leaves the list for good: the usual shape of a
/// tile or a finished counter.
class Idle : public engine::Component {
  ENGINE_COMPONENT(Idle)
 public:
  void Awake() override { SetProcess(engine::Process::Update, true); }
  void Update() override { SetProcess(engine::Process::Update, false); }
};

/// Works every frame, every step or late in the frame, without allocating.
class Busy : public engine::Component {
  ENGINE_COMPONENT(Busy)
 public:
  explicit Busy(engine::Process kind) : kind_(kind) {}
  void Awake() override { SetProcess(kind_, true); }
  void Update() override { Move(); }
  void FixedUpdate() override { Move(); }
  void LateUpdate() override { Move(); }

 private:
  void Move() {
    engine::Transform& t = GetTransform();
    t.SetLocalPosition(t.LocalPosition() + engine::Vector3{Time().DeltaTime(), 0, 0});
  }
  engine::Process kind_;
};

engine::Routine Ticker(int& ticks) {
  for (;;) {
    co_await engine::WaitForSeconds{0.05f};
    ++ticks;
    co_await engine::NextFrame{};
    co_await engine::EndOfFrame{};
    co_await engine::WaitForSecondsRealtime{0.02f};
  }
}

void AddIdleObjects(engine::Scene& scene, int count) {
  engine::GameObject& root = scene.CreateGameObject("Level");
  for (int i = 0; i < count; ++i) scene.CreateGameObject("Tile", &root.GetTransform()).AddComponent<Idle>();
}

void Settle(engine::Scene& scene) {
  for (int i = 0; i < 120; ++i) scene.RunFrame(kFrame);
}

void BM_FrameWithIdleObjects(benchmark::State& state) {
  engine::Scene scene;
  AddIdleObjects(scene, static_cast<int>(state.range(0)));
  Settle(scene);
  if (scene.ProcessCount(engine::Process::Update) != 0)
    state.SkipWithError("idle components are still listed");
  for (auto _ : state) scene.RunFrame(kFrame);
  state.counters["objects"] = static_cast<double>(scene.ObjectCount());
}
BENCHMARK(BM_FrameWithIdleObjects)->Arg(100)->Arg(10000)->Unit(benchmark::kNanosecond);

/// Runs a batch of frames of `scene`; returns the mean frame time in nanoseconds.
double BatchFrameNs(engine::Scene& scene) {
  using Clock = std::chrono::steady_clock;
  constexpr int kFramesPerBatch = 200;
  const auto start = Clock::now();
  for (int i = 0; i < kFramesPerBatch; ++i) scene.RunFrame(kFrame);
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kFramesPerBatch;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

/// Both sizes in turns, batch by batch, so that drifts of the machine hit both
/// alike: `overhead_pct` is how much more a frame costs with 10,000 idle objects
/// than with 100, from the median batch of each (target: at most 10).
void BM_IdleObjectsOverhead(benchmark::State& state) {
  engine::Scene few, many;
  AddIdleObjects(few, 100);
  AddIdleObjects(many, 10000);
  Settle(few);
  Settle(many);
  std::vector<double> fewBatches, manyBatches;
  for (auto _ : state) {
    fewBatches.push_back(BatchFrameNs(few));
    manyBatches.push_back(BatchFrameNs(many));
  }
  const double fewNs = Median(fewBatches), manyNs = Median(manyBatches);
  state.counters["frame_ns_100"] = fewNs;
  state.counters["frame_ns_10000"] = manyNs;
  state.counters["overhead_pct"] = fewNs > 0.0 ? (manyNs / fewNs - 1.0) * 100.0 : 0.0;
}
BENCHMARK(BM_IdleObjectsOverhead)->Unit(benchmark::kMicrosecond);

void BM_FrameSteadyState(benchmark::State& state) {
  engine::Scene scene;
  AddIdleObjects(scene, 1000);
  const engine::Process kinds[] = {engine::Process::Update, engine::Process::FixedUpdate,
                                   engine::Process::LateUpdate};
  for (int i = 0; i < 12; ++i) scene.CreateGameObject("Busy").AddComponent<Busy>(kinds[i % 3]);
  int ticks = 0;
  auto& host = scene.CreateGameObject("Host").AddComponent<Idle>();
  host.StartRoutine(Ticker(ticks));
  Settle(scene);

  const size_t before = bench::Allocations();
  for (auto _ : state) scene.RunFrame(kFrame);
  const size_t allocations = bench::Allocations() - before;
  if (ticks == 0) state.SkipWithError("the routine never ran");
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) /
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_FrameSteadyState)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
