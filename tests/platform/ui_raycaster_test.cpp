/*
 * Checks which graphic a touch lands on, first by asking UIRaycaster directly and then through
 * UIEventSystem, which turns presses and releases into button clicks. The fixture makes one root
 * canvas, the tests hang images on it, and points are given in screen pixels. Elements are mostly
 * stacked on one centre point, so the answer depends on draw order, sorting and visibility rather
 * than on position. The screen size is static state of Canvas, so it is set before the canvas is
 * made.
 */
#include "platform/ui/ui_raycaster.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_event_system.h"
#include "ui_test_canvas.h"

using namespace engine;
using engine::uitest::AddCanvas;
using engine::uitest::AddElement;

namespace {

// The canvas covers a 1080 x 1920 screen at scale 1; its centre is (540, 960).
class UIRaycasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Canvas::SetScreenSize({1080, 1920});
    canvas = &AddCanvas(scene, "Canvas");
  }
  Image& AddImage(Transform& parent, const char* name, Vector2 position, Vector2 size) {
    return AddElement(scene, parent, name, position, size).GetGameObject().AddComponent<Image>();
  }
  Transform& Root() { return canvas->GetTransform(); }
  Graphic* HitAt(Vector2 p) const { return UIRaycaster::Raycast(scene, p); }

  Scene scene;
  Canvas* canvas = nullptr;
};

TEST_F(UIRaycasterTest, TopmostTargetWinsAndNonTargetsOrHiddenGraphicsAreSkipped) {
  Image& background = AddImage(Root(), "Background", {0, 0}, {1000, 1000});
  Image& panel = AddImage(Root(), "Panel", {0, 0}, {400, 400});
  Image& label = AddImage(panel.GetTransform(), "Label", {0, 0}, {100, 100});
  const Vector2 centre{540, 960};

  EXPECT_EQ(HitAt(centre), &label) << "children are drawn over their parents, later siblings over earlier";
  std::vector<UIRaycastHit> hits;
  UIRaycaster::RaycastAll(scene, centre, hits);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[1].graphic, &panel);
  EXPECT_EQ(hits[2].graphic, &background);

  // The label stays off as a target from here on, which leaves the panel as the top candidate. The
  // panel's active and enabled flags are put back after their checks, so the next miss has a
  // single cause.
  label.raycastTarget = false;
  EXPECT_EQ(HitAt(centre), &panel) << "a graphic that is not a raycast target is ignored";
  panel.GetGameObject().SetActive(false);
  EXPECT_EQ(HitAt(centre), &background) << "inactive objects (and their children) are ignored";
  panel.GetGameObject().SetActive(true);
  panel.SetEnabled(false);
  EXPECT_EQ(HitAt(centre), &background) << "a disabled graphic is ignored";
  panel.SetEnabled(true);

  CanvasGroup& group = panel.GetGameObject().AddComponent<CanvasGroup>();
  group.alpha = 0.0f;
  EXPECT_EQ(HitAt(centre), &panel) << "an invisible group still takes touches";
  group.blocksRaycasts = false;
  EXPECT_EQ(HitAt(centre), &background) << "a group that lets touches through hides its subtree";

  // The background is 1000 wide around x = 540, so it runs from 40 to 1040: 1039 is inside, 1041
  // is outside.
  EXPECT_EQ(HitAt({540 + 499, 960}), &background);
  EXPECT_EQ(HitAt({540 + 501, 960}), nullptr) << "outside every rect";
  background.GetTransform().SetLocalScale({0, 1, 1});
  EXPECT_EQ(HitAt(centre), nullptr) << "an element scaled to nothing is not hit";
}

TEST_F(UIRaycasterTest, HigherSortingOrderIsOnTopAndWorldSpaceCanvasesTakeNoTouches) {
  Image& low = AddImage(Root(), "Low", {0, 0}, {300, 300});
  Canvas& popup = AddCanvas(scene, "Popup", 5);
  Image& high = AddImage(popup.GetTransform(), "High", {0, 0}, {300, 300});
  EXPECT_EQ(HitAt({540, 960}), &high);

  // Below the root canvas's default order of 0, although the popup was created later.
  popup.sortingOrder = -1;
  EXPECT_EQ(HitAt({540, 960}), &low) << "sorting order beats the order canvases were made in";

  // A nested canvas overriding the sort order lifts its subtree above the other canvas.
  GameObject& nestedObject = AddElement(scene, Root(), "Nested", {0, 0}, {300, 300}).GetGameObject();
  Canvas& nested = nestedObject.AddComponent<Canvas>();
  nested.overrideSorting = true;
  nested.sortingOrder = 10;
  Image& lifted = nestedObject.AddComponent<Image>();
  // A later sibling would normally cover the nested object, so only the overridden order of 10 can
  // keep the lifted image on top.
  AddImage(Root(), "DrawnLaterButLower", {0, 0}, {300, 300});
  EXPECT_EQ(HitAt({540, 960}), &lifted);

  // Order 20 would beat the nested canvas's 10, so the render mode alone explains the miss.
  popup.sortingOrder = 20;
  popup.renderMode = CanvasRenderMode::WorldSpace;
  EXPECT_EQ(HitAt({540, 960}), &lifted) << "a world-space canvas is not hit";
}

TEST_F(UIRaycasterTest, EventSystemClicksWhenReleasedOverThePressedButton) {
  Image& image = AddImage(Root(), "Play", {0, 0}, {200, 100});
  Button& button = image.GetGameObject().AddComponent<Button>();
  AddImage(image.GetTransform(), "Caption", {0, 0}, {50, 20});  // a label over the button
  int clicks = 0;
  button.onClick.Add([&] { ++clicks; });
  UIEventSystem events(scene);

  EXPECT_TRUE(events.PointerDown(0, {540, 960}));
  // The button spans x from 440 to 640 and the caption only 515 to 565. Releasing at 630 is off
  // the caption but still on the button, so it counts as the same target.
  EXPECT_TRUE(events.PointerUp(0, {540 + 90, 960}));
  EXPECT_EQ(clicks, 1) << "a press on the caption clicks the button behind it";

  events.PointerDown(0, {540, 960});
  events.PointerUp(0, {540 + 150, 960});
  EXPECT_EQ(clicks, 1) << "released off the button: no click";

  // A cancelled press is forgotten, so the later release of pointer 1 finds nothing to finish and
  // is not taken by the UI.
  events.PointerDown(1, {540, 960});
  events.PointerCancel(1);
  EXPECT_FALSE(events.PointerUp(1, {540, 960}));
  EXPECT_FALSE(events.PointerDown(2, {10, 10})) << "nothing there: the game gets the touch";
  EXPECT_EQ(clicks, 1);
}

}  // namespace
