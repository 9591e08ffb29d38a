// The labels over the characters give way: a rival's label that would cover the
// player's (or the interface's top band) fades out, and comes back once clear.

#include "ui/ui_overhead_layout.h"

#include <gtest/gtest.h>

#include <memory>

#include "characters/character.h"
#include "characters/player.h"
#include "core/core_controller.h"
#include "platform/ui/canvas_group.h"
#include "saved_data_test_support.h"
#include "scenes/app_scene.h"

namespace tilerush {
namespace {

class OverheadLayoutTest : public testing::DataFolderTest {};

float Alpha(const Character& c) {
  return c.parentUI->GetComponent<engine::CanvasGroup>()->alpha;
}

TEST_F(OverheadLayoutTest, ARivalsLabelOverThePlayersFadesOutAndComesBackWhenClear) {
  AppSceneOptions options;
  options.race.coreSeed = 7;
  AppScene game(options);
  game.Scene().CreateGameObject("Layout").AddComponent<UIOverheadLayout>().core = &game.Core();
  const auto frames = [&game](int n) {
    for (int i = 0; i < n; ++i) game.Scene().RunFrame(1.0 / 60.0);
  };
  frames(2);
  const auto& all = game.Core().Characters();
  ASSERT_GE(all.size(), 3u);
  Character& player = *all[0];
  Character& rival = *all[1];
  Character& other = *all[2];
  // The rival stands just behind the player: its label lands on the player's.
  rival.GetTransform().SetPosition(player.GetTransform().Position() + engine::Vector3{0.2f, 0.0f, 0.4f});
  other.GetTransform().SetPosition(player.GetTransform().Position() + engine::Vector3{6.0f, 0.0f, -1.0f});
  frames(30);
  EXPECT_FLOAT_EQ(Alpha(player), 1.0f) << "the player's label always shows";
  EXPECT_FLOAT_EQ(Alpha(rival), 0.0f);
  EXPECT_FLOAT_EQ(Alpha(other), 1.0f) << "a label in the clear stays";
  rival.GetTransform().SetPosition(player.GetTransform().Position() + engine::Vector3{-6.0f, 0.0f, -1.0f});
  frames(30);
  EXPECT_FLOAT_EQ(Alpha(rival), 1.0f);
}

}  // namespace
}  // namespace tilerush
