// What drawing the interface costs per frame: a race HUD of a dozen elements (panels,
// labels, buttons, a gauge) and four overhead counters over the characters.
//
//   BM_UiBuildRaceFrame          the CPU side alone: walking the canvases and filling
//                                the draw list ("quads" drawn, "allocs" per frame)
//   BM_UiBuildRaceFrameCounting  the same while the score label changes every frame
//                                (a counter counting up lays one label out anew)
//   BM_UiDrawRaceFrame           build and submit through OpenGL on an offscreen
//                                context ("draw_calls"); the GPU's own work is waited
//                                for outside the timing
//
// A steady frame must allocate nothing: "allocs" reads 0.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "platform/render/camera.h"
#include "platform/render/ui/font_set.h"
#include "platform/render/ui/glyph_atlas.h"
#include "platform/render/ui/sprite_atlas.h"
#include "platform/render/ui/ui_draw_list_builder.h"
#include "platform/render/ui/ui_render_pass.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/allocation_counter.h"
#include "toolkit/ui/ui_facing_camera.h"

namespace {

using engine::Vector2;

// Creates a child of parent whose transform is the RectTransform passed in, which is what makes
// the downcast below valid.
engine::RectTransform& Element(engine::Scene& scene, engine::Transform& parent, Vector2 at, Vector2 size) {
  engine::GameObject& go = scene.CreateGameObject("E", &parent, std::make_unique<engine::RectTransform>());
  auto& rect = static_cast<engine::RectTransform&>(go.GetTransform());
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(at);
  return rect;
}

// Returns the text component so that a caller can keep it and change the string later, as RaceUi
// does with the score.
engine::Text& Label(engine::Scene& scene, engine::Transform& parent, Vector2 at, Vector2 size,
                    const char* text, int fontSize, float outline) {
  auto& t = Element(scene, parent, at, size).GetGameObject().AddComponent<engine::Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.alignment = engine::TextAnchor::MiddleCenter;
  t.outlineWidth = outline;
  return t;
}

// The returned image lets callers set color, fill or edge after creation; only the radius is fixed
// here.
engine::Image& Panel(engine::Scene& scene, engine::Transform& parent, Vector2 at, Vector2 size,
                     float radius) {
  auto& image = Element(scene, parent, at, size).GetGameObject().AddComponent<engine::Image>();
  image.cornerRadius = radius;
  return image;
}

/// A race on screen: camera, HUD, overhead counters.
struct RaceUi {
  engine::Scene scene;
  // Points into a component owned by the scene above, so it is valid only while this object lives.
  engine::Text* score = nullptr;

