// What a renderer reads of a scene: world matrices, the camera's projection, the
// registry of renderers and cameras, and the fixed step's interpolation fraction.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/math/matrix4x4.h"
#include "platform/render/camera.h"
#include "platform/render/render_registry.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Membership is judged by address, so an equal renderer elsewhere does not count. The registry is
// asked anew on each call, which lets one test check the list after every change.
bool Listed(Scene& scene, const Renderer& r) {
  const auto& list = RenderRegistry::Of(scene).Renderers();
  return std::find(list.begin(), list.end(), &r) != list.end();
}

TEST(Matrix4x4Test, TrsInverseAndProductAgreeWithTheirDefinitions) {
  const Quaternion rotation = Quaternion::Euler(30, -70, 15);
  const Matrix4x4 trs = Matrix4x4::TRS({1, 2, 3}, rotation, {2, 0.5f, 3});
  const Vector3 p{0.3f, -4, 7};
  // Scale comes first, then rotation, then translation. Here p = (0.3, -4, 7) becomes (0.6, -2,
  // 21) before it is turned and moved by (1, 2, 3).
  ExpectNear(trs.MultiplyPoint3x4(p), rotation * Vector3::Scale(p, {2, 0.5f, 3}) + Vector3{1, 2, 3});
  ExpectNear(trs.Inverse().MultiplyPoint(trs.MultiplyPoint(p)), p);
  // A product applies its right-hand matrix first: (1, 1, 1) is doubled to (2, 2, 2), then moved
  // to (3, 2, 2). The other order would give (4, 2, 2).
  ExpectNear((Matrix4x4::Translate({1, 0, 0}) * Matrix4x4::Scale({2, 2, 2})).MultiplyPoint({1, 1, 1}),
             {3, 2, 2});
  EXPECT_EQ(Matrix4x4::Scale({0, 1, 1}).Inverse(), Matrix4x4{});  // singular: the zero matrix
  // Rotation contributes a factor of 1 and translation nothing, so the determinant is the product
  // of the scales: 2 * 0.5 * 3 = 3.
  EXPECT_NEAR(trs.Determinant(), 3.0f, 1e-4f);
}

TEST(Matrix4x4Test, PerspectiveMapsTheClipPlanesToTheDepthRange) {
  const Matrix4x4 p = Matrix4x4::Perspective(60, 1.5f, 0.5f, 100);
  // The view looks down negative z, so the near plane at distance 0.5 is z = -0.5 and maps to -1;
  // the far plane at 100 maps to +1.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -0.5f}).z, -1.0f, 1e-4f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -100}).z, 1.0f, 1e-3f);
  // The top edge of the view at depth d is d * tan(30 degrees).
  EXPECT_NEAR(p.MultiplyPoint({0, 10 * std::tan(30 * Mathf::Deg2Rad), -10}).y, 1.0f, 1e-4f);
}

TEST(TransformMatrixTest, LocalToWorldFollowsTheChainOfParents) {
  Scene scene;
  GameObject& root = scene.CreateGameObject("root");
  GameObject& child = scene.CreateGameObject("child", &root.GetTransform());
  root.GetTransform().SetLocalPosition({5, 0, -2});
  root.GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
  root.GetTransform().SetLocalScale({2, 2, 2});
  child.GetTransform().SetLocalPosition({1, 1, 0});
  child.GetTransform().SetLocalRotation(Quaternion::Euler(45, 0, 0));
  const Vector3 p{0.5f, -1, 2};
  // This read also fills the child's kept matrix, so the same check after the root moves would
  // fail if the old matrix were still handed out.
  ExpectNear(child.GetTransform().LocalToWorldMatrix().MultiplyPoint3x4(p),
             child.GetTransform().TransformPoint(p));
  // A change of an ancestor reaches the kept matrix of the child.
  root.GetTransform().SetLocalPosition({-3, 4, 0});
  ExpectNear(child.GetTransform().LocalToWorldMatrix().MultiplyPoint3x4(p),
             child.GetTransform().TransformPoint(p));
  ExpectNear(
      child.GetTransform().WorldToLocalMatrix().MultiplyPoint3x4(child.GetTransform().TransformPoint(p)), p);
}

class CameraTest : public ::testing::Test {
 protected:
  // The screen size is static state shared by the whole test program, and the pixel values
  // expected below depend on it. TearDown sets it again so that no later test inherits another
  // size.
  void SetUp() override { Canvas::SetScreenSize({1080, 1920}); }
  void TearDown() override { Canvas::SetScreenSize({1080, 1920}); }
  Camera& MakeCamera(const Vector3& position, const Quaternion& rotation) {
    GameObject& go = scene.CreateGameObject("camera");
    go.GetTransform().SetPositionAndRotation(position, rotation);
    return go.AddComponent<Camera>();
  }
  Scene scene;
};

