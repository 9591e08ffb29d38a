// The world-anchored and touch helpers of the interface: following world points,
// facing the camera, holding a button, invisible touch areas, the toggle's off picture.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/interpolated_pose.h"
#include "platform/render/render_registry.h"
#include "platform/render/ui/ui_draw_list_builder.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_raycaster.h"
#include "platform/ui_test_canvas.h"
#include "toolkit/ui/ui_align_to_world.h"
#include "toolkit/ui/ui_facing_camera.h"
#include "toolkit/ui/ui_hold_button.h"
#include "toolkit/ui/ui_invisible_graphics.h"
#include "toolkit/ui/ui_toggle_off_graphic.h"
#include "toolkit/ui/ui_utils.h"

namespace toolkit {
namespace {

using engine::Vector2;
using engine::Vector3;

// Each test gets its own scene with one camera and one canvas. The scene owns both, so the
// pointers are good for as long as the fixture's scene lives.
class WorldAnchoredTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject& go = scene.CreateGameObject("Camera");
    camera = &go.AddComponent<engine::Camera>();
    canvas = &engine::uitest::AddCanvas(scene, "Canvas");
  }
  // Positions are measured from the canvas centre, while touches are given in screen points. On
  // the 1080 by 1920 screen an element at {0, 600} is therefore touched at {540, 960 + 600}.
  engine::RectTransform& Element(Vector2 position, Vector2 size) {
    return engine::uitest::AddElement(scene, canvas->GetTransform(), "Element", position, size);
  }
  void Frames(int n, double seconds = 0.25) {
    for (int i = 0; i < n; ++i) scene.RunFrame(seconds);
  }

  engine::Scene scene;
  engine::Camera* camera = nullptr;
  engine::Canvas* canvas = nullptr;
};

// With quarter-second frames and a duration of 1 s, four frames reach 1.0 and must not fire; the
// fifth reaches 1.25 and does. The comparison is strictly greater.
TEST_F(WorldAnchoredTest, HoldButtonFiresOnceAPressLastsLongerThanItsDuration) {
  engine::RectTransform& rect = Element({0, 0}, {200, 200});
  rect.GetGameObject().AddComponent<engine::Image>();
  auto& hold = rect.GetGameObject().AddComponent<UIHoldButton>();
  hold.holdDuration = 1.0f;
  int fired = 0;
  hold.onHold.Add([&] { ++fired; });
  engine::UIEventSystem events(scene);
  const Vector2 centre{540, 960};
  Frames(1);
  ASSERT_TRUE(events.PointerDown(0, centre));
  Frames(4);  // exactly the hold duration (quarter seconds add up exactly)
  EXPECT_EQ(fired, 0) << "holding exactly holdDuration does not fire";
  Frames(1);
  EXPECT_EQ(fired, 1);
  Frames(8);
  EXPECT_EQ(fired, 1) << "keeping the finger down fires no more";
  // The finger is still down here. A time of -1 after firing means that no hold is being timed,
  // which is why the eight further frames add nothing.
  EXPECT_EQ(hold.holdTime, -1.0);
  events.PointerUp(0, centre);

  ASSERT_TRUE(events.PointerDown(0, centre));
  Frames(2);
  events.PointerUp(0, centre);
  // The press lasted 0.5 s and these frames add 2 s. If releasing did not stop the timing, the
  // button would fire during them.
  Frames(8);
  EXPECT_EQ(fired, 1) << "a short press never fires";
  ASSERT_TRUE(events.PointerDown(0, centre));
  Frames(5);
  EXPECT_EQ(fired, 2) << "a new long press fires again";
}

TEST_F(WorldAnchoredTest, InvisibleGraphicsCatchTouchesDrawNothingAndDoNotBlockTheGame) {
  engine::RectTransform& area = Element({0, 0}, {300, 300});
  area.GetGameObject().AddComponent<UITouchable>();
  engine::RectTransform& quiet = Element({0, 600}, {300, 300});
  quiet.GetGameObject().AddComponent<UINonDrawingGraphic>();
  EXPECT_NE(engine::UIRaycaster::Raycast(scene, {540, 960}), nullptr);
  EXPECT_NE(engine::UIRaycaster::Raycast(scene, {540, 1560}), nullptr);
  // The same point that the raycast has just hit does not count as blocked, so a touch there can
  // still reach the game.
  EXPECT_FALSE(UIUtils::IsInputBlocked(scene, {540, 960}));
  engine::UiDrawListBuilder builder(nullptr, nullptr, nullptr);
  engine::UiDrawList list;
  // The area covers the whole screen and both elements lie inside it, so an empty list means they
  // emit nothing, not that they were clipped away.
  builder.Build(scene, camera, {0, 0, 1080, 1920}, list);
  EXPECT_TRUE(list.Empty());
}

