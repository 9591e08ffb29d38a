// Figures as the frame gather draws them: the pieces a description asks for, where it
// puts them, and the pose channels that move them (a trigger's squash, a stride that
// follows the figure's own speed).

#include "platform/render/figure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/render/camera.h"
#include "platform/render/frame_gather.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace engine {
namespace {

// Height of the figure's box. Part positions and sizes are fractions of it, so the expected values
// below multiply by it.
constexpr float kHeight = 1.6f;

FigurePart Sphere(const char* name, Vector3 position, Vector3 size) {
  FigurePart p;
  p.name = name;
  p.position = position;
  p.size = size;
  return p;
}

// Builds a character root with an Animator and a Body child whose renderer asks for the figure
// named "probe". Each test describes that figure in style.figures, runs frames and reads the
// gathered pieces. The raw pointers refer to objects that the scene owns.
class FigureGatherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& eye = scene.CreateGameObject("Camera");
    eye.GetTransform().SetPosition({0.0f, 8.0f, -6.0f});
    eye.GetTransform().LookAt({0.0f, 0.0f, 0.0f});
    camera = &eye.AddComponent<Camera>();
    GameObject& root = scene.CreateGameObject("Character");
    root.GetTransform().SetPosition({2.0f, 0.0f, 1.0f});
    animator = &root.AddComponent<Animator>();
    for (const char* t : {"Stun", "NoStun"}) animator->AddParameter(t, AnimatorParameterType::Trigger);
    GameObject& body = scene.CreateGameObject("Body", &root.GetTransform());
    // Raised by half its height, so that the box stands on the character's feet at the root.
    body.GetTransform().SetLocalPosition({0.0f, kHeight * 0.5f, 0.0f});
    body.GetTransform().SetLocalScale({0.7f, kHeight, 0.7f});
    figure = &body.AddComponent<SkinnedMeshRenderer>();
    figure->SetMaterialColor(Color(0.2f, 0.4f, 0.8f));
    figure->figure = "probe";
    character = &root.GetTransform();
  }

  /// One frame of `seconds`, gathered.
  void Frame(float seconds = 1.0f / 60.0f) {
    // The scene runs first, so the gather sees this frame's animator and transforms. The tests
    // rely on each gather replacing the pieces of the one before.
    scene.RunFrame(seconds);
    gather.Gather(scene, *camera, camera->ProjectionMatrix(0.5625f) * camera->WorldToCameraMatrix(), style,
                  out);
  }

  /// Every piece drawn of a mesh kind, whatever its level of detail.
  std::vector<RenderInstance> Drawn(FrameGather::FigurePart kind) const {
    // Pieces come out grouped by level of detail, not in the order of the description, so a caller
    // expecting several has to tell them apart itself.
    std::vector<RenderInstance> all;
    for (const auto& lod : out.figure[kind]) all.insert(all.end(), lod.begin(), lod.end());
    return all;
  }
  // The model matrix is stored column by column. Columns 0 to 2 are the part's axes, whose lengths
  // are its drawn size, and column 3, elements 12 to 14, is its position.
  static Vector3 Column(const RenderInstance& i, int c) {
    return {i.model[c * 4], i.model[c * 4 + 1], i.model[c * 4 + 2]};
  }

  Scene scene;
  Camera* camera = nullptr;
  Animator* animator = nullptr;
  SkinnedMeshRenderer* figure = nullptr;
  Transform* character = nullptr;
  RenderStyle style;
  FrameGather gather;
  FrameGather::Output out;
};

TEST_F(FigureGatherTest, APartIsDrawnWhereItsDescriptionPutsItTurnedAndInItsColour) {
  FigureDesc probe;
  probe.name = "probe";
  FigurePart part = Sphere("probe", {0.6f, 0.25f, -0.3f}, {0.1f, 0.2f, 0.3f});
  part.turn = {30.0f, 40.0f, 50.0f};
  part.shade = 0.5f;
  probe.parts = {part};
  style.figures = {probe};
  character->SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
  Frame();

  const std::vector<RenderInstance> drawn = Drawn(FrameGather::kSpherePart);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_TRUE(Drawn(FrameGather::kHemispherePart).empty());
  // Beside the feet, in box heights, turned with the character; the part's own turn after its facing.
  const Quaternion yaw = Quaternion::Euler(0.0f, 90.0f, 0.0f);
  // The box height scales all three axes, so the body's width of 0.7 plays no part: the offset is
  // (0.96, 0.4, -0.48) before the yaw and the size is (0.16, 0.32, 0.48).
  const Matrix4x4 want = Matrix4x4::TRS(Vector3(2.0f, 0.0f, 1.0f) + yaw * (part.position * kHeight),
                                        yaw * Quaternion::Euler(part.turn), part.size * kHeight);
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(drawn[0].model[i], want.m[static_cast<size_t>(i)], 1e-4f) << "element " << i;
  // The owner's blue is 0.8, and 0.8 * 0.5 = 0.4.
  EXPECT_NEAR(drawn[0].color[2], 0.4f, 1e-5f) << "the owner's colour, shaded to half";

  // A name the style does not hold: the plain capsule, a tube between two half spheres.
  figure->figure = "unknown";
  Frame();
  EXPECT_TRUE(Drawn(FrameGather::kSpherePart).empty());
  EXPECT_EQ(Drawn(FrameGather::kTubePart).size(), 1u);
  EXPECT_EQ(Drawn(FrameGather::kHemispherePart).size(), 2u);
}

