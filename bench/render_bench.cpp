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
//                        "triangles", "vertices": what the renderer submits, median
//                        over the measured frames. Where the driver counts them (desktop
//                        GL with GL_ARB_pipeline_statistics_query), also medians of
//                        "gl_vertices_submitted", "gl_vertex_invocations",
//                        "gl_triangles_rasterised" (out of clipping), "gl_fragments"
//                        (fragment shader runs) and "fragments_per_pixel" (those over
//                        the drawable's pixels; target at most 1.3).
//                        height:1920 draws the same frame at 1080 x 1920 (the
//                        fragment counters at both sizes).
//   BM_RaceFrameRate     whole display frames (events, scene frame, 3D pass, swap,
//                        glFinish) of a race at 540 x 960 and 1080 x 1920: "fps".
//   BM_ReferenceFrameRate  the yardstick: a minimal hand-written GL program
//                        (support/minimal_gl_frame.h, no engine) drawing the race's
//                        boxes and figures from the race camera, on the same window:
//                        "fps", "boxes", "fragments_per_pixel" where counted.
//   BM_RaceVersusReference  both in turns, 30 frames of each at a time, on one
//                        window: "race_fps", "reference_fps" and "ratio" (race over
//                        reference; target at least 0.9).

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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
#include "platform/render/render_registry.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_renderer.h"
#include "platform/scene/transform.h"
#include "scenes/autoplay/autoplay_bot.h"
#include "scenes/race_scene.h"
#include "scenes/window_game.h"
#include "support/allocation_counter.h"
#include "support/minimal_gl_frame.h"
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

/// What the driver counts of a frame's pipeline, where it can (desktop GL with
/// GL_ARB_pipeline_statistics_query, which Mesa offers; a GLES or WebGL build has no
/// such queries and reports none): vertices submitted, vertex shader runs,
/// triangles out of clipping (those that reach the rasteriser) and fragment shader
/// runs. Begun before a frame and read after the next glFinish, untimed.
class PipelineCounts {
 public:
  static constexpr int kKinds = 4;
  PipelineCounts() {
#ifndef __EMSCRIPTEN__
    available_ = epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
    if (available_) glGenQueries(kKinds, queries_);
#endif
  }
  ~PipelineCounts() {
#ifndef __EMSCRIPTEN__
    if (available_) glDeleteQueries(kKinds, queries_);
#endif
  }
  bool Available() const {
    return available_;
  }
  void Begin() {
#ifndef __EMSCRIPTEN__
    if (!available_) return;
    for (int k = 0; k < kKinds; ++k) glBeginQuery(kTargets[k], queries_[k]);
    running_ = true;
#endif
  }
  void End() {
#ifndef __EMSCRIPTEN__
    if (!running_) return;
    for (int k = 0; k < kKinds; ++k) glEndQuery(kTargets[k]);
    running_ = false;
    pending_ = true;
#endif
  }
  /// The last ended frame's counts into `out` (one list per kind), once its work is done.
  void Collect(std::vector<double> (&out)[kKinds]) {
#ifndef __EMSCRIPTEN__
    if (!pending_) return;
    pending_ = false;
    for (int k = 0; k < kKinds; ++k) {
      GLuint64 value = 0;
      glGetQueryObjectui64v(queries_[k], GL_QUERY_RESULT, &value);
      if (out[k].size() < out[k].capacity()) out[k].push_back(static_cast<double>(value));
    }
#endif
  }

 private:
#ifndef __EMSCRIPTEN__
  static constexpr GLenum kTargets[kKinds] = {GL_VERTICES_SUBMITTED_ARB, GL_VERTEX_SHADER_INVOCATIONS_ARB,
                                              GL_CLIPPING_OUTPUT_PRIMITIVES_ARB,
                                              GL_FRAGMENT_SHADER_INVOCATIONS_ARB};
  GLuint queries_[kKinds] = {};
#endif
  bool available_ = false;
  bool running_ = false;
  bool pending_ = false;
};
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
    host->Renderer().SetStyle(GameRenderStyle(*race.Data().coreDef, race.Effects(), race.CameraLook().light));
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

constexpr const char* kNoWindow = "no GL 3.3 window (set SDL_VIDEODRIVER=offscreen)";
constexpr const char* kNoYardstick = "the minimal program's shaders did not build";

