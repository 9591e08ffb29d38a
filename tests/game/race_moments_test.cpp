// The race's beats: the player's wave shakes the camera; the win bursts confetti in
// the race's colours (and slows time only where someone watches the picture).

#include "core/race_moments.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/app_controller.h"
#include "characters/character.h"
#include "characters/player.h"
#include "characters/special_attack.h"
#include "core/cam_controller.h"
#include "core/core_controller.h"
#include "platform/effects/particle_system.h"
#include "saved_data_test_support.h"
#include "scenes/app_scene.h"

namespace tilerush {
namespace {

class RaceMomentsTest : public testing::DataFolderTest {};

TEST_F(RaceMomentsTest, TheWaveShakesTheCameraAndTheWinBurstsConfettiAtFullSpeedUnwatched) {
  AppSceneOptions options;
  options.race.coreSeed = 7;
  AppScene game(options);
  const auto frames = [&game](int n) {
    for (int i = 0; i < n; ++i) game.Scene().RunFrame(1.0 / 60.0);
  };
  frames(1);
  game.App().Go();
  frames(2);
  CamController& rig = *game.Core().cam;
  EXPECT_FALSE(rig.Shaking());
  Character& player = *game.Core().CurrentPlayer()->character;
  // Called directly, without a touch. The ASSERT ends the test if no wave starts, since the shake
  // checks after it would then mean nothing.
  ASSERT_TRUE(player.specialAttack->MakeSpecialAttack(true));
  frames(2);
  EXPECT_TRUE(rig.Shaking());
  // Sixty frames of 1/60 make one second of game time, by which the shake must have died away.
  frames(60);
  EXPECT_FALSE(rig.Shaking()) << "a thump, not a tremor";

  // The win event is raised by hand, so its listeners run without a race being played to the end.
  game.Core().onGameWon.Invoke();
  std::vector<engine::ParticleSystem*> bursts;
  game.Scene().FindObjectsOfType(bursts);
  int confetti = 0;
  for (const engine::ParticleSystem* p : bursts) {
    // The search returns the scene's particle systems whatever effect they belong to, so bursts
    // are picked out by object name.
    if (p->GetGameObject().Name() != "Confetti") continue;
    ++confetti;
    EXPECT_GT(p->gravity, 0.0f) << "confetti falls";
    EXPECT_LT(p->coneAngle, 180.0f) << "thrown up, not every way";
  }
  // One burst per palette colour: a palette of five must give five Confetti objects.
  EXPECT_EQ(confetti, static_cast<int>(game.Core().Palette().size()));
  EXPECT_FLOAT_EQ(game.Scene().Time().TimeScale(), 1.0f) << "nobody watches a headless run";
}

}  // namespace
}  // namespace tilerush
