// Placing interface elements over world points through the main camera.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui_test_canvas.h"
#include "toolkit/ui/ui_utils.h"

namespace toolkit {
namespace {

using engine::Vector2;
using engine::Vector3;

// Gives each test a scene with a single camera, and a way to turn a viewport point into a world
// point that this camera sees there.
class AlignToWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject& go = scene.CreateGameObject("Camera");
    camera = &go.AddComponent<engine::Camera>();
  }
  // The screen size is static state that outlives the fixture, so a size set by one case is put
  // back for whichever test runs next.
  void TearDown() override { engine::Canvas::SetScreenSize({1080.0f, 1920.0f}); }

  /// The world point the camera (at the origin, looking along +z) sees at a viewport point.
  Vector3 AtViewport(float vx, float vy, float depth) const {
    // The tangent of half the vertical field of view is the half-height of the view at depth 1. A
    // viewport coordinate in 0..1 is stretched to -1..1, then scaled by that half-height and the
    // depth, and for x by the aspect too; (0.5, 0.5) gives (0, 0, depth).
    const float tanHalf = std::tan(camera->fieldOfView * engine::Mathf::Deg2Rad * 0.5f);
    return {(vx * 2.0f - 1.0f) * tanHalf * camera->Aspect() * depth, (vy * 2.0f - 1.0f) * tanHalf * depth,
            depth};
  }

  engine::Scene scene;
  engine::Camera* camera = nullptr;
};

TEST_F(AlignToWorldTest, PlacesOverTheViewportPointMeasuredFromTheCanvasCentre) {
  struct Case {
    Vector2 screen;
    Vector2 parentOffset;  ///< the parent's anchored position on the canvas, canvas units
    Vector2 viewport;
    Vector3 expected;
  };
  // Expected positions are relative to the parent. In the last row (0.25, 0.75) lies (-270, 480)
  // from the centre of a 1080 x 1920 canvas; less the parent's offset (100, 50) that leaves (-370,
  // 430).
  const Case cases[] = {
      {{1080, 1920}, {0, 0}, {0.5f, 0.5f}, {0, 0, 0}},
      {{1080, 1920}, {0, 0}, {0.0f, 0.0f}, {-540, -960, 0}},
      {{1080, 1920}, {0, 0}, {1.0f, 1.0f}, {540, 960, 0}},
      // Half-size screen: the canvas scales by 0.5, its units stay 1080 x 1920, and the
      // parent's offset (in pixels) is brought back to canvas units.
      {{540, 960}, {100, 50}, {0.5f, 0.5f}, {-100, -50, 0}},
      {{540, 960}, {100, 50}, {0.25f, 0.75f}, {-370, 430, 0}},
  };
  for (const Case& c : cases) {
    engine::Canvas::SetScreenSize(c.screen);
    engine::Canvas& canvas = engine::uitest::AddCanvas(scene, "Canvas");
    engine::RectTransform& parent =
        engine::uitest::AddElement(scene, canvas.GetTransform(), "Parent", c.parentOffset, {10, 10});
    // The element starts at (7, 7), which no row expects, so a call that did nothing would fail
    // every case.
    engine::RectTransform& element = engine::uitest::AddElement(scene, parent, "Element", {7, 7}, {10, 10});
    UIUtils::AlignToWorldPosition(AtViewport(c.viewport.x, c.viewport.y, 12.0f), element);
    const Vector3 got = element.LocalPosition();
    EXPECT_NEAR(got.x, c.expected.x, 0.05f)
        << c.screen.x << " viewport " << c.viewport.x << "," << c.viewport.y;
    EXPECT_NEAR(got.y, c.expected.y, 0.05f)
        << c.screen.x << " viewport " << c.viewport.x << "," << c.viewport.y;
    EXPECT_EQ(got.z, 0.0f);
    // No frame runs in this test, so the canvas is destroyed at once to keep the next case from
    // sharing the scene with it.
    scene.DestroyImmediate(canvas.GetGameObject());
  }
}

// One element goes through three refusals in turn; finding (7, 9) after each shows that neither
// coordinate was written.
TEST_F(AlignToWorldTest, LeavesTheElementWhereItWasWhenThePointCannotBeSeen) {
  engine::Canvas& canvas = engine::uitest::AddCanvas(scene, "Canvas");
  engine::RectTransform& element =
      engine::uitest::AddElement(scene, canvas.GetTransform(), "Element", {7, 9}, {10, 10});
  UIUtils::AlignToWorldPosition({0.0f, 0.0f, -5.0f}, element);  // behind the camera
  EXPECT_EQ(element.AnchoredPosition(), Vector2(7, 9));
  UIUtils::AlignToWorldPosition({1.0f, 1.0f, 0.0f}, element);  // on its plane
  EXPECT_EQ(element.AnchoredPosition(), Vector2(7, 9));
  // Disabled last, because the two checks above need a camera. The next point lies straight ahead
  // and would be visible, so only the absent camera can explain an unchanged position.
  camera->SetEnabled(false);  // no camera at all
  UIUtils::AlignToWorldPosition({0.0f, 0.0f, 5.0f}, element);
  EXPECT_EQ(element.AnchoredPosition(), Vector2(7, 9));
}

TEST_F(AlignToWorldTest, AlignsToAnObjectsWorldPosition) {
  engine::Canvas& canvas = engine::uitest::AddCanvas(scene, "Canvas");
  engine::RectTransform& element =
      engine::uitest::AddElement(scene, canvas.GetTransform(), "Element", {7, 9}, {10, 10});
  engine::GameObject& holder = scene.CreateGameObject("Holder");
  engine::GameObject& target = scene.CreateGameObject("Target", &holder.GetTransform());
  // The holder's depth of 6 and the target's local 4 put the target at world (0, 0, 10), straight
  // ahead, so the element has to move from (7, 9) to the canvas centre.
  holder.GetTransform().SetPosition({0.0f, 0.0f, 6.0f});
  target.GetTransform().SetLocalPosition({0.0f, 0.0f, 4.0f});
  UIUtils::AlignToWorldObject(target.GetTransform(), element);
  EXPECT_NEAR(element.LocalPosition().x, 0.0f, 0.01f);
  EXPECT_NEAR(element.LocalPosition().y, 0.0f, 0.01f);
}

}  // namespace
}  // namespace toolkit
