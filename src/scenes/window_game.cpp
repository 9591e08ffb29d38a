#include "scenes/window_game.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/app_controller.h"
#include "app/app_settings.h"
#include "base/core_def.h"
#include "characters/character.h"
#include "characters/player.h"
#include "content/figure_reader.h"
#include "content/game_data.h"
#include "content/layout_loader.h"
#include "core/core_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/host/frame_loop.h"
#include "platform/host/web_page.h"
#include "platform/host/window_host.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/render/camera.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/ui/ui_render_pass.h"
#include "scenes/app_scene.h"
#include "scenes/autoplay/autoplay_bot.h"
#include "scenes/autoplay/autoplay_driver.h"
#include "scenes/autoplay/screen_tapper.h"
#include "ui/ui_overhead_layout.h"

namespace tilerush {
namespace {

constexpr uint32_t kBotSeedSalt = 0x5EED'B07u;

/// A tap (a touch that began this frame) presses the main menu's play.
bool Tapped(engine::Scene& scene) {
  const engine::Input* input = scene.GetSystem<engine::Input>();
  if (input == nullptr) return true;
  for (int i = 0; i < input->TouchCount(); ++i)
    if (input->GetTouch(i).phase == engine::TouchPhase::Began) return true;
  return false;
}

/// Takes the screenshot run's steps due at this frame.
void TakeShotActions(AppScene& game, ScreenTapper& tapper, const std::vector<ShotAction>& actions,
                     int64_t frame) {
  for (const ShotAction& action : actions) {
    if (action.frame != frame) continue;
    if (action.tap.empty()) {
      if (Player* player = game.Core().CurrentPlayer(); player != nullptr && player->character)
        player->character->LoseLevel();
      continue;
    }
    engine::GameObject* root = game.UIRoot();
    engine::GameObject* button = root != nullptr ? ScreenTapper::Find(*root, action.tap) : nullptr;
    if (!ScreenTapper::CanTap(button) || !tapper.Tap(*button))
      std::fprintf(stderr, "tilerush: frame %lld: nothing to tap at \"%s\"\n", static_cast<long long>(frame),
                   action.tap.c_str());
  }
}

}  // namespace

std::optional<ShotAction> ParseShotAction(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  ShotAction action;
  for (size_t i = 0; i < colon; ++i) {
    if (text[i] < '0' || text[i] > '9' || i > 9) return std::nullopt;
    action.frame = action.frame * 10 + (text[i] - '0');
  }
  const std::string what = text.substr(colon + 1);
  if (what == "lose") return action;
  if (what.rfind("tap=", 0) != 0 || what.size() == 4) return std::nullopt;
  action.tap = what.substr(4);
  return action;
}

engine::RenderStyle GameRenderStyle(const CoreDef& def, const content::RaceEffectsDesc& effects,
                                    const engine::Lighting& light, const std::filesystem::path& contentDir) {
  engine::RenderStyle style;
  style.light = light;
  // Each character's shadow reaches half way along its sun shadow, and a little beyond its feet.
  style.shadowStretch = 0.5f;
  style.shadowRadius = 0.62f;
  const auto motion = [](const char* trigger, const content::MotionDesc& m) {
    return engine::TriggerMotion{trigger, m.duration, m.turns, m.lift, m.bounce, m.punch, m.flash};
  };
  // A tile taken turns half over with a hop and a pop; the owner's wave flips it fully;
  // a door flashes and pulses once as it opens for its owner.
  style.motions = {motion("Flip", effects.tileFlip), motion("FlipSpecial", effects.tileFlipWave),
                   motion("UnFlip", effects.tileUnflip), motion("OpenDoor", effects.doorOpen)};
  style.spriteShapes = {{"wave_dotted", engine::SpriteShape::DottedRing},
                        {"wave_ring", engine::SpriteShape::Ring},
                        {"door_arrow", engine::SpriteShape::Arrow},
                        // Owners' marks on their tiles (the colour-blind palette).
                        {"mark_disc", engine::SpriteShape::Disc},
                        {"mark_ring", engine::SpriteShape::Ring},
                        {"mark_dotted", engine::SpriteShape::DottedRing},
                        {"mark_square", engine::SpriteShape::Solid}};
  // A figure's Speed channel is full at the player's top speed.
  style.runSpeed = def.playerDef.maxMoveSpeed;
  // Read only where something draws: a headless run never pays for the look.
  content::Report report;
  style.figures =
      content::ReadFigureFile(contentDir.empty() ? content::DefaultDataDir() : contentDir, report);
  report.Log();
  return style;
}

namespace {

/// Everything a running window game holds, in the order it must go: the bot and the
/// interface's GL objects before the host's context, the host before the scene.
struct WindowSession {
  explicit WindowSession(const AppSceneOptions& options) : game(options) {}
  AppScene game;
  std::unique_ptr<engine::WindowHost> host;
  engine::UiRenderPass uiDraw;
  std::unique_ptr<AutoplayBot> bot;
};

}  // namespace

int RunWindowGame(const WindowGameOptions& options) {
  const bool shooting = !options.screenshot.empty();
  AppSceneOptions appOptions;
  appOptions.race.dataDir = options.contentDir;
  appOptions.race.coreSeed = options.seed;
  // The screens take the player's taps; content without them gets the stand-in:
  // the autoplay driver, which starts the race on a tap and moves on after it.
  const std::filesystem::path content =
      options.contentDir.empty() ? content::DefaultDataDir() : options.contentDir;
  std::error_code ec;
  const bool screens =
      std::filesystem::is_regular_file(content / content::kLayoutsDir / content::kUIRootLayout, ec);
  appOptions.autoplay = options.autoplay || !screens;
  appOptions.fakeAds = options.fakeAds;
  appOptions.sound = !shooting;
  auto session = std::make_unique<WindowSession>(appOptions);
  AppScene& game = session->game;
  engine::Scene& scene = game.Scene();
  // The sound device is opened once the first frame is up (looking for one can take
  // longer than that frame); the mix runs from the start.
  engine::AudioSystem* audio =
      shooting ? nullptr
               : &scene.AddSystem<engine::AudioSystem>(engine::AudioSystem::Options{.openDevice = false});
  // Drawn labels give way to each other and to the interface (nothing to lay out headless).
  scene.CreateGameObject("OverheadLayout").AddComponent<UIOverheadLayout>().core = &game.Core();

  engine::WindowHost::Options hostOptions;
  hostOptions.width = options.width;
  hostOptions.height = options.height;
  hostOptions.fullscreen = options.fullscreen && !shooting;
  hostOptions.hidden = shooting;
  hostOptions.vsync = !shooting;
  hostOptions.gles = options.gles;
  // A screenshot is the picture at its best, however long it takes to draw.
  if (shooting) hostOptions.multisample = engine::WindowHost::Options::Multisample::On;
  hostOptions.fixedFrameTime = shooting ? 1.0 / 60.0 : 0.0;
  std::string error;
  session->host = engine::WindowHost::Open(scene, hostOptions, error);
  if (!session->host) {
    engine::WebPage::Fatal(error);
    return 2;
  }
  engine::WindowHost& host = *session->host;
  host.Renderer().SetStyle(GameRenderStyle(*game.Race().Data().coreDef, game.Race().Effects(),
                                           game.Race().CameraLook().light, content));
  // The interface over the 3D pass, in the same viewport.
  engine::UiRenderPass& uiDraw = session->uiDraw;
  if (!options.contentDir.empty()) uiDraw.SetContentFolder(options.contentDir);
  if (!uiDraw.Init(error)) {
    engine::WebPage::Fatal("the interface cannot be drawn: " + error);
    return 2;
  }
  host.uiPass = [&uiDraw](const engine::Scene& drawn, const engine::ViewportRect& v) {
    uiDraw.Draw(drawn, engine::Camera::Main(const_cast<engine::Scene&>(drawn)), v.x, v.y, v.width, v.height);
  };

  std::unique_ptr<AutoplayBot>& bot = session->bot;
  if (options.autoplay) {
    const uint32_t seed =
        options.seed >= 0 ? static_cast<uint32_t>(options.seed) : engine::Random::ClockSeed();
    bot = std::make_unique<AutoplayBot>(scene, game.Core(), seed ^ kBotSeedSalt);
  } else if (game.Autoplay() != nullptr) {
    game.Autoplay()->playWhen = [&scene] { return Tapped(scene); };
  }
  // M switches the saved sound setting (off on a fresh save); the settings screen's switch follows.
  host.beforeFrame = [&bot, &game, &scene, audio] {
    if (audio != nullptr && scene.Time().FrameCount() == 1) audio->OpenDevice();
    if (bot) bot->Tick();
    const engine::Input* input = scene.GetSystem<engine::Input>();
    if (input != nullptr && input->GetKeyDown(engine::Key::M))
      game.Settings().SetAudioEnabled(!game.Settings().AudioEnabled());
  };

  if (shooting) {
    const int64_t frames = std::max<int64_t>(options.frames, 1);
    std::vector<ShotAction> actions;
    for (const std::string& text : options.shotActions)
      if (auto action = ParseShotAction(text)) actions.push_back(*action);
    if (actions.empty()) {
      host.Run(frames - 1);
    } else {
      ScreenTapper tapper(scene);
      for (int64_t frame = 1; frame < frames; ++frame) {
        TakeShotActions(game, tapper, actions, frame);
        host.Run(1);
      }
    }
    host.CaptureLastFrame();
    host.Frame();
    host.Quit();
    const std::string failed = host.SaveScreenshot(options.screenshot);
    if (!failed.empty()) {
      std::fprintf(stderr, "tilerush: %s\n", failed.c_str());
      return 1;
    }
    std::printf("screenshot: %s (%dx%d, %lld frames, %d draw calls)\n", options.screenshot.string().c_str(),
                host.CapturedWidth(), host.CapturedHeight(), static_cast<long long>(frames),
                host.LastDrawCalls());
    engine::Log::Info("Screenshot written: " + options.screenshot.generic_string());
    // Tearing the session down frees memory the process is about to give back (10-20 ms
    // on a software GL); the caller exits without it.
    if (options.leaveAfterScreenshot) static_cast<void>(session.release());
    return 0;
  }
  // Browsers start sound only after a gesture: the first tap unlocks it.
  engine::WebPage::UnlockSoundOnGesture();
  if (options.quitAfterFrames > 0) {
    // The start-up bench (a desktop window): the first frame, how long it took, the
    // rest of the frames asked for, and out.
    host.Run(1);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - options.started).count();
    std::printf("first frame: %.1f ms after start\n", ms);
    std::fflush(stdout);
    host.Run(options.quitAfterFrames - 1);
    host.Quit();
    return 0;
  }
  // The desktop returns when the window closes; the browser's page keeps the loop
  // (and the session it owns) and returns at once.
  engine::RunFrameLoop([session = std::shared_ptr<WindowSession>(std::move(session))] {
    if (session->host->Frame()) return true;
    session->host->Quit();
    return false;
  });
  return 0;
}

}  // namespace tilerush
