// Store rating, URL opening, and the small scene behaviours.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/log/log.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/sdk/system_url.h"
#include "toolkit/animation/disable_animator.h"
#include "toolkit/behaviours/disable_on_start.h"
#include "toolkit/behaviours/freeze_rotation.h"
#include "toolkit/behaviours/place_between.h"
#include "toolkit/behaviours/sorting_layer.h"
#include "toolkit/camera/camera_utils.h"
#include "toolkit/device/rating_manager.h"

namespace toolkit {
namespace {

using engine::LogLevel;
using engine::RuntimePlatform;

/// Records the URLs the system would open.
class UrlRecorder {
 public:
  // The opener is global and captures this recorder, so the recorder must stay alive for as long
  // as the opener is installed. It reports success without opening anything.
  UrlRecorder() {
    engine::SystemUrl::SetOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  // Removes the opener before the list it writes to is destroyed.
  ~UrlRecorder() { engine::SystemUrl::SetOpener({}); }
  std::vector<std::string> opened;
};

// Gives a platform that is certain not to be the running one, so that tests can add an entry that
// must be passed over.
RuntimePlatform Other() {
  return engine::CurrentRuntimePlatform() == RuntimePlatform::Android ? RuntimePlatform::IPhonePlayer
                                                                      : RuntimePlatform::Android;
}

TEST(RatingManagerTest, OpensTheFirstPageOfTheRunningPlatform) {
  UrlRecorder urls;
  engine::Scene scene;
  engine::GameObject& go = scene.CreateGameObject("Rating");
  // Kept inactive until the configuration is filled in, so the component does not start with an
  // empty one.
  go.SetActive(false);
  RatingManager& rating = go.AddComponent<RatingManager>();
  // The first entry is for another platform and is skipped, the second matches and is opened, and
  // the third shows that a later match for the same platform is ignored.
  rating.conf.platformsConf = {{Other(), "market://details?id=other"},
                               {engine::CurrentRuntimePlatform(), "https://example.com/rate"},
                               {engine::CurrentRuntimePlatform(), "https://example.com/second"}};
  go.SetActive(true);
  EXPECT_TRUE(RatingManager::TryOpenRating());
  EXPECT_EQ(urls.opened, (std::vector<std::string>{"https://example.com/rate"}));

  engine::LogCapture log;
  // Only the foreign entry remains, so the call fails with an error and the number of opened links
  // stays at 1.
  rating.conf.platformsConf = {{Other(), "market://details?id=other"}};
  EXPECT_FALSE(rating.OpenRating());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "OpenRating called but no conf defined for current platform."));
  EXPECT_EQ(urls.opened.size(), 1u);
}

TEST(RatingManagerTest, WithoutAnInstanceTryOpenRatingIsAnError) {
  engine::LogCapture log;
  // This relies on an instance being forgotten once its scene is gone, since the test before it
  // created one.
  EXPECT_FALSE(RatingManager::TryOpenRating());
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "TryOpenRating but there is not RatingManager instance in the scene."));
}

TEST(SystemUrlTest, OnlyWebAndStoreLinksAreOpened) {
  UrlRecorder urls;
  engine::LogCapture log;
  // One link for each accepted scheme.
  for (const char* ok : {"https://example.com/a?b=c", "http://x.org", "market://details?id=com.tilerush",
                         "itms-apps://itunes.apple.com/app/id1"}) {
    EXPECT_TRUE(engine::SystemUrl::Open(ok)) << ok;
  }
  // The refused ones cover an empty string, a scheme with nothing after it, foreign schemes, a
  // bare path, a space or line break inside the link, and a scheme in capitals, since the
  // comparison is case-sensitive.
  for (const char* bad : {"", "https://", "file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm",
                          "https://a.com/ b", "https://a.com/\nb", "HTTPS://upper.case"}) {
    EXPECT_FALSE(engine::SystemUrl::Open(bad)) << bad;
  }
  EXPECT_EQ(urls.opened.size(), 4u);
  // Each of the eight refusals logs one error, and the four accepted links log none.
  EXPECT_EQ(log.Count(LogLevel::Error), 8u);
}

TEST(PlaceBetweenTest, MovesToTheMidpointOnlyWithBothEnds) {
  engine::Scene scene;
  engine::GameObject& a = scene.CreateGameObject("A");
  engine::GameObject& parent = scene.CreateGameObject("Parent");
  parent.GetTransform().SetPosition({10, 0, 0});
  engine::GameObject& b = scene.CreateGameObject("B", &parent.GetTransform());
  b.GetTransform().SetLocalPosition({0, 4, 2});  // world (10, 4, 2)
  engine::GameObject& mid = scene.CreateGameObject("Mid");
  PlaceBetween& place = mid.AddComponent<PlaceBetween>();
  a.GetTransform().SetPosition({2, 0, 0});

  place.obj1 = engine::Ref<engine::Transform>(&a.GetTransform());
  // With only one end set, the object must stay where it was, at the origin.
  place.Place();
  EXPECT_EQ(mid.GetTransform().Position(), engine::Vector3(0, 0, 0));
  place.obj2 = engine::Ref<engine::Transform>(&b.GetTransform());
  place.Place();
  // Halfway between the world positions (2, 0, 0) and (10, 4, 2). Using the local position of B,
  // (0, 4, 2), would give (1, 2, 1) instead.
  EXPECT_EQ(mid.GetTransform().Position(), engine::Vector3(6, 2, 1));
}

