// The window host and the scene renderer on a real GL context (SDL's offscreen
// driver on Mesa's software GL in CI): the letterbox, what is drawn where, and
// where a mouse click lands.

#include "platform/host/window_host.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/animation/animator.h"
#include "platform/host/viewport_layout.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_renderer.h"
#include "platform/scene/transform.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/storage.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event_system.h"
#include "storage_test_folder.h"
#include "support/gl_dialect.h"

namespace engine {
namespace {

// The viewport is the largest 9:16 rect that fits, rounded to whole pixels and at least 1 x 1. For
// 1000 x 1000 the width is 562.5, rounded to 563, and the bar is (1000 - 563) / 2 = 218 after the
// half is dropped. For 10 x 4000 the height is 17.8, rounded to 18, and the lower bar is 1991.
TEST(ViewportLayoutTest, LetterboxKeepsThePortraitAspectAndCentresIt) {
  struct Case {
    int w, h;
    ViewportRect expected;
  };
  const Case cases[] = {
      {540, 960, {0, 0, 540, 960}},
      {1080, 1920, {0, 0, 1080, 1920}},
      {1000, 1000, {218, 0, 563, 1000}},
      {540, 2000, {0, 520, 540, 960}},
      {1, 1, {0, 0, 1, 1}},
      {0, 0, {0, 0, 1, 1}},
      {4000, 10, {1997, 0, 6, 10}},
      {10, 4000, {0, 1991, 10, 18}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(ViewportLayout::Letterbox(c.w, c.h), c.expected);
  }
}

TEST(ViewportLayoutTest, TheSafeAreaKeepsTheViewportOffNotchesAndBars) {
  struct Case {
    const char* what;
    int w, h, top, right, bottom, left;
    ViewportRect expected;
  };
  const Case cases[] = {
      {"no insets: the plain letterbox", 1000, 1000, 0, 0, 0, 0, {218, 0, 563, 1000}},
      // A tall phone (1170 x 2532) with a notch and a home bar: centred between them.
      {"notch and home bar", 1170, 2532, 141, 0, 102, 0, {0, 206, 1170, 2080}},
      {"a phone on its side, notch on the left", 2532, 1170, 0, 0, 63, 141, {1025, 63, 623, 1107}},
      {"negative insets count as none", 540, 960, -5, -5, -5, -5, {0, 0, 540, 960}},
      {"insets wider than the screen leave a pixel", 100, 100, 500, 500, 500, 500, {99, 99, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ViewportRect v = ViewportLayout::LetterboxInSafeArea(c.w, c.h, c.top, c.right, c.bottom, c.left);
    EXPECT_EQ(v, c.expected);
    EXPECT_GE(v.x, 0);
    EXPECT_GE(v.y, 0);
    EXPECT_LE(v.x + v.width, std::max(c.w, 1));
    EXPECT_LE(v.y + v.height, std::max(c.h, 1));
  }
}

// A tall phone screen is filled (the interface anchors to its edges), inside its safe
// area; only a screen wider than the design keeps bars beside it.
TEST(ViewportLayoutTest, FitFillsATallScreenAndLetterboxesAWideOne) {
  EXPECT_EQ(ViewportLayout::Fit(540, 1100), (ViewportRect{0, 0, 540, 1100}));
  EXPECT_EQ(ViewportLayout::Fit(1080, 2340), (ViewportRect{0, 0, 1080, 2340}));
  EXPECT_EQ(ViewportLayout::Fit(540, 960), (ViewportRect{0, 0, 540, 960}));
  EXPECT_EQ(ViewportLayout::Fit(1000, 1000), ViewportLayout::Letterbox(1000, 1000));
  EXPECT_EQ(ViewportLayout::Fit(0, 0), (ViewportRect{0, 0, 1, 1}));
  EXPECT_EQ(ViewportLayout::FitInSafeArea(1170, 2532, 141, 0, 102, 0), (ViewportRect{0, 102, 1170, 2289}))
      << "between the notch and the home bar";
}

// A window SDL put on a driver that shows nothing by itself (no display) is refused;
// one asked for by name (tests, scripts) and real displays are not.
TEST(WindowDriverTest, OnlyAnInvisibleDriverSDLFellBackToIsRefused) {
  const struct {
    const char* driver;
    const char* asked;
    bool refused;
  } cases[] = {
      {"offscreen", "", true},
      {"dummy", "", true},
      {"offscreen", "offscreen", false},
      {"offscreen", "OFFSCREEN", false},
      {"offscreen", "x11", true},
      {"x11", "", false},
      {"wayland", "", false},
      {"kmsdrm", "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WindowHost::FellBackToInvisibleDriver(c.driver, c.asked), c.refused)
        << c.driver << " / " << c.asked;
}

TEST(ViewportLayoutTest, WindowPointsMapIntoViewportPixelsWithYUp) {
  // High-DPI: 540 x 960 points over 1080 x 1920 pixels.
  const ViewportRect full{0, 0, 1080, 1920};
  // Window points count y downwards from the top, viewport pixels upwards from the bottom. With
  // two pixels to a point, (270, 480) becomes x = 540 and y = 1920 - 960 = 960.
  const Vector2 centre = ViewportLayout::ToViewport({270, 480}, 540, 960, 1080, 1920, full);
  EXPECT_FLOAT_EQ(centre.x, 540.0f);
  EXPECT_FLOAT_EQ(centre.y, 960.0f);
  const Vector2 topLeft = ViewportLayout::ToViewport({0, 0}, 540, 960, 1080, 1920, full);
  EXPECT_FLOAT_EQ(topLeft.y, 1920.0f);
  // Letterboxed: the bar's width is taken off, a point in the bar lands left of 0.
  const ViewportRect boxed = ViewportLayout::Letterbox(1000, 1000);
  EXPECT_FLOAT_EQ(ViewportLayout::ToViewport({218, 1000}, 1000, 1000, 1000, 1000, boxed).x, 0.0f);
  // The result is not clamped to the viewport: x = 100 less the bar of 218 gives -118, so a point
  // in the bar cannot pass for one on the edge of the picture.
  EXPECT_LT(ViewportLayout::ToViewport({100, 500}, 1000, 1000, 1000, 1000, boxed).x, 0.0f);
}

/// A hidden window on the scene, stepping a fixed 1/60 s per frame.
std::unique_ptr<WindowHost> OpenHost(Scene& scene, int w, int h) {
  WindowHost::Options options;
  options.width = w;
  options.height = h;
  options.hidden = true;
  options.vsync = false;
  options.fixedFrameTime = 1.0 / 60.0;
  options.gles = testing_gl::WantsGles();
  std::string error;
  auto host = WindowHost::Open(scene, options, error);
  EXPECT_TRUE(host) << error;
  if (host) {
    EXPECT_EQ(gl::IsOpenGlEs(), options.gles) << "the context is not the GL asked for";
  }
  return host;
}

// Compares red, green and blue separately and leaves alpha out.
bool Near(const Color& a, const Color& b, float tolerance) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance;
}

// A scene with one red tile at the origin and a camera looking down at it, drawn through a real
// host and read back pixel by pixel. The scene belongs to the fixture and the host is local to
// each test, so the host goes away before the scene it draws.
class RenderPixelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& eye = scene.CreateGameObject("Camera");
    eye.GetTransform().SetPosition({0.0f, 6.0f, -6.0f});
    eye.GetTransform().LookAt({0.0f, 0.0f, 0.0f});
    camera = &eye.AddComponent<Camera>();
    camera->backgroundColor = Color(0.2f, 0.4f, 0.6f);
    GameObject& tile = scene.CreateGameObject("Tile");
    // The box is flattened to a height of 0.2, which puts its top face at y = 0.1. The tests
    // sample the point (0, 0.1, 0) for that reason.
    tile.GetTransform().SetLocalScale({1.0f, 0.2f, 1.0f});
    tile.AddComponent<MeshRenderer>(PrimitiveMesh::Box).SetMaterialColor(Color(0.9f, 0.1f, 0.1f));
    tileRenderer = tile.GetComponent<MeshRenderer>();
  }

  /// The captured colour at the projected world point.
  Color At(WindowHost& host, const Vector3& world) const {
    const Vector3 screen = camera->WorldToScreenPoint(world);
    // The projected point is relative to the viewport, so the viewport's corner is added to reach
    // the pixel in the window. A frame must have been captured before this is called.
    return host.CapturedPixel(host.Viewport().x + static_cast<int>(screen.x),
                              host.Viewport().y + static_cast<int>(screen.y));
  }

  void Draw(WindowHost& host) {
    // The capture has to be requested before the frame is drawn. The ASSERT below returns from
    // this helper only; the calling test carries on.
    host.CaptureNextFrame();
    ASSERT_TRUE(host.Frame());
  }

  Scene scene;
  Camera* camera = nullptr;
  MeshRenderer* tileRenderer = nullptr;
};

TEST_F(RenderPixelTest, ATileShowsItsColourAtItsCentreAndTheBackgroundElsewhere) {
  auto host = OpenHost(scene, 540, 960);
  ASSERT_TRUE(host);
  Draw(*host);
  const Color centre = At(*host, {0.0f, 0.1f, 0.0f});
  // Lighting changes the tile's colour, so the limits are wide and only show that red dominates.
  // The background is not lit and has to match within 1.5 steps of an 8-bit channel.
  EXPECT_GT(centre.r, 0.6f);
  EXPECT_LT(centre.g, 0.25f);
  EXPECT_LT(centre.b, 0.25f);
  EXPECT_TRUE(Near(host->CapturedPixel(5, 5), camera->backgroundColor, 1.5f / 255.0f));
  // The tile reaches 0.5 from the origin on x and z, so this point is well beside it.
  EXPECT_TRUE(Near(At(*host, {1.8f, 0.0f, 0.8f}), camera->backgroundColor, 1.5f / 255.0f));
  // One draw call for the one box kind.
  EXPECT_EQ(host->LastDrawCalls(), 1);

  // A colour change of a kept tile shows at the next frame.
  tileRenderer->SetMaterialColor(Color(0.1f, 0.8f, 0.1f));
  Draw(*host);
  const Color green = At(*host, {0.0f, 0.1f, 0.0f});
  EXPECT_GT(green.g, 0.55f);
  EXPECT_LT(green.r, 0.25f);
}

TEST_F(RenderPixelTest, ManyTilesStillCostOneDrawCall) {
  for (int i = 0; i < 400; ++i) {
    GameObject& t = scene.CreateGameObject("More");
    // Lays the tiles out in a 20 x 20 grid one unit below the first tile. For i = 45, x is 5 - 10
    // = -5 and z is 2.
    t.GetTransform().SetPosition({static_cast<float>(i % 20) - 10.0f, -1.0f, static_cast<float>(i / 20)});
    t.AddComponent<MeshRenderer>(PrimitiveMesh::Box);
  }
  auto host = OpenHost(scene, 540, 960);
  ASSERT_TRUE(host);
  Draw(*host);
  EXPECT_EQ(host->LastDrawCalls(), 1);
  // The 400 tiles made here and the fixture's own one.
  EXPECT_EQ(host->Renderer().Stats().instances, 401);
  // Nothing changed: nothing is written again.
  Draw(*host);
  EXPECT_EQ(host->Renderer().Stats().rewrittenInstances, 0);
}

TEST_F(RenderPixelTest, AnAnimatorTriggerPlaysItsMotionForItsDurationOnly) {
  Animator& animator = tileRenderer->GetGameObject().AddComponent<Animator>();
  auto host = OpenHost(scene, 540, 960);
  ASSERT_TRUE(host);
  RenderStyle style;
  style.motions = {{"Flip", 0.25f, 0.5f, 0.5f, 0.1f}};
  host->Renderer().SetStyle(style);
  Draw(*host);
  const Color resting = At(*host, {0.0f, 0.1f, 0.0f});
  animator.SetTrigger("Flip");
  // Halfway: lifted and half turned, the tile's top no longer shows where it rests.
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(host->Frame());
  EXPECT_EQ(host->Renderer().Stats().rewrittenInstances, 1);
  host->CaptureNextFrame();
  ASSERT_TRUE(host->Frame());
  EXPECT_FALSE(Near(At(*host, {0.0f, 0.1f, 0.0f}), resting, 0.05f));
  // Over: written once more where it rests, then left alone.
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(host->Frame());
  Draw(*host);
  EXPECT_EQ(host->Renderer().Stats().rewrittenInstances, 0);
  EXPECT_TRUE(Near(At(*host, {0.0f, 0.1f, 0.0f}), resting, 1.5f / 255.0f));
  // One shown later (a ripple) rests until its time, then plays.
  animator.SetTrigger("Flip", 0.2f);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(host->Frame());
  Draw(*host);
  EXPECT_TRUE(Near(At(*host, {0.0f, 0.1f, 0.0f}), resting, 1.5f / 255.0f));
  for (int i = 0; i < 15; ++i) ASSERT_TRUE(host->Frame());
  host->CaptureNextFrame();
  ASSERT_TRUE(host->Frame());
  EXPECT_FALSE(Near(At(*host, {0.0f, 0.1f, 0.0f}), resting, 0.05f));
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(host->Frame());
  // A trigger the style does not name moves nothing.
  animator.SetTrigger("Other");
  Draw(*host);
  EXPECT_TRUE(Near(At(*host, {0.0f, 0.1f, 0.0f}), resting, 1.5f / 255.0f));
}

TEST_F(RenderPixelTest, AFloorShowsBesideItsTilesAndUnderOneThatFlips) {
  // A floor whose top is the tile's bottom: drawn in pieces around the tile.
  GameObject& floor = scene.CreateGameObject("Floor");
  floor.GetTransform().SetPosition({0.0f, -0.2f, 0.0f});
  floor.GetTransform().SetLocalScale({4.0f, 0.2f, 4.0f});
  floor.AddComponent<MeshRenderer>(PrimitiveMesh::Box).SetMaterialColor(Color(0.2f, 0.7f, 0.3f));
  Animator& animator = tileRenderer->GetGameObject().AddComponent<Animator>();
  auto host = OpenHost(scene, 540, 960);
  ASSERT_TRUE(host);
  RenderStyle style;
  style.motions = {{"Flip", 0.25f, 0.5f, 0.5f, 0.1f}};
  host->Renderer().SetStyle(style);
  Draw(*host);
  const Color beside = At(*host, {1.5f, -0.1f, -0.35f});
  EXPECT_GT(beside.g, 0.4f);
  EXPECT_LT(beside.r, 0.3f);
  const Color tile = At(*host, {0.0f, 0.1f, -0.35f});
  EXPECT_GT(tile.r, 0.6f);
  // Halfway through the flip the tile stands on its edge, lifted: the floor shows where it lay.
  animator.SetTrigger("Flip");
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(host->Frame());
  Draw(*host);
  EXPECT_TRUE(Near(At(*host, {0.0f, -0.1f, -0.4f}), beside, 2.5f / 255.0f));
  // Landed: the tile again.
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(host->Frame());
  Draw(*host);
  EXPECT_TRUE(Near(At(*host, {0.0f, 0.1f, -0.35f}), tile, 1.5f / 255.0f));
}

TEST_F(RenderPixelTest, AScreenshotFileHoldsTheCapturedFrameTopRowFirst) {
  auto host = OpenHost(scene, 540, 960);
  ASSERT_TRUE(host);
  testing::TempFolder folder;
  const std::filesystem::path file = folder.Path() / "shot.png";
  EXPECT_NE(host->SaveScreenshot(file).find("no frame was captured"), std::string::npos);
  host->CaptureLastFrame();
  ASSERT_TRUE(host->Frame());
  ASSERT_EQ(host->SaveScreenshot(file), "");
  int w = 0, h = 0, channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> png(stbi_load(file.c_str(), &w, &h, &channels, 4),
                                                stbi_image_free);
  ASSERT_TRUE(png) << stbi_failure_reason();
  ASSERT_EQ(w, host->CapturedWidth());
  ASSERT_EQ(h, host->CapturedHeight());
  EXPECT_EQ(channels, 4);
  // The frame's rows (bottom first, as GL reads them) are the file's from the top down.
  const size_t stride = static_cast<size_t>(w) * 4u;
  int rowsDiffering = 0;
  for (int y = 0; y < h; ++y)
    rowsDiffering +=
        std::memcmp(png.get() + static_cast<size_t>(y) * stride,
                    host->Captured().data() + static_cast<size_t>(h - 1 - y) * stride, stride) != 0;
  EXPECT_EQ(rowsDiffering, 0);
  // Opaque, and the tile in the picture (so that a picture upside down would differ).
  EXPECT_EQ(png.get()[3], 255);
  EXPECT_GT(At(*host, {0.0f, 0.1f, 0.0f}).r, 0.6f);
  EXPECT_TRUE(Near(host->CapturedPixel(5, h - 6), camera->backgroundColor, 1.5f / 255.0f));
  // A hidden window that left its last captured frame unswapped goes on drawing.
  host->CaptureNextFrame();
  ASSERT_TRUE(host->Frame());
  EXPECT_GT(At(*host, {0.0f, 0.1f, 0.0f}).r, 0.6f);
  // A file that cannot be written: the reason names it.
  EXPECT_NE(host->SaveScreenshot(folder.Path() / "missing" / "shot.png").find("missing/shot.png"),
            std::string::npos);
}

TEST_F(RenderPixelTest, AWallBetweenTheCameraAndAFigureOpensWhereItWouldHideIt) {
  // Two figures, each behind a wall; only the left wall is marked to cut away.
  const Color blue(0.1f, 0.25f, 0.95f), sand(0.85f, 0.7f, 0.4f);
  Transform* figures[2] = {};
  for (int i = 0; i < 2; ++i) {
    const float x = i == 0 ? -1.2f : 1.2f;
    GameObject& figure = scene.CreateGameObject("Figure");
    figure.GetTransform().SetPosition({x, 0.6f, 1.0f});
    figure.GetTransform().SetLocalScale({0.6f, 1.2f, 0.6f});
    figure.AddComponent<SkinnedMeshRenderer>().SetMaterialColor(blue);
    figures[i] = &figure.GetTransform();
    GameObject& wall = scene.CreateGameObject("Wall");
    wall.GetTransform().SetPosition({x, 1.25f, -0.8f});
    wall.GetTransform().SetLocalScale({2.0f, 2.5f, 0.4f});
    auto& mesh = wall.AddComponent<MeshRenderer>(PrimitiveMesh::Box);
    mesh.SetMaterialColor(sand);
    mesh.cutAway = i == 0;
  }
  const auto isFigure = [](const Color& c) { return c.b > c.r + 0.2f; };
  const auto isWall = [](const Color& c) { return c.r > c.b + 0.2f; };
  auto host = OpenHost(scene, 540, 960);
  ASSERT_TRUE(host);
  Draw(*host);
  for (const float y : {0.35f, 0.6f, 1.0f}) {
    SCOPED_TRACE(y);
    EXPECT_TRUE(isFigure(At(*host, {-1.2f, y, 1.0f}))) << "the marked wall still hides its figure";
    EXPECT_TRUE(isWall(At(*host, {1.2f, y, 1.0f}))) << "the wall not marked should still hide its figure";
  }
  // Away from the figure the wall stands whole, and a low rim stays at its foot.
  EXPECT_TRUE(isWall(At(*host, {-1.9f, 2.3f, -1.0f})));
  EXPECT_TRUE(isWall(At(*host, {-1.2f, 0.15f, -1.0f})));

  // The figure walks far behind the wall: the wall is whole again.
  figures[0]->SetPosition({-1.2f, 0.6f, 9.0f});
  Draw(*host);
  EXPECT_TRUE(isWall(At(*host, {-1.2f, 0.6f, 1.0f})));
  EXPECT_TRUE(isWall(At(*host, {-1.2f, 1.0f, 1.0f})));
}

TEST_F(RenderPixelTest, TheFogFadesTheBackIntoItsColourAndLeavesTheFrontAlone) {
  GameObject& far = scene.CreateGameObject("FarTile");
  far.GetTransform().SetPosition({0.0f, 0.0f, 12.0f});
  far.GetTransform().SetLocalScale({2.0f, 0.2f, 2.0f});
  far.AddComponent<MeshRenderer>(PrimitiveMesh::Box).SetMaterialColor(Color(0.9f, 0.1f, 0.1f));
  // A shadow-like disc on the far tile: blended, and fogged as the tile under it is.
  GameObject& mark = scene.CreateGameObject("Mark");
  mark.GetTransform().SetPosition({0.6f, 0.11f, 12.0f});
  mark.AddComponent<SpriteRenderer>().color = Color(0.05f, 0.05f, 0.05f, 1.0f);
  auto host = OpenHost(scene, 540, 960);
  ASSERT_TRUE(host);
  Draw(*host);
  const Color nearClear = At(*host, {0.0f, 0.1f, 0.0f}), farClear = At(*host, {-0.5f, 0.1f, 12.0f});
  const Color markClear = At(*host, {0.6f, 0.11f, 12.0f});
  RenderStyle style;
  style.light.fogColor = Color(0.1f, 0.9f, 0.2f);
  style.light.fogStart = 10.0f;  // the near tile is about 8.5 ahead of the camera, the far one 17
  style.light.fogEnd = 16.0f;
  style.light.fogAmount = 0.8f;
  host->Renderer().SetStyle(style);
  Draw(*host);
  EXPECT_TRUE(Near(At(*host, {0.0f, 0.1f, 0.0f}), nearClear, 1.5f / 255.0f));
  const Color farFogged = At(*host, {-0.5f, 0.1f, 12.0f}), markFogged = At(*host, {0.6f, 0.11f, 12.0f});
  EXPECT_LT(farClear.g, 0.3f);
  EXPECT_GT(farFogged.g, 0.6f);
  EXPECT_LT(farFogged.r, farClear.r - 0.3f);
  EXPECT_LT(markClear.g, 0.15f);
  EXPECT_GT(markFogged.g, 0.6f) << "a flat thing far away should fade like the ground under it";
}

TEST_F(RenderPixelTest, AFigureIsDrawnAsItsDescriptionSays) {
  // A one-part figure whose only part stands well beside its box, in the owner's green.
  GameObject& body = scene.CreateGameObject("Figure");
  body.GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
  body.GetTransform().SetLocalScale({0.5f, 1.0f, 0.5f});
  auto& figure = body.AddComponent<SkinnedMeshRenderer>();
  figure.SetMaterialColor(Color(0.1f, 0.9f, 0.1f));
  figure.figure = "aside";
  FigureDesc aside;
  aside.name = "aside";
  FigurePart part;
  part.position = {1.6f, 0.5f, 0.0f};
  part.size = {0.6f, 0.6f, 0.6f};
  aside.parts = {part};
  RenderStyle style;
  style.figures = {aside};
  auto host = OpenHost(scene, 540, 960);
  ASSERT_TRUE(host);
  host->Renderer().SetStyle(style);
  Draw(*host);
  const Color there = At(*host, {1.6f, 0.5f, 0.0f});
  EXPECT_GT(there.g, 0.45f);
  EXPECT_LT(there.r, 0.2f);
  // Nothing green where the box itself stands.
  const Color box = At(*host, {0.0f, 0.7f, 0.0f});
  EXPECT_FALSE(box.g > 0.45f && box.r < 0.2f) << box.r << " " << box.g << " " << box.b;
}

TEST_F(RenderPixelTest, ATinyWindowDrawsAndThePictureComesBack) {
  auto host = OpenHost(scene, 540, 960);
  ASSERT_TRUE(host);
  // The extreme sizes only have to draw without failing; the picture is checked after the window
  // has its old size again.
  host->SetWindowSize(1, 1);
  ASSERT_TRUE(host->Frame());
  host->SetWindowSize(3000, 40);
  ASSERT_TRUE(host->Frame());
  host->SetWindowSize(540, 960);
  Draw(*host);
  // This must hold before the sample below, because At uses the viewport's corner to find its
  // pixel.
  ASSERT_EQ(host->Viewport(), (ViewportRect{0, 0, 540, 960}));
  EXPECT_GT(At(*host, {0.0f, 0.1f, 0.0f}).r, 0.6f);
}

/// Pushes a left click at a window point into SDL's queue, as a mouse would.
void Click(Vector2 windowPoint) {
  // Press and release are queued together and take effect at the next Frame call, so a test has to
  // run a frame before it looks at the result. Coordinates are window points with y downwards, cut
  // to whole numbers.
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Sint32>(windowPoint.x);
    e.button.y = static_cast<Sint32>(windowPoint.y);
    SDL_PushEvent(&e);
  }
}

TEST(WindowLayoutTest, AButtonIsClickedWhereItIsLaidOutAtEveryWindowSize) {
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{540, 960}, Size{1080, 1920}, Size{1000, 1000}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    Scene scene;
    // The host passes mouse events on through the scene's Input system, so the scene needs one
    // before the frame runs.
    scene.AddSystem<Input>();
    GameObject& root = scene.CreateGameObject("Canvas", nullptr, std::make_unique<RectTransform>());
    root.AddComponent<Canvas>();
    GameObject& go = scene.CreateGameObject("Play", &root.GetTransform(), std::make_unique<RectTransform>());
    auto& rect = static_cast<RectTransform&>(go.GetTransform());
    // Anchored at the lower right quarter of the design canvas, 300 x 160 design pixels.
    rect.SetAnchors({0.75f, 0.25f}, {0.75f, 0.25f});
    rect.SetSizeDelta({300.0f, 160.0f});
    go.AddComponent<Image>();
    int clicks = 0;
    go.AddComponent<Button>().onClick.Add([&clicks] { ++clicks; });

    auto host = OpenHost(scene, size.w, size.h);
    ASSERT_TRUE(host);
    // The first frame gives the canvas its screen size. Until then the corners read below would
    // not belong to this window.
    ASSERT_TRUE(host->Frame());
    const ViewportRect& viewport = host->Viewport();
    EXPECT_EQ(viewport, ViewportLayout::Letterbox(host->DrawableWidth(), host->DrawableHeight()));
    // The laid-out rect, in viewport pixels: where the button is drawn.
    Vector3 corners[4];
    rect.WorldCorners(corners);
    const Vector2 lo{corners[0].x, corners[0].y}, hi{corners[2].x, corners[2].y};
    // The design canvas is 1080 wide. In the 1000 x 1000 window the viewport is 563 wide, the
    // scale is about 0.52, and the button is about 156 pixels wide with its centre near x = 422.
    const float scale = static_cast<float>(viewport.width) / 1080.0f;
    EXPECT_NEAR(hi.x - lo.x, 300.0f * scale, 1.0f);
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, 0.75f * static_cast<float>(viewport.width), 1.0f);
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, 0.25f * static_cast<float>(viewport.height), 1.0f);

