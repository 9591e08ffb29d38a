// The race in a real window (SDL's offscreen driver on Mesa's software GL): mouse
// events pushed into SDL's queue steer the player, and what the player takes is
// drawn in the player's colour.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "arena/tile.h"
#include "arena/zone.h"
#include "characters/character.h"
#include "characters/player.h"
#include "core/core_controller.h"
#include "platform/host/window_host.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_renderer.h"
#include "platform/scene/transform.h"
#include "saved_data_test_support.h"
#include "scenes/app_scene.h"
#include "scenes/window_game.h"
#include "support/gl_dialect.h"

namespace tilerush {
namespace {

void PushMouse(Uint32 type, engine::Vector2 at) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = static_cast<Sint32>(at.x);
    e.motion.y = static_cast<Sint32>(at.y);
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
  }
  SDL_PushEvent(&e);
}

class WindowRaceTest : public testing::DataFolderTest {
 protected:
  void SetUp() override {
    AppSceneOptions options;
    options.race.coreSeed = 7;
    options.autoplay = true;  // presses play at once
    game = std::make_unique<AppScene>(options);
    engine::WindowHost::Options hostOptions;
    hostOptions.hidden = true;
    hostOptions.vsync = false;
    hostOptions.fixedFrameTime = 1.0 / 60.0;
    hostOptions.gles = testing_gl::WantsGles();
    std::string error;
    host = engine::WindowHost::Open(game->Scene(), hostOptions, error);
    ASSERT_TRUE(host) << error;
    host->Renderer().SetStyle(GameRenderStyle(*game->Race().Data().coreDef, game->Race().Effects(),
                                              game->Race().CameraLook().light));
    host->Run(3);
    ASSERT_EQ(game->Core().GameStateMachine.CurrentState(), &game->Core().GS_STARTED);
  }
  void TearDown() override {
    host.reset();
    game.reset();
  }

  std::unique_ptr<AppScene> game;
  std::unique_ptr<engine::WindowHost> host;
};

TEST_F(WindowRaceTest, MouseDragsSteerThePlayerWhoTakesTilesDrawnInItsColour) {
  Character& player = *game->Core().CurrentPlayer()->character;
  const engine::Vector3 start = player.GetTransform().Position();
  ASSERT_TRUE(player.curZone);
  const int32_t zone = player.curZone->idZone;
  const engine::Vector2 centre{270.0f, 600.0f};
  PushMouse(SDL_MOUSEBUTTONDOWN, centre);
  ASSERT_TRUE(host->Frame());  // the finger's first point is the joystick's centre
  // Two seconds of a finger held above its start point, drifting right, then left.
  for (int frame = 0; frame < 120; ++frame) {
    const float side = frame < 60 ? 60.0f : -60.0f;
    PushMouse(SDL_MOUSEMOTION, {centre.x + side, centre.y - 110.0f});
    ASSERT_TRUE(host->Frame());
  }
  PushMouse(SDL_MOUSEBUTTONUP, {centre.x, centre.y - 110.0f});
  host->Run(30);  // the last flips and colour changes end

  const engine::Vector3 end = player.GetTransform().Position();
  EXPECT_GT(end.z - start.z, 2.0f) << "the finger above its start point runs the player forward";
  EXPECT_GT(player.nbrTile(), 5);

  // A tile of the player's, away from every character and every effect, shows the
  // player's colour (lit from above, so within a tolerance).
  std::vector<Tile*> tiles;
  game->Scene().FindObjectsOfType(tiles);
  engine::Camera* camera = engine::Camera::Main(game->Scene());
  ASSERT_NE(camera, nullptr);
  const engine::Color want = player.colorChara().SecondColor;
  int checked = 0;
  int matched = 0;
  host->CaptureNextFrame();
  ASSERT_TRUE(host->Frame());
  for (Tile* tile : tiles) {
    // Floor tiles of the zone the race began in (a door's bridge stands behind its frame).
    if (tile->idChara() != player.idChara() || tile->idZone() != zone || !tile->useInGameplay || !tile->mesh)
      continue;
    const engine::Transform& mesh = tile->mesh->GetTransform();
    const engine::Vector3 top = mesh.Position() + engine::Vector3(0.0f, mesh.LossyScale().y * 0.5f, 0.0f);
    bool clear = true;
    for (const engine::Ref<Character>& c : game->Core().Characters())
      if (c && engine::Vector3::Distance(c->GetTransform().Position(), top) < 1.5f) clear = false;
    const engine::Vector3 screen = camera->WorldToScreenPoint(top);
    if (!clear || screen.x < 20 || screen.y < 20 || screen.x > 520 || screen.y > 940) continue;
    // Blinking tiles (the player holds enough for its door) swing between two colours.
    if (tile->mesh->MaterialColor() != want) continue;
    const engine::Color seen = host->CapturedPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    const bool near = std::fabs(seen.r - want.r) < 0.15f && std::fabs(seen.g - want.g) < 0.15f &&
                      std::fabs(seen.b - want.b) < 0.15f;
    matched += near ? 1 : 0;
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no tile of the player's was in view and clear";
  // A passing shadow, spark or ring may fall on a tile: nearly all show the colour.
  EXPECT_GE(matched * 10, checked * 8) << matched << " of " << checked << " tiles show the player's colour";
}

}  // namespace
}  // namespace tilerush
