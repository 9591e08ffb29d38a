// What the animated widgets cost per frame. Screens hold many counters, gauges and
// flying elements that sit still most of the time: a still one must cost nothing,
// so a frame with 1,000 of them takes as long as a frame with 10. The counter
// "per_frame_list" is Scene::ProcessCount(Update) during the run (0 when idle);
// "routines" counts running moves. The counting case shows, for contrast, what
// widgets cost while they do work.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/scene/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "toolkit/ui/text_wrapper.h"
#include "toolkit/ui/ui_incrementable_counter.h"
#include "toolkit/ui/ui_incrementable_gauge.h"
#include "toolkit/ui/ui_move_to_target.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

engine::GameObject& AddUIObject(engine::Scene& scene, const char* name) {
  return scene.CreateGameObject(name, nullptr, std::make_unique<engine::RectTransform>());
}

void AddCounter(engine::Scene& scene, float incDuration, int64_t target) {
  engine::GameObject& go = AddUIObject(scene, "Counter");
  go.AddComponent<engine::Text>();
  auto& counter = go.AddComponent<toolkit::UIIncrementableCounter>();
  counter.text = &go.AddComponent<toolkit::TextWrapper>();
  counter.incDuration = incDuration;
  counter.Init(0);
  counter.SetTargetValue(target);
}

void AddGauge(engine::Scene& scene) {
  engine::GameObject& go = AddUIObject(scene, "Gauge");
  auto& gauge = go.AddComponent<toolkit::UIIncrementableGauge>();
  gauge.gaugeImage = &go.AddComponent<engine::Image>();
  gauge.SetTargetValue(0.5f, 0);
}

void AddMove(engine::Scene& scene, engine::RectTransform& target) {
  engine::GameObject& go = AddUIObject(scene, "Coin");
  go.SetActive(false);
  auto& move = go.AddComponent<toolkit::UIMoveToTarget>();
  move.target = target;
  move.animDuration = 0.1f;
  move.autoStart = false;
  go.SetActive(true);  // one move, which ends within the settling frames
}

/// Runs frames over `count` widgets made by `add`, after letting them settle.
template <class Add>
void RunFrames(benchmark::State& state, engine::Scene& scene, Add&& add, bool expectIdle) {
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) add();
  for (int i = 0; i < 60; ++i) scene.RunFrame(kFrame);  // a second: every animation is over
  const size_t listed = scene.ProcessCount(engine::Process::Update);
  const size_t routines = scene.Routines().RunningCount();
  if (expectIdle && (listed != 0 || routines != 0)) {
    state.SkipWithError("idle widgets are still in the frame list or running routines");
    return;
  }
  for (auto _ : state) scene.RunFrame(kFrame);
  state.counters["widgets"] = count;
  state.counters["per_frame_list"] = static_cast<double>(scene.ProcessCount(engine::Process::Update));
  state.counters["routines"] = static_cast<double>(scene.Routines().RunningCount());
}

void BM_FrameWithIdleCounters(benchmark::State& state) {
  engine::Scene scene;
  RunFrames(
      state, scene, [&] { AddCounter(scene, 0.1f, 100); }, true);
}
BENCHMARK(BM_FrameWithIdleCounters)->Arg(10)->Arg(1000);

void BM_FrameWithIdleGauges(benchmark::State& state) {
  engine::Scene scene;
  RunFrames(
      state, scene, [&] { AddGauge(scene); }, true);
}
BENCHMARK(BM_FrameWithIdleGauges)->Arg(10)->Arg(1000);

void BM_FrameWithIdleMoves(benchmark::State& state) {
  engine::Scene scene;
  auto& target = static_cast<engine::RectTransform&>(AddUIObject(scene, "CoinCounter").GetTransform());
  RunFrames(
      state, scene, [&] { AddMove(scene, target); }, true);
}
BENCHMARK(BM_FrameWithIdleMoves)->Arg(10)->Arg(1000);

void BM_FrameWithCountingCounters(benchmark::State& state) {
  engine::Scene scene;
  // Counting for days: every frame of the run does the work.
  RunFrames(
      state, scene, [&] { AddCounter(scene, 1e6f, 1'000'000'000); }, false);
}
BENCHMARK(BM_FrameWithCountingCounters)->Arg(10)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
