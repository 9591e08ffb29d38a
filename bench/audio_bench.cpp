// Cost of sound and effects.
//
// Mix16Sources: one 10 ms block (480 frames at 48 kHz) of 16 playing sources,
// the busiest the game gets (music, tiles, coins, stuns), with pitches off 1 so
// every voice interpolates and some placed in space. The counter
// `realtime_fraction` is the share of one core the mix takes while playing in
// real time: it must stay under 0.05.
//
// Frame*: one frame of a scene holding effects that are not playing, against an
// empty scene. An idle effect is in no per-frame list, so both cost the same;
// `update_list` counts what the frame walks (0).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/audio/audio_format.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/effects/particle_system.h"
#include "platform/scene/scene.h"
#include "toolkit/audio/fx.h"

namespace {

constexpr int kBlockFrames = engine::kSampleRate / 100;  // 10 ms

void BM_Mix16Sources(benchmark::State& state) {
  engine::Scene scene;
  auto& system = scene.AddSystem<engine::AudioSystem>(engine::AudioSystem::Options{false});
  scene.CreateGameObject("Listener").AddComponent<engine::AudioListener>();
  std::vector<float> tone(static_cast<size_t>(engine::kSampleRate) * 2);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.2f * std::sin(static_cast<float>(i) * 0.01f);
  const engine::AudioClipPtr clip = engine::AudioClip::FromStereo("tone", std::move(tone));
  for (int i = 0; i < 16; ++i) {
    auto& source = scene.CreateGameObject("Source").AddComponent<engine::AudioSource>();
    source.clip = clip;
    source.loop = true;
    source.pitch = std::pow(1.06f, static_cast<float>(i % 8));
    source.spatialBlend = i % 4 == 0 ? 1.0f : 0.0f;
    source.GetTransform().SetPosition({static_cast<float>(i), 0, 3});
    source.Play();
  }
  for (auto _ : state) benchmark::DoNotOptimize(system.Mix(kBlockFrames).data());
  state.counters["realtime_fraction"] =
      benchmark::Counter(0.010, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["playing"] = static_cast<double>(system.PlayingCount());
}
BENCHMARK(BM_Mix16Sources);

void RunFrames(benchmark::State& state, engine::Scene& scene) {
  for (auto _ : state) scene.RunFrame(1.0 / 60.0);
  state.counters["update_list"] = static_cast<double>(scene.ProcessCount(engine::Process::Update));
}

void BM_FrameEmptyScene(benchmark::State& state) {
  engine::Scene scene;
  RunFrames(state, scene);
}
BENCHMARK(BM_FrameEmptyScene);

void BM_FrameWithIdleEffects(benchmark::State& state) {
  engine::Scene scene;
  for (int i = 0; i < state.range(0); ++i) {
    engine::GameObject& go = scene.CreateGameObject("Effect");
    auto& fx = go.AddComponent<toolkit::FX>();
    fx.particles = engine::Ref<engine::ParticleSystem>(go.AddComponent<engine::ParticleSystem>());
    fx.particles->Play();
    fx.particles->Stop();
    fx.particles->Clear();
  }
  RunFrames(state, scene);
}
BENCHMARK(BM_FrameWithIdleEffects)->Arg(10)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
