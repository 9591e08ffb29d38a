/*
 * Checks that the confirm popup gives one answer per showing, whether by button or by the Back
 * key. Show stores the two actions and opens the popup over a screen run by the same menus
 * controller; a click or a simulated Escape then triggers one of them. Counters captured by the
 * actions reveal which one ran and how often.
 */
#include "ui/ui_confirm_popup.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "toolkit/ui/ui_menus_controller.h"

namespace tilerush {
namespace {

class ConfirmPopupTest : public ::testing::Test {
 protected:
  ConfirmPopupTest() {
    input = &scene.AddSystem<engine::Input>();
    engine::GameObject& root = scene.CreateGameObject("UI");
    root.SetActive(false);
    controller = &root.AddComponent<toolkit::UIMenusController>();
    engine::GameObject& screenObject = scene.CreateGameObject("Screen", &root.GetTransform());
    screen = &screenObject.AddComponent<UIMenu>();
    // The screen refuses Back, so the popup has to close by its own handling and the screen must
    // still be shown afterwards.
    screen->hideOnBack = false;
    engine::GameObject& popupObject = scene.CreateGameObject("Popup", &root.GetTransform());
    popup = &popupObject.AddComponent<UIConfirmPopup>();
    popup->confirmButton =
        &scene.CreateGameObject("Yes", &popupObject.GetTransform()).AddComponent<engine::Button>();
    popup->cancelButton =
        &scene.CreateGameObject("No", &popupObject.GetTransform()).AddComponent<engine::Button>();
    controller->defaultMenu = screen;
    root.SetActive(true);
  }
  // Press and release each get a frame of their own, so the press is seen once and the key is up
  // again before the next step.
  void PressBack() {
    input->KeyDown(engine::Key::Escape);
    scene.RunFrame(0.02);
    input->KeyUp(engine::Key::Escape);
    scene.RunFrame(0.02);
  }

  engine::Scene scene;
  engine::Input* input = nullptr;
  toolkit::UIMenusController* controller = nullptr;
  UIMenu* screen = nullptr;
  UIConfirmPopup* popup = nullptr;
};

TEST_F(ConfirmPopupTest, BackOverAScreenThatRefusesRunsTheCancelActionAndClosesOnlyThePopup) {
  int confirmed = 0, cancelled = 0;
  popup->Show([&] { ++confirmed; }, [&] { ++cancelled; });
  EXPECT_TRUE(popup->cancelButton->GetGameObject().ActiveSelf());
  PressBack();
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(confirmed, 0);
  EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
  EXPECT_TRUE(screen->IsShown()) << "the screen below stays";
}

TEST_F(ConfirmPopupTest, WithoutACancelActionTheCancelButtonHidesAndBackStillClosesWithoutConfirming) {
  int confirmed = 0;
  popup->Show([&] { ++confirmed; }, nullptr);
  EXPECT_FALSE(popup->cancelButton->GetGameObject().ActiveSelf());
  PressBack();
  EXPECT_EQ(confirmed, 0);
  EXPECT_FALSE(popup->IsShown());
}

TEST_F(ConfirmPopupTest, TheButtonsAnswerOncePerShowing) {
  int confirmed = 0;
  popup->Show([&] { ++confirmed; }, [] {});
  popup->confirmButton->Click();
  // Calling Confirm directly goes past the button, so the popup itself must ignore the second
  // answer. Show arms it again, which takes the count from 1 to 2.
  popup->Confirm();  // a second tap while the popup leaves
  EXPECT_EQ(confirmed, 1);
  popup->Show([&] { ++confirmed; }, [] {});
  popup->confirmButton->Click();
  EXPECT_EQ(confirmed, 2) << "a new showing answers again";
}

}  // namespace
}  // namespace tilerush