/// Skips the benchmark with `why` unless `ok`; true when it was skipped.
bool SkipUnless(benchmark::State& state, bool ok, const char* why) {
  if (!ok) state.SkipWithError(why);
  return !ok;
}

void BM_RenderRaceFrame(benchmark::State& state) {
  const int height = static_cast<int>(state.range(1));
  DrawnRace drawn(height * 9 / 16, height);
  if (SkipUnless(state, static_cast<bool>(drawn.host), kNoWindow)) return;
  engine::WindowHost& host = *drawn.host;
  drawn.AddTilesUpTo(static_cast<int>(state.range(0)));
  host.Frame();
  engine::SceneRenderer& renderer = host.Renderer();
  const engine::ViewportRect viewport = host.Viewport();
  std::vector<double> times, cpuTimes, triangles, vertices;
  times.reserve(1 << 16);
  cpuTimes.reserve(1 << 16);
  triangles.reserve(1 << 16);
  vertices.reserve(1 << 16);
  PipelineCounts pipeline;
  std::vector<double> counted[PipelineCounts::kKinds];
  for (std::vector<double>& list : counted) list.reserve(1 << 16);
  long long allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    drawn.Advance();
    glFinish();  // the previous frame's GPU work stays out of this one
    pipeline.Collect(counted);
    pipeline.Begin();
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
    pipeline.End();
    if (triangles.size() < triangles.capacity()) {
      triangles.push_back(renderer.Stats().triangles);
      vertices.push_back(renderer.Stats().vertices);
    }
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
  // The scene changes from frame to frame (the race runs): medians, not the last frame.
  state.counters["triangles"] = Median(triangles);
  state.counters["vertices"] = Median(vertices);
  glFinish();
  pipeline.Collect(counted);
  if (pipeline.Available() && !counted[0].empty()) {
    state.counters["gl_vertices_submitted"] = Median(counted[0]);
    state.counters["gl_vertex_invocations"] = Median(counted[1]);
    state.counters["gl_triangles_rasterised"] = Median(counted[2]);
    state.counters["gl_fragments"] = Median(counted[3]);
    state.counters["fragments_per_pixel"] =
        Median(counted[3]) / (static_cast<double>(host.DrawableWidth()) * host.DrawableHeight());
  }
  state.counters["allocs_per_frame"] = PerFrame(allocations, frames);
}
BENCHMARK(BM_RenderRaceFrame)
    ->ArgNames({"tiles", "height"})
    ->Args({600, 960})
    ->Args({20000, 960})
    ->Args({600, 1920})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

// The CPU side alone (what any GPU would cost the same): gathering the instances.
void BM_GatherRaceFrame(benchmark::State& state) {
  DrawnRace drawn(540, 960);
  if (SkipUnless(state, static_cast<bool>(drawn.host), kNoWindow)) return;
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
  if (SkipUnless(state, static_cast<bool>(drawn.host), kNoWindow)) return;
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

/// The race's world as plain boxes and spheres, seen from its camera as the renderer
/// sees it this frame, for the minimal program.
struct Yardstick {
  explicit Yardstick(DrawnRace& drawn) {
    engine::Scene& scene = drawn.race.Scene();
    engine::Camera* camera = engine::Camera::Main(scene);
    if (camera == nullptr) return;
    std::vector<bench::MinimalInstance> boxes, spheres;
    const auto add = [](std::vector<bench::MinimalInstance>& list, const engine::Matrix4x4& model,
                        const engine::Color& c) {
      bench::MinimalInstance& item = list.emplace_back();
      for (int i = 0; i < 16; ++i) item.model[i] = model.m[static_cast<size_t>(i)];
      item.color[0] = c.r;
      item.color[1] = c.g;
      item.color[2] = c.b;
      item.color[3] = 1.0f;
    };
    for (engine::Renderer* r : engine::RenderRegistry::Of(scene).Renderers()) {
      if (r->MaterialColor().a <= 0.0f) continue;
      const engine::Transform& t = r->GetTransform();
      if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(r)) {
        if (mesh->mesh == engine::PrimitiveMesh::Box) add(boxes, t.LocalToWorldMatrix(), r->MaterialColor());
      } else if (dynamic_cast<engine::SkinnedMeshRenderer*>(r) != nullptr) {
        // A figure: a body and a head.
        const engine::Vector3 scale = t.LossyScale(), up = engine::Vector3::Up();
        const float w = std::fabs(scale.x), h = std::fabs(scale.y);
        add(spheres, engine::Matrix4x4::TRS(t.Position() - up * (h * 0.15f), t.Rotation(), {w, h * 0.7f, w}),
            r->MaterialColor());
        add(spheres,
            engine::Matrix4x4::TRS(t.Position() + up * (h * 0.5f - w * 0.4f), t.Rotation(),
                                   engine::Vector3::One() * (w * 0.8f)),
            r->MaterialColor());
      }
    }
    const float aspect = static_cast<float>(drawn.host->DrawableWidth()) /
                         static_cast<float>(std::max(drawn.host->DrawableHeight(), 1));
    const engine::Matrix4x4 viewProjection =
        camera->ProjectionMatrix(aspect) * camera->RenderWorldToCameraMatrix();
    background[0] = camera->backgroundColor.r;
    background[1] = camera->backgroundColor.g;
    background[2] = camera->backgroundColor.b;
    ready = frame.Create(boxes, spheres, viewProjection.Data());
  }

  /// One whole frame of the minimal program: clear, draw, swap, wait for it.
  void Frame(DrawnRace& drawn) const {
    frame.Draw(drawn.host->DrawableWidth(), drawn.host->DrawableHeight(), background);
    SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
    glFinish();
  }

  bench::MinimalGlFrame frame;
  float background[3] = {};
  bool ready = false;
};

