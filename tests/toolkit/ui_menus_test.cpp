/*
 * Checks a controller that keeps the shown menus on a stack, and a transition that animates a menu
 * in and out. Menus are added under an inactive root; activating it makes the controller collect
 * them and hide all but the default. Show then pushes a menu, Hide takes it off, and Back closes
 * the topmost one that accepts it. Key presses and animations need frames to be run before their
 * effect can be checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "toolkit/ui/ui_menu_transition.h"
#include "toolkit/ui/ui_menus_controller.h"

namespace toolkit {
namespace {

/// A UI root with its menus controller, not yet active.
struct MenuScene {
  MenuScene() {
    input = &scene.AddSystem<engine::Input>();
    root = &scene.CreateGameObject("UI");
    // Left inactive so that a test can add its menus and choose defaultMenu before the controller
    // gathers them on activation.
    root->SetActive(false);
    controller = &root->AddComponent<UIMenusController>();
  }
  UIMenuBase& AddMenu(const std::string& name, bool hideOnBack) {
    engine::GameObject& go = scene.CreateGameObject(name, &root->GetTransform());
    auto& menu = go.AddComponent<UIMenuBase>();
    menu.hideOnBack = hideOnBack;
    return menu;
  }
  // Press and release each get a frame of their own, so the scene sees one complete key press and
  // the key is up again when the call returns.
  void PressBack() {
    input->KeyDown(engine::Key::Escape);
    scene.RunFrame(0.02);
    input->KeyUp(engine::Key::Escape);
    scene.RunFrame(0.02);
  }
  std::vector<std::string> Stack() const {
    std::vector<std::string> names;
    for (const auto& m : controller->popupStack) names.push_back(m->GetGameObject().Name());
    return names;
  }

  engine::Scene scene;
  engine::Input* input = nullptr;
  engine::GameObject* root = nullptr;
  UIMenusController* controller = nullptr;
};

// The scene is a base rather than a member, so tests use its helpers directly, and the Back test
// can still create separate MenuScenes of its own.
class MenusTest : public ::testing::Test, protected MenuScene {};

TEST_F(MenusTest, AtCreationEveryMenuIsHiddenUnlessItIsTheDefault) {
  UIMenuBase& a = AddMenu("A", true);
  UIMenuBase& b = AddMenu("B", true);
  controller->defaultMenu = &b;
  root->SetActive(true);
  EXPECT_EQ(controller->AllSubMenus().size(), 2u);
  EXPECT_FALSE(a.GetGameObject().ActiveSelf());
  EXPECT_TRUE(b.GetGameObject().ActiveSelf());
  EXPECT_EQ(Stack(), std::vector<std::string>{"B"});
  EXPECT_EQ(a.menuController.Get(), controller);

  controller->HideAllExcept(nullptr);
  EXPECT_FALSE(b.GetGameObject().ActiveSelf()) << "no exception: every menu hides";
  EXPECT_TRUE(Stack().empty());
}

TEST_F(MenusTest, BackClosesTheTopmostMenuThatAcceptsIt) {
  // Each case: which menus are shown, bottom to top, with their hideOnBack; what stays.
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, bool>> shown;
    std::vector<std::string> left;
  };
  // A refusing menu does not shield the ones beneath it: with A accepting under a refusing B, one
  // Back closes A and leaves B on the stack.
  const Case cases[] = {
      {"empty stack", {}, {}},
      {"one that accepts", {{"A", true}}, {}},
      {"one that refuses", {{"A", false}}, {"A"}},
      {"refusing top over an accepting one", {{"A", true}, {"B", false}}, {"B"}},
      {"accepting top over a refusing one", {{"A", false}, {"B", true}}, {"A"}},
      {"only the topmost of two accepting", {{"A", true}, {"B", true}}, {"A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets a fresh scene, because menus and stack entries of one case would carry over
    // into the next; the fixture's own scene is not used here.
    MenuScene ui;
    std::vector<UIMenuBase*> menus;
    for (const auto& [name, accepts] : c.shown) menus.push_back(&ui.AddMenu(name, accepts));
    ui.root->SetActive(true);
    // Shown only after activation, which hides every menu that is not the default; the table's
    // order becomes the order on the stack.
    for (UIMenuBase* m : menus) m->Show();
    ui.PressBack();
    EXPECT_EQ(ui.Stack(), c.left);
  }
}

TEST_F(MenusTest, AMenuShownTwiceLeavesTheStackWithOneHide) {
  UIMenuBase& a = AddMenu("A", true);
  root->SetActive(true);
  a.Show();
  a.Show();
  EXPECT_EQ(Stack().size(), 2u);
  // Two shows made two entries, and one hide has to remove both, or a hidden menu would remain on
  // the stack.
  a.Hide();
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(a.GetGameObject().ActiveSelf()) << "no Hide parameter: deactivated at once";
}

TEST_F(MenusTest, AHideAnimationKeepsTheMenuUntilItsEndAndAShowReversesIt) {
  UIMenuBase& a = AddMenu("A", true);
  engine::GameObject& go = a.GetGameObject();
  a.animator = &go.AddComponent<engine::Animator>();
  a.animator->AddParameter("Show", engine::AnimatorParameterType::Trigger);
  // The Hide parameter is what makes hiding wait for the animation; without one the menu is
  // deactivated at once, as in the test above.
  a.animator->AddParameter("Hide", engine::AnimatorParameterType::Trigger);
  auto& transition = go.AddComponent<UIMenuTransition>();
  transition.group = &go.AddComponent<engine::CanvasGroup>();
  transition.duration = 0.2f;
  root->SetActive(true);

  a.Show();
  // Twelve frames of 0.02 s make 0.24 s, enough to finish the 0.2 s transition.
  for (int i = 0; i < 12; ++i) scene.RunFrame(0.02);
  EXPECT_FLOAT_EQ(transition.Progress(), 1.0f);
  EXPECT_FALSE(transition.InProcessList(engine::Process::Update)) << "a shown menu at rest costs nothing";

  scene.Time().SetTimeScale(0.0f);  // menus animate on the real clock
  a.Hide();
  scene.RunFrame(0.05);
  EXPECT_TRUE(go.ActiveSelf()) << "still hiding";
  EXPECT_FALSE(transition.group->blocksRaycasts) << "a leaving menu takes no taps";
  a.Show();  // back during the hide: it comes back and never disables
  // These 0.4 s are twice the length of the transition, so a hide that had not been reversed would
  // have ended and deactivated the menu by now.
  for (int i = 0; i < 20; ++i) scene.RunFrame(0.02);
  EXPECT_TRUE(go.ActiveSelf());
  EXPECT_TRUE(transition.group->blocksRaycasts);

  a.Hide();
  for (int i = 0; i < 20; ++i) scene.RunFrame(0.02);
  EXPECT_FALSE(go.ActiveSelf()) << "the end of the hide disables the menu";
  EXPECT_TRUE(Stack().empty());
}

}  // namespace
}  // namespace toolkit
