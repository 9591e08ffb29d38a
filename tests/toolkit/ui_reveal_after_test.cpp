/*
 * Drives a component that hides its button at each showing and brings it back by raising a group's
 * alpha after a delay. The first test shows the same object twice, so state left by one showing
 * would spoil the next, and runs at time scale zero, so scaled time would leave the button hidden.
 * The second covers zero delay and zero fade, and a clone taken from a revealed object.
 */
#include "toolkit/ui/ui_reveal_after.h"

#include <gtest/gtest.h>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"

namespace toolkit {
namespace {

constexpr double kFrame = 0.1;

/// A button that reveals itself one second after showing, over half a second.
struct RevealScene {
  RevealScene() {
    object = &scene.CreateGameObject("NoThanks");
    // Kept inactive while the components are added, so delay and fade are set before the first
    // showing reads them.
    object->SetActive(false);
    button = &object->AddComponent<engine::Button>();
    reveal = &object->AddComponent<UIRevealAfter>();
    reveal->delay = 1.0f;
    reveal->fade = 0.5f;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.RunFrame(kFrame);
  }
  const engine::CanvasGroup& Group() const { return *reveal->group; }

  engine::Scene scene;
  engine::GameObject* object = nullptr;
  engine::Button* button = nullptr;
  UIRevealAfter* reveal = nullptr;
};

TEST(RevealAfterTest, EachShowingHidesTheElementThenRevealsItOnTheRealClock) {
  RevealScene s;
  for (int showing = 0; showing < 2; ++showing) {
    s.object->SetActive(true);
    ASSERT_NE(s.reveal->group.Get(), nullptr) << "a group is made on the object";
    EXPECT_EQ(s.Group().alpha, 0.0f);
    EXPECT_FALSE(s.button->IsInteractable()) << "showing " << showing;
    EXPECT_FALSE(s.Group().blocksRaycasts);

    s.scene.Time().SetTimeScale(0.0f);  // a paused game still reveals it
    s.Frames(9);
    EXPECT_FALSE(s.button->IsInteractable()) << "before its delay";
    // The count stands at 0.9 s after nine frames and 1.1 s now: 0.1 s into the 0.5 s fade, so
    // alpha is partial. Five more frames pass the end at 1.5 s.
    s.Frames(2);
    EXPECT_TRUE(s.button->IsInteractable()) << "reachable as soon as it starts to show";
    EXPECT_GT(s.Group().alpha, 0.0f);
    EXPECT_LT(s.Group().alpha, 1.0f);
    s.Frames(5);
    EXPECT_EQ(s.Group().alpha, 1.0f);
    EXPECT_FALSE(s.reveal->InProcessList(engine::Process::Update)) << "revealed: out of the update list";
    s.scene.Time().SetTimeScale(1.0f);
    s.object->SetActive(false);
  }
}

TEST(RevealAfterTest, NoDelayAndNoFadeShowAtOnceAndACloneStartsHidden) {
  RevealScene s;
  s.reveal->delay = 0.0f;
  s.reveal->fade = 0.0f;
  s.object->SetActive(true);
  EXPECT_EQ(s.Group().alpha, 1.0f);
  EXPECT_TRUE(s.button->IsInteractable());
  EXPECT_FALSE(s.reveal->InProcessList(engine::Process::Update));

  RevealScene t;
  t.object->SetActive(true);
  // Two seconds is past delay plus fade, so the source is fully revealed when it is cloned.
  t.Frames(20);
  engine::GameObject& clone = t.scene.Instantiate(*t.object);
  auto* copy = clone.GetComponent<UIRevealAfter>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Revealed(), 0.0f) << "a clone's reveal starts over";
  EXPECT_EQ(copy->delay, 1.0f);
}

}  // namespace
}  // namespace toolkit
