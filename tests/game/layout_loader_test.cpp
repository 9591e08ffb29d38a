/*
 * Builds object trees from JSON layouts, some parsed in place and some read from a temporary
 * folder, and checks both the resulting objects and the faults collected in a Report. A fault
 * costs only the part it concerns, so the tests look at what was left out and at what still got
 * built. Built roots come back inactive and are activated before menus or buttons are used. The
 * last two tests also run ValidateLayouts, which checks the layouts of a folder without being
 * handed a scene.
 */
#include "content/layout_loader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "content/json_values.h"
#include "platform/scene/scene.h"
#include "platform/storage_test_folder.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "toolkit/ui/ui_incrementable_counter.h"
#include "toolkit/ui/ui_menu_base.h"
#include "toolkit/ui/ui_menus_controller.h"

namespace tilerush::content {
namespace {

Json Parse(const char* text) {
  return toolkit::ParseJsonStrict(text);
}

// Looks at direct children only and returns the first match or null, so nested objects are reached
// by chaining calls, one per level.
engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
  for (int i = 0; i < parent.ChildCount(); ++i)
    if (parent.ChildAt(i).Name() == name) return &parent.ChildAt(i);
  return nullptr;
}

TEST(LayoutLoader, BuildsTheHierarchyWithWidgetsComponentsAndBoundButtons) {
  engine::Scene scene;
  Report report;
  const Json doc = Parse(R"({
    "name": "Root", "components": [{"type": "UIMenusController"}],
    "children": [{
      "name": "Menu", "anchor": "stretch", "transition": {"duration": 0.1},
      "components": [{"type": "UIMenuBase", "hideOnBack": true}],
      "children": [
        {"name": "Close", "anchor": "top-right", "pivot": [1, 1], "position": [-40, -40], "size": [140, 140],
         "image": {"color": "#ff8800", "sprite": "round", "cornerRadius": 40, "bottomEdge": 12},
         "button": {"action": "Hide"}},
        {"name": "Score", "text": {"key": "race.score", "text": "SCORE", "size": 120, "style": "bold",
                                   "outline": 5, "bestFit": false},
         "components": [{"type": "UIIncrementableCounter", "incDuration": 0.5}]}
      ]
    }]
  })");
  engine::GameObject* root = BuildLayoutDocument(scene, {}, doc, "layouts/t.json", nullptr, report);
  ASSERT_NE(root, nullptr);
  // The message reads the first entry, which exists whenever Ok is false because of a fault; it is
  // evaluated only when the check fails.
  EXPECT_TRUE(report.Ok()) << report.Entries().front().Text();
  EXPECT_FALSE(root->ActiveSelf()) << "the caller activates the root";

  engine::GameObject* menuObject = Child(*root, "Menu");
  engine::GameObject* close = Child(*menuObject, "Close");
  // The cast is unchecked and relies on the loader giving layout nodes a RectTransform.
  auto& rect = static_cast<engine::RectTransform&>(close->GetTransform());
  // The preset "top-right" stands for an anchor at (1, 1), and the position is then an offset from
  // it, so negative values move the button into the parent.
  EXPECT_EQ(rect.AnchorMin(), (engine::Vector2{1, 1}));
  EXPECT_EQ(rect.AnchoredPosition(), (engine::Vector2{-40, -40}));
  EXPECT_EQ(close->GetComponent<engine::Image>()->sprite, "round");
  EXPECT_EQ(static_cast<engine::RectTransform&>(menuObject->GetTransform()).SizeDelta(),
            (engine::Vector2{0, 0}))
      << "a stretched node without a size fills its parent";
  EXPECT_EQ(close->GetComponent<engine::Image>()->cornerRadius, 40.0f);
  EXPECT_EQ(close->GetComponent<engine::Image>()->bottomEdge, 12.0f);
  engine::GameObject* score = Child(*menuObject, "Score");
  EXPECT_EQ(score->GetComponent<engine::Text>()->text, "SCORE") << "the English default until a locale";
  EXPECT_EQ(score->GetComponent<engine::Text>()->outlineWidth, 5.0f);
  EXPECT_FALSE(score->GetComponent<engine::Text>()->resizeTextForBestFit);
  auto* counter = score->GetComponent<toolkit::UIIncrementableCounter>();
  ASSERT_NE(counter, nullptr);
  EXPECT_TRUE(counter->text) << "a counter writes through a wrapper on its object";

