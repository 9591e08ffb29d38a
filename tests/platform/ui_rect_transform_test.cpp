/*
 * Checks how RectTransform turns anchors, pivot, anchored position and size delta into a rect, and
 * how a canvas scales that layout to the screen. The fixture uses a bare 400 x 200 parent without
 * a canvas, so the expected numbers can be worked out by hand in the parent's space, whose origin
 * is the parent's centre. Later tests resize the parent, move a child through its plain Transform
 * and clone a template, and check that the anchored values and the local position still agree. The
 * canvas test changes the static screen size and sets it back at the end.
 */
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "ui_test_canvas.h"

using namespace engine;
using engine::uitest::AddCanvas;
using engine::uitest::AddElement;

namespace {

class RectTransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Canvas::SetScreenSize({1080, 1920});
    GameObject& go = scene.CreateGameObject("Panel", nullptr, std::make_unique<RectTransform>());
    parent = static_cast<RectTransform*>(&go.GetTransform());
    parent->SetSizeDelta({400, 200});  // anchors on an empty rect: the size is the delta
  }
  // Adds a child with zero position and size, then applies the layout values under test. Children
  // from earlier calls stay under the same parent.
  RectTransform& Child(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                       Vector2 sizeDelta) {
    RectTransform& c = AddElement(scene, *parent, "Child", {}, {});
    c.SetAnchors(anchorMin, anchorMax);
    c.SetPivot(pivot);
    c.SetSizeDelta(sizeDelta);
    c.SetAnchoredPosition(position);
    return c;
  }
  Scene scene;
  RectTransform* parent = nullptr;
};

struct LayoutCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
  // Given as x, y, width, height, where x and y are the lower-left corner measured from the
  // parent's centre.
  UIRect expectedInParent;
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeDeltaPlaceTheRectInItsParent) {
  // The parent's rect runs from (-200, -100) to (200, 100).
  const LayoutCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}},
      {"top-right corner, pivot on the corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -10},
       {40, 20},
       {150, 70, 40, 20}},
      {"stretched horizontally with margins",
       {0, 0.5f},
       {1, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {-20, 30},
       {-190, -15, 380, 30}},
      {"stretched both ways", {0, 0}, {1, 1}, {0, 0}, {5, 5}, {0, 0}, {-195, -95, 400, 200}},
      {"left edge, pivot lower-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 30}, {-190, -80, 30, 30}},
  };
  // The pivot lands at the anchor point plus the position, and the size is the anchor span plus
  // the size delta. For the top-right case the anchor is (200, 100), the pivot is at (190, 90),
  // and taking off the full 40 x 20 gives (150, 70). For the horizontal stretch the width is 400 -
  // 20 = 380.
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& child = Child(c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
    EXPECT_EQ(child.RectInParent(), c.expectedInParent);
    EXPECT_EQ(child.Rect().Size(), c.expectedInParent.Size());
    EXPECT_EQ(child.AnchoredPosition(), c.position);
  }
}