TEST_F(WorldAnchoredTest, ToggleOffGraphicShowsExactlyWhileTheToggleIsOff) {
  engine::RectTransform& cross = Element({0, 0}, {50, 50});
  auto& crossImage = cross.GetGameObject().AddComponent<engine::Image>();
  engine::RectTransform& rect = Element({0, 0}, {100, 100});
  // Inactive while it is put together, so that the component first runs with `offGraphic` already
  // assigned.
  rect.GetGameObject().SetActive(false);
  auto& toggle = rect.GetGameObject().AddComponent<engine::Toggle>();
  // Sets the state without raising a change event. The picture must then be right from reading the
  // toggle at activation, not from hearing of a change.
  toggle.SetIsOnWithoutNotify(false);
  auto& off = rect.GetGameObject().AddComponent<UIToggleOffGraphic>();
  off.offGraphic = &crossImage;
  rect.GetGameObject().SetActive(true);
  EXPECT_TRUE(cross.GetGameObject().ActiveSelf()) << "off at creation";
  toggle.SetIsOn(true);
  EXPECT_FALSE(cross.GetGameObject().ActiveSelf());
  toggle.SetIsOn(false);
  EXPECT_TRUE(cross.GetGameObject().ActiveSelf());
}

TEST_F(WorldAnchoredTest, PanelsTurnTowardTheCamera) {
  // From here the camera looks 45 degrees downward, so the unrotated counter starts clearly apart
  // from it and the "not yet turned" check has a wide margin.
  camera->GetTransform().SetPosition({0, 10, -10});
  camera->GetTransform().LookAt({0, 0, 0});
  engine::GameObject& counter = scene.CreateGameObject("Counter");
  auto& facing = counter.AddComponent<FacingCamera>();
  engine::GameObject& board = scene.CreateGameObject("Board");
  // A starting turn of its own: the billboard is expected to keep it on top of the camera's
  // rotation, where the facing component takes the camera's rotation as it is.
  board.GetTransform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
  board.AddComponent<UIBillboard>();
  Frames(2, 0.05);
  // While the scene is not drawn the component stays off the update list and the rotation remains
  // stale. One frame after drawing is switched on must be enough to catch up.
  EXPECT_FALSE(facing.InProcessList(engine::Process::Update)) << "nothing draws the scene yet";
  EXPECT_GT(engine::Quaternion::Angle(counter.GetTransform().Rotation(), camera->GetTransform().Rotation()),
            1.0f);
  engine::RenderRegistry::Of(scene).SetDrawn(true);  // as a window's drawer does
  Frames(1, 0.05);
  const engine::Quaternion c = camera->GetTransform().Rotation();
  EXPECT_LT(engine::Quaternion::Angle(counter.GetTransform().Rotation(), c), 0.01f);
  EXPECT_LT(
      engine::Quaternion::Angle(board.GetTransform().Rotation(), c * engine::Quaternion::Euler(0, 90, 0)),
      0.01f);
}