  // Activation comes before Show and Click, since the tree was built inactive.
  root->SetActive(true);
  auto* menu = menuObject->GetComponent<toolkit::UIMenuBase>();
  ASSERT_TRUE(menu->animator) << "the transition's animator is the menu's";
  menu->Show();
  // Close itself holds only an image and a button, so "Hide" must have been bound to a component
  // on an object above it.
  close->GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(root->GetComponent<toolkit::UIMenusController>()->popupStack.empty())
      << "the button hid the menu";
}

TEST(LayoutLoader, ReportsEveryFaultByFileAndPointerAndBuildsTheRest) {
  engine::Scene scene;
  Report report;
  // Nodes A, B, D and E carry one fault each, C carries two and F none, which makes the six
  // expected texts. F shows that building goes on after the faulty siblings.
  const Json doc = Parse(R"({
    "name": "Root",
    "children": [
      {"name": "A", "anchorMin": [0.8, 0], "anchorMax": [0.2, 1]},
      {"name": "B", "anchor": "upper-middle"},
      {"name": "C", "components": [{"type": "UIWhatever"}, {"type": "UIMenuBase", "animator": "Nowhere"}]},
      {"name": "D", "button": {"action": "Launch"}, "image": {}},
      {"name": "E", "colour": "#fff"},
      {"name": "F", "image": {"color": "#ffffff"}}
    ]
  })");
  engine::GameObject* root = BuildLayoutDocument(scene, {}, doc, "layouts/bad.json", nullptr, report);
  ASSERT_NE(root, nullptr);
  // Each text is the file, a # and a JSON pointer to the member, then the message. Indices start
  // at zero, so node D is children/3.
  const char* expected[] = {
      "layouts/bad.json#/children/0/anchorMax: the upper anchor lies below or left of the lower one",
      "layouts/bad.json#/children/1/anchor: unknown anchor preset \"upper-middle\"",
      "layouts/bad.json#/children/2/components/0/type: unknown component type \"UIWhatever\"",
      "layouts/bad.json#/children/2/components/1/animator: no object \"Nowhere\" in the layout",
      "layouts/bad.json#/children/3/button/action: no component on or above it has the operation \"Launch\"",
      "layouts/bad.json#/children/4/colour: unknown member \"colour\"",
  };
  for (const char* e : expected) EXPECT_TRUE(report.HasFault(e)) << e;
  // Equal counts rule out follow-up faults, such as a second report caused by the same bad anchor.
  EXPECT_EQ(report.FaultCount(), std::size(expected));
  EXPECT_NE(Child(*root, "F")->GetComponent<engine::Image>(), nullptr) << "the rest is built";
  // An animator path that leads nowhere is reported but does not remove the menu component. This
  // differs from a reader that fails on a value, which the next test covers.
  EXPECT_NE(Child(*root, "C")->GetComponent<toolkit::UIMenuBase>(), nullptr);
}

// A widget or component whose reader fails half-way is not left on its object: the
// passes after it (references, bindings) and the screens at play never meet it.
TEST(LayoutLoader, AReaderThatFailsHalfWayLeavesNothingHalfBuilt) {
  engine::Scene scene;
  Report report;
  // Toggle actions are looked up on the node and the objects above it, so the UISettings on Root
  // is what the Good toggle can bind to. The four broken nodes cover an unknown member and a value
  // of the wrong type, in widgets and in a component.
  const Json doc = Parse(R"({
    "name": "Root", "components": [{"type": "UISettings"}],
    "children": [
      {"name": "Typo", "image": {}, "toggle": {"action": "ToggleAudio", "griphic": "Typo"}},
      {"name": "BadOn", "image": {}, "toggle": {"action": "ToggleVibrate", "on": 3}},
      {"name": "BadButton", "image": {}, "button": {"action": "Hide", "interactable": "yes"}},
      {"name": "BadCounter", "text": {}, "components": [{"type": "UIIncrementableCounter", "incDuration": "x"}]},
      {"name": "Good", "image": {}, "toggle": {"action": "ToggleAudio"}}
    ]
  })");
  engine::GameObject* root = BuildLayoutDocument(scene, {}, doc, "layouts/settings.json", nullptr, report);
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(
      report.HasFault("layouts/settings.json#/children/0/toggle/griphic: unknown member \"griphic\""));
  // HasFault also accepts the beginning of a fault, so these checks name the place and leave the
  // wording of the message open.
  EXPECT_TRUE(report.HasFault("layouts/settings.json#/children/1/toggle/on"));
  EXPECT_TRUE(report.HasFault("layouts/settings.json#/children/2/button/interactable"));
  EXPECT_TRUE(report.HasFault("layouts/settings.json#/children/3/components/0/incDuration"));
  EXPECT_EQ(Child(*root, "Typo")->GetComponent<engine::Toggle>(), nullptr);
  EXPECT_EQ(Child(*root, "BadOn")->GetComponent<engine::Toggle>(), nullptr);
  EXPECT_EQ(Child(*root, "BadButton")->GetComponent<engine::Button>(), nullptr);
  EXPECT_EQ(Child(*root, "BadCounter")->GetComponent<toolkit::UIIncrementableCounter>(), nullptr);
  EXPECT_NE(Child(*root, "Good")->GetComponent<engine::Toggle>(), nullptr) << "the rest is built and bound";
  // The failed toggle is dropped alone; the image read from the same node stays.
  EXPECT_NE(Child(*root, "Typo")->GetComponent<engine::Image>(), nullptr);
  // Activating and destroying the tree runs through whatever is left on it, so a remaining link to
  // a dropped widget would be met here.
  root->SetActive(true);
  scene.DestroyImmediate(*root);
}