TEST(FreezeRotationTest, KeepsItsWorldRotationWhileTheParentTurns) {
  engine::Scene scene;
  engine::GameObject& parent = scene.CreateGameObject("Parent");
  engine::GameObject& child = scene.CreateGameObject("Child", &parent.GetTransform());
  // Set before the component is added, because this is the rotation it has to hold.
  child.GetTransform().SetRotation(engine::Quaternion::Euler(0, 30, 0));
  const engine::Quaternion start = child.GetTransform().Rotation();
  child.AddComponent<FreezeRotation>();

  // Without the component the child would turn along to 120 degrees, 90 away from its start.
  parent.GetTransform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
  scene.RunFrame(1.0 / 60.0);
  EXPECT_LT(engine::Quaternion::Angle(child.GetTransform().Rotation(), start), 0.01f);
}

TEST(DisableOnStartTest, DeactivatesBeforeTheFirstFrame) {
  engine::Scene scene;
  engine::GameObject& go = scene.CreateGameObject("Hint");
  go.AddComponent<DisableOnStart>();
  // Adding the component changes nothing yet; the object goes inactive only when the first frame
  // runs.
  EXPECT_TRUE(go.ActiveSelf());
  scene.RunFrame(1.0 / 60.0);
  EXPECT_FALSE(go.ActiveSelf());
}

TEST(CameraUtilsTest, FrustumArithmetic) {
  const CameraView cam{{0, 2, -10}, 90.0f, 2.0f};  // tan(45 degrees) = 1
  // The height is twice the distance times the tangent of half the field of view: 2 * 10 * 1 = 20.
  // The width is that times the aspect ratio of 2, so 40.
  EXPECT_NEAR(CameraUtils::GetFrustumHeightAtZ(cam, 0), 20.0f, 1e-4f);
  EXPECT_NEAR(CameraUtils::GetFrustumHeightAtZ(cam, -20), 20.0f, 1e-4f);  // behind, at the same distance
  EXPECT_NEAR(CameraUtils::GetFrustumWidthAtZ(cam, 0), 40.0f, 1e-4f);
  // Half the height on either side of the camera's y of 2 gives 12 and -8.
  const CameraUtils::CamBounds b = CameraUtils::GetCamBounds(cam, 0);
  EXPECT_NEAR(b.top, 12.0f, 1e-4f);
  EXPECT_NEAR(b.bottom, -8.0f, 1e-4f);
  // The camera z at which the view is 40 wide at z = 0 is where it stands.
  EXPECT_NEAR(CameraUtils::GetCamZForFrustumWidthAtZ(cam, 0, 40.0f), -10.0f, 1e-4f);
}

TEST(DisableAnimatorTest, SwitchesTheAnimatorOffAndComplainsWithoutOne) {
  engine::Scene scene;
  engine::GameObject& go = scene.CreateGameObject("Intro");
  engine::Animator& animator = go.AddComponent<engine::Animator>();
  DisableAnimator& disable = go.AddComponent<DisableAnimator>();
  engine::LogCapture log;
  // The object does have an Animator, but the component uses only its own field, so an unset one
  // is an error.
  disable.DisableAnimatorFct();
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  disable.anim = engine::Ref<engine::Animator>(&animator);
  disable.DisableAnimatorFct();
  EXPECT_FALSE(animator.Enabled());
}

TEST(SortingLayerTest, GivesTheMeshRendererItsLayerAndOrder) {
  engine::Scene scene;
  engine::GameObject& go = scene.CreateGameObject("Decal");
  // Inactive while the fields are filled in, because the component applies them when it is created
  // on activation.
  go.SetActive(false);
  engine::MeshRenderer& renderer = go.AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Quad);
  SortingLayer& sorting = go.AddComponent<SortingLayer>();
  sorting.SortingLayerName = "Floor";
  sorting.SortingOrder = 3;
  go.SetActive(true);  // applied at creation
  EXPECT_EQ(renderer.sortingLayerName, "Floor");
  EXPECT_EQ(renderer.sortingOrder, 3);
  // Later changes to the fields reach the renderer only through Apply().
  sorting.SortingOrder = -1;
  sorting.Apply();
  EXPECT_EQ(renderer.sortingOrder, -1);

  engine::LogCapture log;
  // This object is active and has no renderer, so the error appears as soon as the component is
  // added, without a frame being run.
  scene.CreateGameObject("Bare").AddComponent<SortingLayer>();
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace toolkit