TEST_F(FigureGatherTest, AStunTriggerSquashesTheFigureUntilItsEndTriggerAndStarsShowMeanwhile) {
  FigureDesc probe;
  probe.name = "probe";
  // The channel rises over 0.1 s once "Stun" fires, holds, and falls over 0.1 s after "NoStun".
  FigureChannel stun;
  stun.name = "stun";
  stun.source = FigureSource::Trigger;
  stun.trigger = "Stun";
  stun.until = "NoStun";
  stun.attack = 0.1f;
  stun.release = 0.1f;
  probe.channels = {stun};
  FigureMotion squash;
  // An index into probe.channels, as is the star's showWith below.
  squash.channel = 0;
  squash.kind = FigureMotionKind::Scale;
  // Added to a scale of 1 when the channel is full: 1 - 0.3 = 0.7 in height and 1 + 0.3 = 1.3 in
  // width.
  squash.amount = {0.3f, -0.3f, 0.3f};
  probe.body = {squash};
  FigurePart star = Sphere("star", {0.0f, 1.2f, 0.0f}, {0.1f, 0.1f, 0.1f});
  // Keeps the body's squash from changing the star's own size.
  star.follow = FigureFollow::Place;
  star.showWith = 0;
  star.color = Color(1.0f, 0.9f, 0.2f);
  star.ownerColor = false;
  probe.parts = {Sphere("body", {0.0f, 0.5f, 0.0f}, {0.5f, 1.0f, 0.5f}), star};
  style.figures = {probe};

  struct Look {
    size_t pieces;
    float height, width, starHeight;
  };
  const auto look = [&] {
    std::vector<RenderInstance> d = Drawn(FrameGather::kSpherePart);
    // The body first: levels of detail sort the pieces by size on screen.
    std::sort(d.begin(), d.end(), [](const RenderInstance& a, const RenderInstance& b) {
      // Height tells the two apart even during the stun: the squashed body is 1.6 * 0.7 = 1.12
      // tall, the star only 0.16.
      return Column(a, 1).Magnitude() > Column(b, 1).Magnitude();
    });
    Look l{d.size(), Column(d[0], 1).Magnitude(), Column(d[0], 0).Magnitude(), 0.0f};
    if (d.size() > 1) l.starHeight = Column(d[1], 1).Magnitude();
    return l;
  };
  Frame();
  const Look rest = look();
  ASSERT_EQ(rest.pieces, 1u) << "no stars before a stun";
  EXPECT_NEAR(rest.height, kHeight, 1e-4f);

  animator->SetTrigger("Stun");
  // Half a second, well past the attack, so this also checks that the squash holds without another
  // trigger.
  for (int i = 0; i < 30; ++i) Frame();
  const Look stunned = look();
  ASSERT_EQ(stunned.pieces, 2u);
  EXPECT_NEAR(stunned.height, rest.height * 0.7f, 1e-3f) << "squashed down";
  EXPECT_NEAR(stunned.width, rest.width * 1.3f, 1e-3f) << "and out";
  EXPECT_NEAR(stunned.starHeight, 0.1f * kHeight, 1e-4f) << "a placed part keeps its own shape";

  animator->SetTrigger("NoStun");
  // 0.2 s, twice the release, so the channel is back at zero and the star is gone.
  for (int i = 0; i < 12; ++i) Frame();
  const Look after = look();
  EXPECT_EQ(after.pieces, 1u);
  EXPECT_NEAR(after.height, rest.height, 1e-4f);
}

TEST_F(FigureGatherTest, AFootStridesAsFarAsTheFigureRunsFastAndStandsStillWhenItDoes) {
  FigureDesc probe;
  probe.name = "probe";
  probe.stride = 0.5f;
  FigureChannel run;
  run.name = "run";
  run.source = FigureSource::Speed;
  probe.channels = {run};
  FigureMotion stride;
  stride.channel = 0;
  stride.wave = FigureWave::Stride;
  // The swing is along z only, and its peak is the channel's value times 0.2 box heights.
  stride.amount = {0.0f, 0.0f, 0.2f};
  FigurePart foot = Sphere("foot", {0.1f, 0.05f, 0.0f}, {0.1f, 0.1f, 0.2f});
  foot.motions = {stride};
  probe.parts = {foot};
  style.figures = {probe};
  // The speed at which the channel is full: 3 gives 0.5, and 12 is held at 1.
  style.runSpeed = 6.0f;

  // The foot's reach ahead of (and behind) the character's feet, over two seconds at `speed`.
  const auto reach = [&](float speed) {
    float most = 0.0f;
    for (int i = 0; i < 120; ++i) {
      // The character is moved by hand before each frame, so its speed can only come from the
      // change in position. It is not put back between calls, so each call starts where the last
      // one ended.
      character->SetPosition(character->Position() + Vector3(0.0f, 0.0f, speed / 60.0f));
      Frame();
      const std::vector<RenderInstance> d = Drawn(FrameGather::kSpherePart);
      // The first second is left out to let the channel settle at the new speed. The foot rests at
      // z = 0, so its distance from the character along z is the swing alone.
      if (i >= 60) most = std::max(most, std::fabs(d.at(0).model[14] - character->Position().z));
    }
    return most;
  };
  EXPECT_NEAR(reach(0.0f), 0.0f, 1e-4f) << "standing still";
  // 0.5 * 0.2 * 1.6 = 0.16, against 0.32 at full speed.
  EXPECT_NEAR(reach(3.0f), 0.5f * 0.2f * kHeight, 0.02f) << "half speed, half the stride";
  EXPECT_NEAR(reach(6.0f), 0.2f * kHeight, 0.02f) << "full speed";
  EXPECT_NEAR(reach(12.0f), 0.2f * kHeight, 0.02f) << "no further beyond full speed";
  // Unlike the first call, this one starts from a full run, so it checks that the stride dies away
  // within the second left out.
  EXPECT_NEAR(reach(0.0f), 0.0f, 0.01f) << "and still again";
}

}  // namespace
}  // namespace engine