TEST(LayoutLoader, IncludesAnotherFileAndReportsAMissingOneByName) {
  engine::testing::TempFolder folder;
  std::filesystem::create_directories(folder.Path() / kLayoutsDir);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before anything reads it. BuildLayout below starts from root.json, which does not include this
  // file; it is there for ValidateLayouts.
  std::ofstream(folder.Path() / kLayoutsDir / kUIRootLayout) << R"({"name": "Screens"})";
  std::ofstream(folder.Path() / kLayoutsDir / "popup.json") << R"({"name": "Popup", "active": false})";
  std::ofstream(folder.Path() / kLayoutsDir / "root.json")
      << R"({"name": "Root", "children": [{"name": "Slot", "include": "popup.json"},
                                           {"name": "Other", "include": "gone.json"}]})";
  engine::Scene scene;
  Report report;
  engine::GameObject* root = BuildLayout(scene, folder.Path(), "root.json", nullptr, report);
  ASSERT_NE(root, nullptr);
  // The included root becomes a child of the including node: Slot keeps its own name and Popup
  // hangs below it.
  engine::GameObject* popup = Child(*Child(*root, "Slot"), "Popup");
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->ActiveSelf()) << "the included root keeps its own flag";
  // Asserted rather than expected, because the next line indexes the first entry. The fault is
  // filed under the missing file, not under root.json, which asked for it.
  ASSERT_EQ(report.FaultCount(), 1u);
  EXPECT_EQ(report.Entries()[0].file, "layouts/gone.json");

  // A fresh report keeps the fault of the build above out of the count. popup.json is reachable
  // both as a file of the folder and through root.json, and gone.json gives the single fault.
  Report validation;
  EXPECT_FALSE(ValidateLayouts(folder.Path(), validation));
  EXPECT_EQ(validation.FaultCount(), 1u) << "an included file is checked once";
}

TEST(LayoutLoader, TheCheckNamesTextKeysTheDefaultLocaleLacks) {
  engine::testing::TempFolder folder;
  std::filesystem::create_directories(folder.Path() / kLayoutsDir);
  std::filesystem::create_directories(folder.Path() / "locales");
  // Only en.json is listed, so it is the default locale that the keys are checked against.
  std::ofstream(folder.Path() / "locales/locales.json") << R"({"locales": ["en.json"]})";
  std::ofstream(folder.Path() / kLayoutsDir / kUIRootLayout) << R"({"name": "Screens"})";
  std::ofstream(folder.Path() / "locales/en.json")
      << R"({"language": "English", "languageCode": "EN", "keys": {"menu_play": "PLAY", "menu_level": "LEVEL {0}"}})";
  // Play uses a key that exists. The two misspelt ones sit in different places, a text's key and
  // the format of a localized counter, so both kinds of reference must be checked. Level's empty
  // text names no key and adds no fault.
  std::ofstream(folder.Path() / kLayoutsDir / "menu.json") << R"({"name": "Menu", "children": [
      {"name": "Play", "text": {"key": "menu_play"}},
      {"name": "Title", "text": {"key": "menu_titel"}},
      {"name": "Level", "text": {}, "components": [
        {"type": "UIIncrementableCounter", "localized": true, "strFormat": "menu_levle"}]}]})";
  Report report;
  EXPECT_FALSE(ValidateLayouts(folder.Path(), report));
  EXPECT_TRUE(report.HasFault(
      "layouts/menu.json#/children/1/text/key: unknown text key \"menu_titel\" (not in the default locale)"));
  EXPECT_TRUE(report.HasFault("layouts/menu.json#/children/2/components/0/strFormat: unknown text key"));
  EXPECT_EQ(report.FaultCount(), 2u);
}

}  // namespace
}  // namespace tilerush::content
