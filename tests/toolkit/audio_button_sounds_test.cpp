// Click sounds for buttons and toggles through the one controller.

#include <gtest/gtest.h>

#include <vector>

#include "audio_test_scene.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "toolkit/audio/button_click_sound.h"
#include "toolkit/audio/button_sounds_controller.h"
#include "toolkit/audio/sfx_instance.h"

namespace toolkit {
namespace {

using testing_audio::AudioScene;
using testing_audio::ClipOfFrames;

// AudioScene supplies the scene and Frames used by the tests.
class ButtonSoundsTest : public ::testing::Test, public AudioScene {
 protected:
  // Button and toggle sit on the same object, so one ButtonClickSound has to serve both.
  engine::GameObject& Widget(const char* name) {
    engine::GameObject& go = scene.CreateGameObject(name);
    go.AddComponent<engine::Button>();
    go.AddComponent<engine::Toggle>();
    go.AddComponent<ButtonClickSound>();
    return go;
  }
  // Each sound played gets its own SFXInstance, so counting these components counts the clicks
  // heard.
  size_t ClickPlayers() const {
    std::vector<SFXInstance*> players;
    scene.FindObjectsOfType(players);
    return players.size();
  }
};

TEST_F(ButtonSoundsTest, EveryClickAndToggleChangePlaysTheControllersSound) {
  auto& controller = scene.CreateGameObject("UI").AddComponent<ButtonSoundsController>();
  controller.clickSound.clip = ClipOfFrames("click", 1);
  engine::GameObject& widget = Widget("Play");
  Frames(1);  // ButtonClickSound hooks up before its first frame

  widget.GetComponent<engine::Button>()->Click();
  EXPECT_EQ(ClickPlayers(), 1u);
  // No frame runs after the click, so its player still exists and the toggle brings the count to
  // two.
  widget.GetComponent<engine::Toggle>()->SetIsOn(false);
  EXPECT_EQ(ClickPlayers(), 2u);
  SFXInstance* player = scene.FindObjectOfType<SFXInstance>();
  EXPECT_EQ(player->GetGameObject().Name(), "SFX_click");
  // Players are created under the controller, not under the widget that was clicked.
  EXPECT_EQ(player->GetTransform().Parent(), &controller.GetTransform());
}

TEST_F(ButtonSoundsTest, WithoutAControllerBeforeTheFirstFrameNothingIsHookedUpEvenLater) {
  engine::GameObject& widget = Widget("Play");
  // This frame is the only moment at which ButtonClickSound looks for a controller. One created
  // later is not picked up, so the controller must exist before a widget's first frame.
  Frames(1);
  scene.CreateGameObject("UI").AddComponent<ButtonSoundsController>().clickSound.clip =
      ClipOfFrames("click", 1);
  Frames(1);
  widget.GetComponent<engine::Button>()->Click();
  EXPECT_EQ(ClickPlayers(), 0u);
  // No listeners at all shows that the hook-up was skipped, not merely that the sound failed to
  // play.
  EXPECT_EQ(widget.GetComponent<engine::Button>()->onClick.ListenerCount(), 0u);
}

}  // namespace
}  // namespace toolkit