  RaceUi() {
    engine::GameObject& cam = scene.CreateGameObject("Camera");
    cam.AddComponent<engine::Camera>();
    cam.GetTransform().SetPosition({0, 14, -9});
    cam.GetTransform().LookAt({0, 0, 2});
    engine::GameObject& hud =
        scene.CreateGameObject("HUD", nullptr, std::make_unique<engine::RectTransform>());
    // The object stays inactive while the canvas is added, so the canvas already has its settings
    // when it becomes active.
    hud.SetActive(false);
    hud.AddComponent<engine::Canvas>().matchWidthOrHeight = 0.5f;
    hud.SetActive(true);
    engine::Transform& h = hud.GetTransform();
    // Section pips, level numbers, score, quit button, a gauge.
    Panel(scene, h, {0, 840}, {760, 90}, 45).color = {1, 1, 1, 0.85f};
    // Five pips, 120 apart and centred on 0: x runs from -240 (i = 0) to 240 (i = 4). At 90 wide,
    // neighbours are 30 apart.
    for (int i = 0; i < 5; ++i)
      Panel(scene, h, {-240.0f + i * 120.0f, 840}, {90, 40}, 20).color = {0.3f, 0.7f, 1, 1};
    Label(scene, h, {-450, 840}, {110, 90}, "12", 70, 5);
    Label(scene, h, {450, 840}, {110, 90}, "13", 70, 5);
    score = &Label(scene, h, {0, 720}, {500, 140}, "1250", 120, 6);
    engine::Image& quit = Panel(scene, h, {-440, 700}, {140, 140}, 40);
    quit.bottomEdge = 10;
    quit.GetGameObject().AddComponent<engine::Button>();
    // A child of the quit panel, so {0, 0} places it relative to the button and not to the HUD.
    Label(scene, quit.GetTransform(), {0, 0}, {140, 140}, "X", 80, 0);
    engine::Image& gauge = Panel(scene, h, {0, -800}, {600, 60}, 30);
    gauge.type = engine::ImageType::Filled;
    gauge.fillMethod = engine::FillMethod::Horizontal;
    // Set after the type and fill method; at 0.6 the horizontal fill covers 360 of the 600 units.
    gauge.SetFillAmount(0.6f);
    // The overhead counters.
    for (int i = 0; i < 4; ++i) {
      engine::GameObject& ui =
          scene.CreateGameObject("Overhead", nullptr, std::make_unique<engine::RectTransform>());
      // Inactive during setup for the same reason as the HUD: the render mode is set before
      // activation.
      ui.SetActive(false);
      ui.AddComponent<engine::Canvas>().renderMode = engine::CanvasRenderMode::WorldSpace;
      ui.AddComponent<toolkit::FacingCamera>();
      ui.SetActive(true);
      // Spreads the four counters sideways and in depth: i = 0 stands at x -3, z 2 and i = 3 at x
      // 3, z 5.
      ui.GetTransform().SetPosition({-3.0f + 2.0f * i, 2.3f, 2.0f + i});
      // Layout units become hundredths of a world unit, so the 150 wide label spans 1.5 units in
      // the world.
      ui.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
      Label(scene, ui.GetTransform(), {-70, 0}, {150, 83}, "17", 64, 6);
      Label(scene, ui.GetTransform(), {100, 0}, {105, 58}, "30", 64, 6);
      Panel(scene, ui.GetTransform(), {25, 0}, {40, 40}, 20);
    }
    // One frame runs before anything is drawn, so the scene has been stepped once when the first
    // build walks it.
    scene.RunFrame(1.0 / 60.0);
  }
};

// Times UiDrawListBuilder::Build alone, without a window or GL context. The atlases, the builder
// and the list are created once and reused by all iterations, so what they keep between builds is
// not paid for again. With counting set, the score text changes before each build.
void BuildFrames(benchmark::State& state, bool counting) {
  std::string error;
  const engine::FontSet* fonts = engine::UiFonts::GameFonts(error);
  if (fonts == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::GlyphAtlas glyphs(*fonts);
  engine::SpriteAtlas sprites(std::string(TILERUSH_SOURCE_DATA_DIR) + "/sprites");
  engine::UiDrawListBuilder builder(fonts, &glyphs, &sprites);
  RaceUi race;
  engine::UiDrawList list;
  const engine::Camera* camera = engine::Camera::Main(race.scene);
  const std::array<std::string, 2> scores{"1250", "1251"};
  // Warm-up with the texts 1250, 1251, 1250: both strings the timed loop can show have been built
  // once, so first-time work on their glyphs and buffers falls outside the measurement.
  for (int i = 0; i < 3; ++i) {
    race.score->text = scores[i % 2];
    builder.Build(race.scene, camera, {0, 0, 540, 960}, list);
  }
  // Must come after the warm-up, since it takes the allocation total at construction as its
  // starting point.
  bench::AllocationScope allocations;
  int frame = 0;
  for (auto _ : state) {
    // The first iteration picks index 1, "1251", which differs from the "1250" the warm-up left,
    // so the label changes in every iteration. assign copies into the existing string, and four
    // characters need no new buffer.
    if (counting) race.score->text.assign(scores[++frame % 2]);
    builder.Build(race.scene, camera, {0, 0, 540, 960}, list);
    benchmark::DoNotOptimize(list.Indices().data());
  }
  // Called once the loop has ended, because the counter is averaged over the iterations that were
  // run.
  allocations.Report(state);
  // A quad is two triangles, hence six indices: 600 indices count as 100 quads.
  state.counters["quads"] = static_cast<double>(list.Indices().size() / 6);
}

void BM_UiBuildRaceFrame(benchmark::State& state) {
  BuildFrames(state, false);
}
BENCHMARK(BM_UiBuildRaceFrame);

void BM_UiBuildRaceFrameCounting(benchmark::State& state) {
  BuildFrames(state, true);
}
BENCHMARK(BM_UiBuildRaceFrameCounting);

// Sets up a hidden 540 by 960 window with a GL 3.3 core context, then times UiRenderPass::Draw on
// the same RaceUi. A missing video driver or context skips the benchmark with a message instead of
// failing the whole binary.
void BM_UiDrawRaceFrame(benchmark::State& state) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no video driver");
    return;
  }
  // The attributes must be set before the window is created, as SDL applies them at that point.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  // A failed window also leaves the context null, so the single check below covers both failures.
  SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
  if (context == nullptr) {
    state.SkipWithError("no OpenGL 3.3 context");
    if (window != nullptr) SDL_DestroyWindow(window);
    return;
  }
  {
    // The inner block destroys the pass and the scene while the context still exists; GL objects
    // cannot be released once it is gone.
    engine::UiRenderPass pass;
    std::string error;
    if (!pass.Init(error)) {
      // No return here: the frames are skipped, but control still reaches the context and window
      // cleanup below.
      state.SkipWithError(error.c_str());
    } else {
      RaceUi race;
      const engine::Camera* camera = engine::Camera::Main(race.scene);
      // Three untimed draws and a swap let first-use work finish before allocations and time are
      // measured.
      for (int i = 0; i < 3; ++i) pass.Draw(race.scene, camera, 0, 0, 540, 960);
      SDL_GL_SwapWindow(window);
      bench::AllocationScope allocations;
      for (auto _ : state) {
        pass.Draw(race.scene, camera, 0, 0, 540, 960);
        // Pausing stops the clock only; the allocation count keeps running through the swap.
        state.PauseTiming();
        SDL_GL_SwapWindow(window);  // the software GPU's work, outside the timing
        state.ResumeTiming();
      }
      allocations.Report(state);
      state.counters["draw_calls"] = pass.DrawCalls();
    }
  }
  // Teardown runs in reverse order of creation: context, window, then the video subsystem.
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_UiDrawRaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