TEST_F(CameraTest, ProjectsTheCentreAndTheCornersOfTheScreen) {
  Camera& cam = MakeCamera({0, 10, -10}, Quaternion::Euler(45, 0, 0));
  const Vector3 ahead = cam.GetTransform().Position() + cam.GetTransform().Forward() * 12;
  // A point straight ahead lands on the centre, 1080 / 2 = 540 and 1920 / 2 = 960. The z result is
  // the distance along the view direction in world units, not a normalised depth.
  ExpectNear(cam.WorldToScreenPoint(ahead), {540, 960, 12});
  // The ray through a corner pixel lands back on that pixel, at any distance along it.
  for (const Vector2 corner : {Vector2{0, 0}, Vector2{1080, 1920}, Vector2{0, 1920}, Vector2{1080, 0}}) {
    const Ray ray = cam.ScreenPointToRay(corner);
    const Vector3 back = cam.WorldToScreenPoint(ray.GetPoint(20));
    EXPECT_NEAR(back.x, corner.x, 0.05f);
    EXPECT_NEAR(back.y, corner.y, 0.05f);
    EXPECT_GT(back.z, 0.0f);
  }
  // One unit behind the camera gives a negative z. Callers need that sign, because x and y alone
  // do not tell a point behind from one ahead.
  EXPECT_LT(cam.WorldToViewportPoint(cam.GetTransform().Position() - cam.GetTransform().Forward()).z, 0.0f);
}

TEST_F(CameraTest, MatricesAgreeWithTheViewportMapping) {
  Camera& cam = MakeCamera({3, 8, -6}, Quaternion::Euler(55, 20, 0));
  // The world-to-camera matrix stands on the right because it must act first; MultiplyPoint then
  // gives coordinates already divided by w.
  const Matrix4x4 viewProjection = cam.ProjectionMatrix() * cam.WorldToCameraMatrix();
  for (const Vector3 p : {Vector3{0, 0, 0}, Vector3{4, 1, 3}, Vector3{-2, 0, 8}}) {
    const Vector3 ndc = viewProjection.MultiplyPoint(p);
    const Vector3 viewport = cam.WorldToViewportPoint(p);
    // Normalised coordinates run from -1 to 1 and the viewport from 0 to 1, so -1 becomes 0, 0
    // becomes 0.5 and 1 becomes 1.
    EXPECT_NEAR((ndc.x + 1) * 0.5f, viewport.x, 1e-4f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f, viewport.y, 1e-4f);
  }
}

TEST_F(CameraTest, ADegenerateScreenGivesAnAspectOfOne) {
  Camera& cam = MakeCamera({}, Quaternion::Identity());
  // A view of zero width has no usable ratio of width to height, so Aspect has to fall back to 1.
  cam.rect = {0, 0, 0, 1};
  EXPECT_EQ(cam.Aspect(), 1.0f);
  const Vector3 v = cam.WorldToViewportPoint({0, 0, 0});  // on the camera itself: no division by zero
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

TEST(RenderRegistryTest, ListsExactlyTheEnabledRenderersOnActiveObjects) {
  Scene scene;
  GameObject& go = scene.CreateGameObject("tile");
  auto& mesh = go.AddComponent<MeshRenderer>(PrimitiveMesh::Box);
  EXPECT_TRUE(Listed(scene, mesh));
  mesh.SetEnabled(false);
  EXPECT_FALSE(Listed(scene, mesh));
  // Enabled again before the object is deactivated, so the next check depends on the object's
  // active state alone.
  mesh.SetEnabled(true);
  go.SetActive(false);
  EXPECT_FALSE(Listed(scene, mesh));
  go.SetActive(true);

  // A template's renderer is never listed; its clone is, on its own.
  GameObject& prefab = scene.CreateTemplate("prefab");
  auto& sprite = prefab.AddComponent<SpriteRenderer>();
  EXPECT_FALSE(Listed(scene, sprite));
  GameObject& clone = scene.Instantiate(prefab);
  auto* cloned = clone.GetComponent<SpriteRenderer>();
  EXPECT_TRUE(Listed(scene, *cloned));
  EXPECT_TRUE(Listed(scene, mesh));

  // Read before the destruction, since the test only asks that the version grows when the list
  // changes, not by how much.
  const uint64_t before = RenderRegistry::Of(scene).Version();
  scene.DestroyImmediate(go);
  EXPECT_TRUE(Listed(scene, *cloned));
  // The mesh went with its object and the template's sprite was never in the list, which leaves
  // the clone's sprite alone.
  EXPECT_EQ(RenderRegistry::Of(scene).Renderers().size(), 1u);
  EXPECT_GT(RenderRegistry::Of(scene).Version(), before);
}

TEST(RenderRegistryTest, TheMainCameraIsTheFirstEnabledOne) {
  Scene scene;
  EXPECT_EQ(Camera::Main(scene), nullptr);
  auto& first = scene.CreateGameObject("a").AddComponent<Camera>();
  auto& second = scene.CreateGameObject("b").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(scene), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(scene), &second);
  first.SetEnabled(true);
  // Enabling the first camera again puts it behind the second: the order is that of enabling, not
  // of creation.
  EXPECT_EQ(Camera::Main(scene), &second);
}

TEST(TimeTest, FixedStepFractionIsTheShareOfAStepLeftInTheAccumulator) {
  Time time;
  time.SetFixedDeltaTime(0.02f);
  time.BeginFrame(0.025);
  // One step of 0.02 fits into 0.025, leaving 0.005 in the accumulator, and 0.005 / 0.02 = 0.25.
  // The limit of 10 steps is not reached here.
  EXPECT_EQ(time.TakeFixedSteps(10), 1);
  EXPECT_NEAR(time.FixedStepFraction(), 0.25f, 1e-4f);
  time.SetTimeScale(0.0f);
  time.BeginFrame(0.5);  // a frozen clock leaves the fraction where it was
  EXPECT_EQ(time.TakeFixedSteps(10), 0);
  EXPECT_NEAR(time.FixedStepFraction(), 0.25f, 1e-4f);
}

}  // namespace
