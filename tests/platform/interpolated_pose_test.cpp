// Drawing between physics steps: a body its fixed step moves is drawn where it stands
// at the step fraction, with its children; a jump is drawn where it lands; game logic
// keeps seeing the stepped pose.

#include "platform/render/interpolated_pose.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/render/camera.h"
#include "platform/render/render_registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

using namespace engine;

namespace {

/// Moves its object at a constant velocity every fixed step, or jumps it once.
class StepMover : public Component {
  ENGINE_COMPONENT(StepMover)

 public:
  StepMover() = default;
  StepMover(const StepMover& other) = default;
  Vector3 velocity;
  float turnDegrees = 0.0f;  ///< about y, per step
  std::optional<Vector3> jumpTo;
  bool markJump = false;
  void Start() override { SetProcess(Process::FixedUpdate, true); }
  void FixedUpdate() override {
    Transform& t = GetTransform();
    if (jumpTo) {
      t.SetPosition(*jumpTo);
      jumpTo.reset();
      if (markJump) GetGameObject().GetComponent<InterpolatedPose>()->Teleport();
      return;
    }
    t.SetPosition(t.Position() + velocity * Time().DeltaTime());
    if (turnDegrees != 0.0f) t.SetRotation(Quaternion::Euler(0, turnDegrees, 0) * t.Rotation());
  }
};

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class InterpolatedPoseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.Time().SetFixedDeltaTime(0.02f);
    RenderRegistry::Of(scene).SetDrawn(true);  // as a drawer does
    GameObject& go = scene.CreateGameObject("Body");
    body = &go.GetTransform();
    pose = &go.AddComponent<InterpolatedPose>();
    mover = &go.AddComponent<StepMover>();
    head = &scene.CreateGameObject("Head", body).GetTransform();
    head->SetLocalPosition({0, 1, 0});
    scene.RunFrame(0.01);  // half a step owed, none taken: the fraction stands at 0.5 from now on
  }
  /// One frame of a step's length: one step, the fraction still 0.5.
  void Step() { scene.RunFrame(0.02); }

  Scene scene;
  Transform* body = nullptr;
  Transform* head = nullptr;
  InterpolatedPose* pose = nullptr;
  StepMover* mover = nullptr;
};

TEST_F(InterpolatedPoseTest, ABodyAtConstantSpeedIsDrawnHalfwayAtHalfAStepWithItsChildren) {
  mover->velocity = {10, 0, 0};  // 0.2 per step
  Step();
  ASSERT_NEAR(scene.Time().FixedStepFraction(), 0.5f, 1e-4f);
  ExpectNear(body->Position(), {0.2f, 0, 0});  // what game logic sees: the step's result
  ExpectNear(InterpolatedPose::RenderPositionOf(*body), {0.1f, 0, 0});
  ExpectNear(InterpolatedPose::RenderPositionOf(*head), {0.1f, 1, 0});
  Step();
  ExpectNear(InterpolatedPose::RenderPositionOf(*head), {0.3f, 1, 0});
  // A turn in the step is blended too, and carries the children round the body.
  mover->turnDegrees = 90.0f;
  head->SetLocalPosition({1, 0, 0});
  Step();
  ExpectNear(InterpolatedPose::RenderPositionOf(*head),
             InterpolatedPose::RenderPositionOf(*body) + Quaternion::Euler(0, 45, 0) * Vector3{1, 0, 0});
  EXPECT_LT(Quaternion::Angle(InterpolatedPose::RenderRotationOf(*head), Quaternion::Euler(0, 45, 0)), 0.01f);
  mover->velocity = {};
  mover->turnDegrees = 0.0f;
  // Nothing moves: drawn exactly where it is, whatever the fraction.
  Step();
  Step();
  EXPECT_FALSE(pose->Blending());
  ExpectNear(InterpolatedPose::RenderPositionOf(*head), head->Position());
}

TEST(InterpolatedPoseIdleTest, UntilSomethingDrawsTheSceneItCostsNothingAndDrawsTheSteppedPose) {
  Scene scene;
  scene.Time().SetFixedDeltaTime(0.02f);
  GameObject& go = scene.CreateGameObject("Body");
  auto& pose = go.AddComponent<InterpolatedPose>();
  go.AddComponent<StepMover>().velocity = {10, 0, 0};
  scene.RunFrame(0.01);
  scene.RunFrame(0.02);
  EXPECT_FALSE(pose.InProcessList(Process::FixedUpdate));
  EXPECT_FALSE(pose.InProcessList(Process::Update));
  ExpectNear(InterpolatedPose::RenderPositionOf(go.GetTransform()), go.GetTransform().Position());

  RenderRegistry::Of(scene).SetDrawn(true);
  EXPECT_TRUE(pose.InProcessList(Process::FixedUpdate));
  scene.RunFrame(0.02);  // from 0.2 to 0.4, drawn halfway
  EXPECT_TRUE(pose.Blending());
  ExpectNear(InterpolatedPose::RenderPositionOf(go.GetTransform()), {0.3f, 0, 0});
}

TEST_F(InterpolatedPoseTest, AJumpIsDrawnWhereItLands) {
  struct Case {
    const char* name;
    Vector3 jump;
    bool markJump;
  };
  const Case cases[] = {
      {"a teleport inside the step", {1.0f, 0, 0}, true},
      {"a step longer than maxStepDistance", {5.0f, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mover->velocity = {};
    pose->Teleport();
    body->SetPosition({});
    Step();
    mover->jumpTo = c.jump;
    mover->markJump = c.markJump;
    Step();
    ExpectNear(InterpolatedPose::RenderPositionOf(*head), c.jump + Vector3{0, 1, 0});
  }
  // Moved by frame code after the step (a respawn, a new level): drawn there at once.
  mover->velocity = {10, 0, 0};
  Step();
  body->SetPosition({-7, 0, 3});
  ExpectNear(InterpolatedPose::RenderPositionOf(*head), {-7, 1, 3});
  // The next step blends again, from the new place.
  Step();
  ExpectNear(InterpolatedPose::RenderPositionOf(*body), {-6.9f, 0, 3});
}

TEST_F(InterpolatedPoseTest, ACameraOnAMovingRigSeesFromItsDrawnPose) {
  GameObject& rig = scene.CreateGameObject("Rig");
  rig.AddComponent<InterpolatedPose>();
  rig.AddComponent<StepMover>().velocity = {0, 0, 10};
  Camera& camera = scene.CreateGameObject("Camera", &rig.GetTransform()).AddComponent<Camera>();
  camera.GetTransform().SetLocalPosition({0, 5, -5});
  scene.RunFrame(0.02);
  const Vector3 drawnEye = InterpolatedPose::RenderPositionOf(camera.GetTransform());
  ExpectNear(drawnEye, camera.GetTransform().Position() - Vector3{0, 0, 0.1f});
  const Vector3 point{0, 0, 10};
  ExpectNear(camera.RenderWorldToCameraMatrix().MultiplyPoint(point),
             camera.WorldToCameraMatrix().MultiplyPoint(point + Vector3{0, 0, 0.1f}));
  EXPECT_NEAR(camera.RenderWorldToViewportPoint(point).z, camera.WorldToViewportPoint(point).z + 0.1f, 1e-4f);
}

}  // namespace
