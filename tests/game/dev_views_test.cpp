// The game's developer panels over a running app scene.

#include "app/dev_views.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/devtools/dev_overlay.h"
#include "platform/devtools/dev_panels.h"
#include "saved_data_test_support.h"
#include "scenes/app_scene.h"

namespace tilerush {
namespace {

class DevViewsTest : public testing::DataFolderTest {};

TEST_F(DevViewsTest, ThePanelsDrawTheRunningGameAndGoWithIt) {
  engine::devtools::DevOverlay::Request(true);
  // The panel count is shared by the whole process, so both checks are relative to it: five more
  // while the scene lives, and the same number again once it is gone.
  const size_t before = engine::devtools::DevPanels::Count();
  {
    // The inner block destroys the scene before the last check, which is what shows that its
    // panels are removed.
    AppSceneOptions options;
    options.race.coreSeed = 7;
    AppScene game(options);
    for (int i = 0; i < 3; ++i) game.Scene().RunFrame(1.0 / 60.0);
    EXPECT_EQ(engine::devtools::DevPanels::Count(), before + 5);  // frame, pools, race, language, inspector
    engine::devtools::DevOverlay::HeadlessFrame(540, 960, 1.0f / 60.0f);
    engine::devtools::DevOverlay::HeadlessFrame(540, 960, 1.0f / 60.0f);
  }
  EXPECT_EQ(engine::devtools::DevPanels::Count(), before);
}

}  // namespace
}  // namespace tilerush