    // Goes the whole way round: from laid-out pixels back to a window point, through SDL's queue
    // and the raycast to the button.
    Click(host->ViewportToWindow((lo + hi) * 0.5f));
    ASSERT_TRUE(host->Frame());
    EXPECT_EQ(clicks, 1);
    // Just beside the rect (a few pixels past its right edge) nothing is hit.
    Click(host->ViewportToWindow({hi.x + 4.0f, (lo.y + hi.y) * 0.5f}));
    ASSERT_TRUE(host->Frame());
    EXPECT_EQ(clicks, 1);
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(WindowHostTest, NoDisplayIsOneClearLineAndNoWindow) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // The values are copied into strings because setenv and unsetenv may make the pointers from
  // getenv invalid.
  const std::string saved = driver != nullptr ? driver : "";
  const char* display = std::getenv("DISPLAY");
  const std::string savedDisplay = display != nullptr ? display : "";
  // The X11 driver without a DISPLAY has nowhere to connect, so opening the window has to fail on
  // any machine.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  unsetenv("DISPLAY");
  Scene scene;
  WindowHost::Options options;
  options.hidden = true;
  std::string error;
  const auto host = WindowHost::Open(scene, options, error);
  EXPECT_FALSE(host);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
  EXPECT_NE(error.find("--headless"), std::string::npos) << error;
  // The message must fit on one line, and it points the user to the option that needs no window.
  EXPECT_EQ(error.find('\n'), std::string::npos);
  // Puts the driver back as it was. Left at x11, it would make the windows of later tests fail to
  // open.
  if (saved.empty())
    unsetenv("SDL_VIDEODRIVER");
  else
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  if (!savedDisplay.empty()) setenv("DISPLAY", savedDisplay.c_str(), 1);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(WindowHostTest, MultisamplingIsLeftOutOnASoftwareRasteriserUnlessAskedFor) {
  // This machine draws with Mesa's llvmpipe: Auto leaves multisampling out, On keeps it.
  struct Case {
    WindowHost::Options::Multisample asked;
    bool multisampled;
  };
  for (const Case c :
       {Case{WindowHost::Options::Multisample::Auto, false}, Case{WindowHost::Options::Multisample::On, true},
        Case{WindowHost::Options::Multisample::Off, false}}) {
    Scene scene;
    WindowHost::Options options;
    options.hidden = true;
    options.multisample = c.asked;
    options.gles = testing_gl::WantsGles();
    std::string error;
    const auto host = WindowHost::Open(scene, options, error);
    ASSERT_TRUE(host) << error;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(renderer, nullptr);
    if (std::string(renderer).find("llvmpipe") == std::string::npos)
      GTEST_SKIP() << "not on llvmpipe: " << renderer;
    GLint samples = -1;
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(host->Multisampled(), c.multisampled) << static_cast<int>(c.asked);
    EXPECT_EQ(samples > 0, c.multisampled) << "what the context really has";
    EXPECT_TRUE(host->Frame()) << "and it draws";
  }
}

TEST(WindowHostTest, ASoftwareRasteriserIsRememberedAndTheNextWindowStartsWithoutMultisampling) {
  testing::StorageEnvironment environment;
  testing::TempFolder folder;
  Storage::SetDataFolder(folder.Path());
  PlayerPrefs::Reload();
  // The first window finds out; the second starts from what the first one learnt; a
  // wrong memory (a hand-edited file, a GPU gone) is put right.
  for (const int remembered : {-1, 1, 0}) {
    if (remembered >= 0) PlayerPrefs::SetInt(WindowHost::kSoftwareGlKey, remembered);
    Scene scene;
    WindowHost::Options options;
    options.hidden = true;
    options.gles = testing_gl::WantsGles();
    std::string error;
    const auto host = WindowHost::Open(scene, options, error);
    ASSERT_TRUE(host) << error;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (std::string(renderer).find("llvmpipe") == std::string::npos)
      GTEST_SKIP() << "not on llvmpipe: " << renderer;
    GLint samples = -1;
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_FALSE(host->Multisampled()) << remembered;
    EXPECT_EQ(samples, 0) << remembered;
    PlayerPrefs::Reload();  // what is on disk
    EXPECT_EQ(PlayerPrefs::GetInt(WindowHost::kSoftwareGlKey, -1), 1) << remembered;
    EXPECT_TRUE(host->Frame());
  }
}

TEST(WindowHostTest, TypedTextReachesTheFocusedFieldAndEscapeIsTheBackKey) {
  Scene scene;
  Input& input = scene.AddSystem<Input>();
  GameObject& root = scene.CreateGameObject("Canvas", nullptr, std::make_unique<RectTransform>());
  root.AddComponent<Canvas>();
  InputField& field = scene.CreateGameObject("Field", &root.GetTransform(), std::make_unique<RectTransform>())
                          .AddComponent<InputField>();
  auto host = OpenHost(scene, 540, 960);
  ASSERT_TRUE(host);
  // The field must have the focus before the frame runs, because typed text goes to the focused
  // field only.
  ASSERT_TRUE(field.ActivateInputField());
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof(text.text.text), "%s", "Ab1");
  SDL_PushEvent(&text);
  // The events are handled in the order they were queued, within one frame. The text "Ab1" arrives
  // first, Backspace takes off the "1", and Escape leaves the remaining "Ab" as it is.
  for (SDL_Keycode key : {SDLK_BACKSPACE, SDLK_ESCAPE}) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    // The scancode is filled in as well, so that the event carries both codes as one from a real
    // keyboard does.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
  }
  ASSERT_TRUE(host->Frame());
  EXPECT_EQ(field.Text(), "Ab");
  // Read straight after the frame that handled the key, since GetKeyDown tells of a press in the
  // current frame only.
  EXPECT_TRUE(input.GetKeyDown(Key::Escape));
}

}  // namespace
}  // namespace engine