TEST_F(WorldAnchoredTest, AlignedElementsFollowTheirWorldTargetWhileKeptAligned) {
  engine::GameObject& target = scene.CreateGameObject("Target");
  target.GetTransform().SetPosition({0, 0, 10});
  engine::RectTransform& rect = Element({300, 300}, {10, 10});
  auto& follow = rect.GetGameObject().AddComponent<UIAlignToWorldTarget>();
  follow.target = &target.GetTransform();
  follow.keepAligned = true;
  engine::RectTransform& fixedRect = Element({300, 300}, {10, 10});
  // `keepAligned` is left alone on this one, unlike on `follow`, so the two elements differ in
  // whether they track a later change.
  auto& fixedPoint = fixedRect.GetGameObject().AddComponent<UIAlignToWorldPosition>();
  fixedPoint.targetPosition = {0, 0, 10};
  Frames(1);
  EXPECT_NEAR(rect.LocalPosition().x, 0.0f, 0.01f);
  EXPECT_NEAR(fixedRect.LocalPosition().x, 0.0f, 0.01f);
  target.GetTransform().SetPosition({1, 0, 10});
  // Both targets move by the same amount. Only the kept element follows by itself; the other waits
  // for AlignNow and then lands at the same place.
  fixedPoint.targetPosition = {1, 0, 10};
  Frames(1);
  EXPECT_GT(rect.LocalPosition().x, 50.0f) << "kept aligned";
  EXPECT_NEAR(fixedRect.LocalPosition().x, 0.0f, 0.01f) << "aligned once, before its first frame";
  fixedPoint.AlignNow();
  EXPECT_NEAR(fixedRect.LocalPosition().x, rect.LocalPosition().x, 0.01f);
  // `follow.target` is not reset by the test: the component has to notice for itself that its
  // target is gone and stop asking for updates.
  scene.Destroy(target);
  Frames(2);
  EXPECT_FALSE(follow.WantsProcess(engine::Process::Update)) << "no target, no work";
}

/// Moves its object along x in fixed steps, as physics moves a body.
class StepRunner : public engine::Component {
  ENGINE_COMPONENT(StepRunner)

 public:
  StepRunner() = default;
  StepRunner(const StepRunner& other) = default;
  float speed = 50.0f;
  // Start asks for fixed steps; the movement depends on this request.
  void Start() override { SetProcess(engine::Process::FixedUpdate, true); }
  void FixedUpdate() override {
    engine::Transform& t = GetTransform();
    // At speed 50 and a step of 0.02 s this is 1 unit per step, which makes the expected positions
    // easy to read.
    t.SetPosition(t.Position() + Vector3{speed * Time().DeltaTime(), 0, 0});
  }
};

TEST_F(WorldAnchoredTest, ACounterOverABodyDrawnBetweenStepsFollowsTheDrawnHead) {
  scene.Time().SetFixedDeltaTime(0.02f);
  engine::RenderRegistry::Of(scene).SetDrawn(true);  // as a drawer does
  engine::GameObject& body = scene.CreateGameObject("Body");
  body.GetTransform().SetPosition({0, 0, 10});
  body.AddComponent<engine::InterpolatedPose>();
  body.AddComponent<StepRunner>();
  // The interpolation sits on the body and the followed head is its child, so the drawn position
  // has to be worked out through the parent.
  engine::Transform& head = scene.CreateGameObject("Head", &body.GetTransform()).GetTransform();
  head.SetLocalPosition({0, 1, 0});
  engine::RectTransform& counter = Element({0, 0}, {10, 10});
  auto& follow = counter.GetGameObject().AddComponent<UIAlignToWorldTarget>();
  follow.target = &head;
  follow.keepAligned = true;
  engine::RectTransform& reference = Element({0, 0}, {10, 10});
  // 0.01 s is less than a step, so nothing moves yet. The next frame brings the total to 0.03 s:
  // one step is taken and 0.01 s is left, half a step, so the body is drawn halfway between 0 and
  // 1.
  Frames(1, 0.01);  // half a step owed from now on
  Frames(1, 0.02);  // one step: the body goes from x 0 to 1, drawn at 0.5
  // The transform itself already holds the stepped position; the drawn one differs from it, and
  // that difference is what the test relies on.
  ASSERT_NEAR(head.Position().x, 1.0f, 1e-4f);
  // The reference element is placed by the same projection at the expected drawn point, so no
  // canvas coordinates need to be worked out by hand.
  UIUtils::AlignToWorldPosition({0.5f, 1.0f, 10.0f}, reference);
  EXPECT_NEAR(counter.LocalPosition().x, reference.LocalPosition().x, 0.01f);
  EXPECT_NEAR(counter.LocalPosition().y, reference.LocalPosition().y, 0.01f);
  // The counter-check: the reference moves to the stepped head at x 1, and the counter must be
  // clearly away from it. Otherwise the match above could hold for both positions.
  UIUtils::AlignToWorldPosition(head.Position(), reference);
  EXPECT_GT(std::fabs(counter.LocalPosition().x - reference.LocalPosition().x), 5.0f)
      << "not the stepped head";
}

}  // namespace
}  // namespace toolkit