TEST_F(RectTransformTest, ChildrenKeepTheirAnchoredPlaceWhenTheParentResizes) {
  RectTransform& corner = Child({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {40, 20});
  RectTransform& band = Child({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 30});
  RectTransform& grandchild = AddElement(scene, corner, "Icon", {0, 0}, {10, 10});
  const Vector3 iconWorldBefore = grandchild.Position();

  // The parent's top-right corner moves from (200, 100) to (400, 300). The corner child's pivot is
  // then at (390, 290), so its rect starts at (350, 270), and its icon shifts by 200 on both axes.
  parent->SetSizeDelta({800, 600});

  EXPECT_EQ(corner.AnchoredPosition(), (Vector2{-10, -10}));
  EXPECT_EQ(corner.RectInParent(), (UIRect{350, 270, 40, 20})) << "still in the top-right corner";
  EXPECT_EQ(band.RectInParent(), (UIRect{-400, -300, 800, 30})) << "a stretched band takes the new width";
  const Vector3 iconWorldAfter = grandchild.Position();
  EXPECT_FLOAT_EQ(iconWorldAfter.x - iconWorldBefore.x, 200.0f) << "grandchildren ride along";
  EXPECT_FLOAT_EQ(iconWorldAfter.y - iconWorldBefore.y, 200.0f);
}

TEST_F(RectTransformTest, LocalPositionAndAnchoredPositionAreOnePlace) {
  RectTransform& child = Child({0, 0}, {0, 0}, {0.5f, 0.5f}, {50, 40}, {20, 20});
  EXPECT_EQ(child.LocalPosition(), (Vector3{-150, -60, 0})) << "anchor at the parent's lower-left corner";

  // The anchor is at (-200, -100), so local (0, 0) reads back as anchored (200, 100). Once the
  // parent is 600 wide the anchor is at (-300, -100), which puts the child at (-100, 0). The z of
  // 7 is not part of the 2D layout and is kept.
  child.SetLocalPosition({0, 0, 7});  // a move through the Transform, as world-anchored UI does
  EXPECT_EQ(child.AnchoredPosition(), (Vector2{200, 100}));
  parent->SetSizeDelta({600, 200});  // the move is kept as the new anchored position
  EXPECT_EQ(child.LocalPosition(), (Vector3{-100, 0, 7}));

  // The 20 x 20 rect centred on (200, 100) had offsets (190, 90) and (210, 110). Pulling the
  // lower-left one to x = 150 widens the rect to 60 and leaves the upper-right one alone.
  child.SetOffsetMin({150, 90});  // moves the lower-left corner only
  EXPECT_EQ(child.OffsetMax(), (Vector2{210, 110}));
  EXPECT_EQ(child.Rect().Size(), (Vector2{60, 20}));
}

TEST_F(RectTransformTest, ClonesKeepPoseAndLayout) {
  GameObject& tpl = scene.CreateTemplate("Coin", std::make_unique<RectTransform>());
  auto& rect = static_cast<RectTransform&>(tpl.GetTransform());
  rect.SetAnchors({1, 0}, {1, 0});
  rect.SetPivot({0, 1});
  rect.SetSizeDelta({64, 32});
  rect.SetAnchoredPosition({-5, 6});
  rect.SetLocalScale({2, 2, 1});

  GameObject& clone = scene.Instantiate(tpl, parent);
  // The cast is checked at run time because the type of the clone's transform is itself under
  // test.
  auto* cloneRect = dynamic_cast<RectTransform*>(&clone.GetTransform());
  ASSERT_NE(cloneRect, nullptr) << "a clone's transform is a RectTransform too";
  EXPECT_EQ(cloneRect->AnchorMin(), (Vector2{1, 0}));
  EXPECT_EQ(cloneRect->Pivot(), (Vector2{0, 1}));
  EXPECT_EQ(cloneRect->SizeDelta(), (Vector2{64, 32}));
  EXPECT_EQ(cloneRect->LocalScale(), (Vector3{2, 2, 1}));
  EXPECT_EQ(cloneRect->AnchoredPosition(), (Vector2{-5, 6}));
  // The anchor is the parent's lower-right corner (200, -100), and adding (-5, 6) gives (195,
  // -94).
  EXPECT_EQ(cloneRect->LocalPosition(), (Vector3{195, -94, 0}))
      << "laid out by its anchors under its new parent";
}

TEST(CanvasTest, ScreenCanvasCoversTheScreenAtTheReferenceScale) {
  Scene scene;
  Canvas::SetScreenSize({540, 960});
  Canvas& canvas = AddCanvas(scene, "Canvas");
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
  EXPECT_EQ(canvas.Rect()->Rect().Size(), (Vector2{1080, 1920})) << "laid out at the reference resolution";
  Vector3 corners[4];
  canvas.Rect()->WorldCorners(corners);
  EXPECT_EQ(corners[0], (Vector3{0, 0, 0}));
  EXPECT_EQ(corners[2], (Vector3{540, 960, 0})) << "world space under the canvas is screen pixels";

  RectTransform& button = AddElement(scene, *canvas.Rect(), "Button", {0, 0}, {200, 100});
  // At scale 0.5 the 200 x 100 button covers 100 x 50 pixels around (270, 480), so x runs from 220
  // to 320: 319 is inside and 321 is outside.
  EXPECT_TRUE(button.ContainsWorldPoint({270 + 49, 480 + 24, 0}));
  EXPECT_FALSE(button.ContainsWorldPoint({270 + 51, 480, 0}));

  Canvas::SetScreenSize({1080, 2400});  // a taller phone; width matched
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f);
  EXPECT_EQ(canvas.Rect()->Rect().Size(), (Vector2{1080, 2400}));
  EXPECT_EQ(button.Position(), (Vector3{540, 1200, 0})) << "a centred element stays centred";

  LogCapture log;
  Canvas::SetScreenSize({0, 100});
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(Canvas::ScreenSize(), (Vector2{1080, 2400})) << "a bad size is refused";
  // The size is shared by the whole process, so it is put back for the tests that run after this
  // one.
  Canvas::SetScreenSize({1080, 1920});
}

}  // namespace