void BM_ReferenceFrameRate(benchmark::State& state) {
  DrawnRace drawn(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (SkipUnless(state, static_cast<bool>(drawn.host), kNoWindow)) return;
  Yardstick yardstick(drawn);
  if (SkipUnless(state, yardstick.ready, kNoYardstick)) return;
  PipelineCounts pipeline;
  std::vector<double> counted[PipelineCounts::kKinds];
  for (std::vector<double>& list : counted) list.reserve(1 << 16);
  int64_t frames = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    pipeline.Begin();
    yardstick.Frame(drawn);
    pipeline.End();
    pipeline.Collect(counted);
    ++frames;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  state.counters["fps"] = seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0;
  state.counters["boxes"] = yardstick.frame.Boxes();
  state.counters["spheres"] = yardstick.frame.Spheres();
  if (pipeline.Available() && !counted[3].empty())
    state.counters["fragments_per_pixel"] =
        Median(counted[3]) /
        (static_cast<double>(drawn.host->DrawableWidth()) * drawn.host->DrawableHeight());
}
BENCHMARK(BM_ReferenceFrameRate)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

void BM_RaceVersusReference(benchmark::State& state) {
  DrawnRace drawn(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (SkipUnless(state, static_cast<bool>(drawn.host), kNoWindow)) return;
  Yardstick yardstick(drawn);
  if (SkipUnless(state, yardstick.ready, kNoYardstick)) return;
  constexpr int kTurn = 30;
  double raceSeconds = 0.0, referenceSeconds = 0.0;
  int64_t raceFrames = 0, referenceFrames = 0;
  for (auto _ : state) {
    if (drawn.Over()) {
      state.PauseTiming();
      drawn.Restart();
      state.ResumeTiming();
    }
    auto start = Clock::now();
    for (int i = 0; i < kTurn; ++i) {
      drawn.host->Frame();
      glFinish();
    }
    raceSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    raceFrames += kTurn;
    start = Clock::now();
    for (int i = 0; i < kTurn; ++i) yardstick.Frame(drawn);
    referenceSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    referenceFrames += kTurn;
  }
  const double race = raceSeconds > 0.0 ? static_cast<double>(raceFrames) / raceSeconds : 0.0;
  const double reference =
      referenceSeconds > 0.0 ? static_cast<double>(referenceFrames) / referenceSeconds : 0.0;
  state.counters["race_fps"] = race;
  state.counters["reference_fps"] = reference;
  state.counters["ratio"] = reference > 0.0 ? race / reference : 0.0;
}
BENCHMARK(BM_RaceVersusReference)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(6.0);

}  // namespace
BENCHMARK_MAIN();
