// Drawing the user interface: what reaches the pixels, read back from a GL context
// with no display.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gl_test_context.h"
#include "platform/render/camera.h"
#include "platform/render/ui/font_set.h"
#include "platform/render/ui/ui_render_pass.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_raycaster.h"
#include "ui_test_canvas.h"

namespace engine {
namespace {

// Tests hang elements on a canvas, draw the scene into a 540 x 960 picture and compare its pixels,
// or the vertices of the last draw list, with what the layout predicts. Render draws and refills
// the pixels that At, Lit, LitBox and LitCount read, so it has to run again after a change to the
// scene before they are asked. The picture is half the size of the 1080 x 1920 design, so 100
// units come out as 50 pixels. Row 0 is the bottom of the picture: a larger y is higher up.
constexpr int kW = 540, kH = 960;

struct Rgba {
  int r, g, b, a;
};

class UiDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here ends the set-up and the test body is skipped, so no test draws
    // without a context or with an uninitialised pass.
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    std::string error;
    ASSERT_TRUE(pass.Init(error)) << error;
    // Set before the canvas is added, because AddCanvas enables the canvas and it lays itself out
    // at that moment.
    Canvas::SetScreenSize({static_cast<float>(kW), static_cast<float>(kH)});
    canvas = &uitest::AddCanvas(scene, "Canvas");
  }
  // The screen size is static and outlives the test, so it is put back for whatever runs next in
  // this process.
  void TearDown() override { Canvas::SetScreenSize({1080.0f, 1920.0f}); }

  void Render(const char* picture) {
    gl.Clear(0, 0, 0);
    pass.Draw(scene, Camera::Main(scene), 0, 0, kW, kH);
    pixels = gl.Read();
    gl.Keep(picture);
  }
  Rgba At(int x, int y) const {
    // Four bytes a pixel, row after row: (270, 480) starts at (480 * 540 + 270) * 4 = 1037880.
    // There is no range check, and pixels is empty until the first read.
    const size_t i = (static_cast<size_t>(y) * kW + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
  bool Lit(int x, int y) const {
    const Rgba p = At(x, y);
    // The sum has to pass 30, so a faint edge such as (10, 10, 10) still counts as black. Alpha
    // plays no part.
    return p.r + p.g + p.b > 30;
  }
  /// Bounding box of the lit pixels, or an empty box.
  UIRect LitBox() const {
    // Starts inside out, so the first lit pixel sets all four sides; x1 still at -1 afterwards
    // means that nothing was lit.
    int x0 = kW, y0 = kH, x1 = -1, y1 = -1;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (Lit(x, y)) {
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x);
          y1 = std::max(y1, y);
        }
    if (x1 < 0) return {};
    // Both ends are lit pixels, hence the + 1: a single pixel at (5, 7) gives {5, 7, 1, 1}.
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(y1 - y0 + 1)};
  }
  int LitCount() const {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) n += Lit(x, y) ? 1 : 0;
    return n;
  }
  RectTransform& Element(Vector2 position, Vector2 size, Transform* parent = nullptr) {
    return uitest::AddElement(scene, parent != nullptr ? *parent : canvas->GetTransform(), "E", position,
                              size);
  }
  Text& Label(const std::string& text, Vector2 position, Vector2 size, int fontSize) {
    Text& t = Element(position, size).GetGameObject().AddComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = TextAnchor::MiddleCenter;
    return t;
  }

  // Declared before the pass and the scene: members are destroyed in reverse order, so the context
  // is still there when those two go.
  gltest::GlContext gl{kW, kH};
  UiRenderPass pass;
  Scene scene;
  Canvas* canvas = nullptr;
  std::vector<uint8_t> pixels;
};

/// The window-pixel box of an element (the screen is the viewport here).
UIRect WindowBox(const RectTransform& rect, Vector2 viewportOrigin = {}) {
  // Corner 0 is the lower left and corner 2 the upper right, so their difference is the size. The
  // origin moves a box from viewport to window pixels when the viewport does not start at 0, 0.
  Vector3 c[4];
  rect.WorldCorners(c);
  return {c[0].x + viewportOrigin.x, c[0].y + viewportOrigin.y, c[2].x - c[0].x, c[2].y - c[0].y};
}

TEST_F(UiDrawTest, ALabelDrawsGlyphPixelsInsideItsRectAndNoneOutside) {
  struct Case {
    const char* text;
    bool bestFit;
    HorizontalWrapMode overflow;
  };
  // Three ways for a text to be too big: shrunk to fit, run on past the side in one line, and
  // wrapped although its last word is wider than the box.
  const Case cases[] = {
      {"A very long line of text that could never fit in this small box 0123456789", true,
       HorizontalWrapMode::Wrap},
      {"A very long line of text cut at the edges of its box", false, HorizontalWrapMode::Overflow},
      {"Очень длинная строка WWWWWWWWWWWWWWWWWWWWWWW", false, HorizontalWrapMode::Wrap},
  };
  for (const Case& c : cases) {
    Text& label = Label(c.text, {40, 100}, {360, 120}, 90);
    label.resizeTextForBestFit = c.bestFit;
    label.horizontalOverflow = c.overflow;
    // The outline widens each glyph, so it too has to stay inside the box.
    label.outlineWidth = 5;
    Render("label");
    const UIRect box = WindowBox(*label.Rect());
    const UIRect lit = LitBox();
    // Asks for a real amount of text, so that a few stray pixels inside the box do not pass.
    EXPECT_GT(LitCount(), 500) << c.text;
    EXPECT_GE(lit.x, box.x) << c.text;
    EXPECT_GE(lit.y, box.y) << c.text;
    EXPECT_LE(lit.x + lit.width, box.x + box.width) << c.text;
    EXPECT_LE(lit.y + lit.height, box.y + box.height) << c.text;
    // Removed at once, since LitBox looks at the whole picture and would take in the label of the
    // case before.
    scene.DestroyImmediate(label.GetGameObject());
  }
}

TEST_F(UiDrawTest, AnImageIsDrawnExactlyOverItsRectWhereTheHitTestFindsIt) {
  struct Case {
    Vector2 anchorMin, anchorMax, position, size;
  };
  // The numbers are even, so at half scale the edges fall on whole pixels and the boxes can be
  // compared exactly. The first case covers x 220 to 320 and y 455 to 505. In the stretched one
  // the width of -100 is relative to the span of the anchors: 1080 - 100 = 980 units, or 490
  // pixels.
  const Case cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
      {{0, 1}, {0, 1}, {120, -90}, {160, 140}},  // a corner button
      {{0, 0}, {1, 0}, {0, 80}, {-100, 60}},     // stretched along the bottom
  };
  for (const Case& c : cases) {
    RectTransform& rect = Element({0, 0}, {10, 10});
    rect.SetAnchors(c.anchorMin, c.anchorMax);
    rect.SetSizeDelta(c.size);
    rect.SetAnchoredPosition(c.position);
    rect.GetGameObject().AddComponent<Image>().color = {0.9f, 0.3f, 0.2f, 1};
    Render("image");
    const UIRect box = WindowBox(rect);
    EXPECT_EQ(LitBox(), box) << c.position.x << "," << c.position.y;
    EXPECT_NE(UIRaycaster::Raycast(scene, box.Center()), nullptr);
    // One pixel outside the left edge, then one above the top: the hit area must end where the
    // drawn one does.
    EXPECT_EQ(UIRaycaster::Raycast(scene, {box.x - 1.0f, box.Center().y}), nullptr);
    EXPECT_EQ(UIRaycaster::Raycast(scene, {box.Center().x, box.y + box.height + 1.0f}), nullptr);
    scene.DestroyImmediate(rect.GetGameObject());
  }
}

TEST_F(UiDrawTest, ALetterboxedViewportDrawsTheCanvasInsideTheBars) {
  // The host keeps bars above and below: the screen the canvases know is the viewport.
  Canvas::SetScreenSize({540.0f, 720.0f});
  RectTransform& rect = Element({0, 0}, {400, 300});
  rect.GetGameObject().AddComponent<Image>();
  gl.Clear(0, 0, 0);
  // Drawn directly, as Render uses the whole picture. The viewport leaves 120 rows below and 960 -
  // 120 - 720 = 120 above, and the expected box is moved up by the same 120.
  pass.Draw(scene, nullptr, 0, 120, 540, 720);
  pixels = gl.Read();
  EXPECT_EQ(LitBox(), WindowBox(rect, {0, 120}));
}

TEST_F(UiDrawTest, AFilledImageDrawsItsFraction) {
  struct Case {
    FillMethod method;
    int origin;
    float amount;
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0, 0.3f}, {FillMethod::Horizontal, 1, 0.6f}, {FillMethod::Vertical, 1, 0.5f},
      {FillMethod::Radial360, 0, 0.25f}, {FillMethod::Radial360, 2, 0.8f},  {FillMethod::Radial90, 0, 0.5f},
      {FillMethod::Radial180, 0, 0.5f},
  };
  for (const Case& c : cases) {
    RectTransform& rect = Element({0, 0}, {400, 400});
    Image& gauge = rect.GetGameObject().AddComponent<Image>();
    gauge.type = ImageType::Filled;
    gauge.fillMethod = c.method;
    gauge.fillOrigin = c.origin;
    gauge.SetFillAmount(c.amount);
    Render("gauge");
    const UIRect box = WindowBox(rect);
    // The gauge is 200 x 200 pixels, so 0.3 should light about 12000 of 40000. A share of the
    // angle is not quite a share of the area: 0.8 of a turn from the middle of a side covers about
    // 0.791 of a square, which the tolerance of 0.01 still admits.
    const float share = LitCount() / (box.width * box.height);
    EXPECT_NEAR(share, c.amount, 0.01f) << static_cast<int>(c.method) << " origin " << c.origin;
    const UIRect lit = LitBox();
    if (c.method == FillMethod::Horizontal) {
      EXPECT_NEAR(lit.width, box.width * c.amount, 1.0f);
      // The area alone would not tell left from right. Origin 0 has to touch the left edge; with
      // origin 1 and 0.6 the fill starts 80 pixels further in.
      EXPECT_EQ(lit.x == box.x, c.origin == 0) << "grows from its origin";
    }
    if (c.method == FillMethod::Vertical) {
      EXPECT_EQ(lit.y + lit.height, box.y + box.height) << "from the top";
    }
    scene.DestroyImmediate(rect.GetGameObject());
  }
}

TEST_F(UiDrawTest, SortingOrdersGroupAlphaAndAPressedButtonShowInThePixels) {
  RectTransform& under = Element({0, 0}, {200, 200});
  under.GetGameObject().AddComponent<Image>().color = {1, 0, 0, 1};
  Canvas& top = uitest::AddCanvas(scene, "Top", 5);
  RectTransform& over = uitest::AddElement(scene, top.GetTransform(), "Over", {0, 0}, {100, 100});
  over.GetGameObject().AddComponent<Image>().color = {0, 0, 1, 1};
  RectTransform& later = Element({0, 0}, {60, 60});  // later in the lower canvas: still under "Over"
  later.GetGameObject().AddComponent<Image>().color = {0, 1, 0, 1};
  Render("order");
  // The middle pixel lies in all three squares and must be blue, from the canvas with the higher
  // order. (230, 480) lies only in the red one, which spans x 220 to 320.
  EXPECT_EQ(At(270, 480).b, 255);
  EXPECT_EQ(At(270, 480).g, 0);
  EXPECT_EQ(At(230, 480).r, 255);

  top.GetGameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  Render("alpha");
  EXPECT_NEAR(At(230, 480).r, 255, 1) << "outside the group";
  // Half of the blue over half of the opaque green gives about 128 each.
  EXPECT_NEAR(At(270, 480).b, 128, 2);
  EXPECT_NEAR(At(270, 480).g, 128, 2) << "the green square under it shows through";

  RectTransform& face = Element({0, 300}, {200, 100});
  face.GetGameObject().AddComponent<Image>().color = {1, 1, 0, 1};
  face.GetGameObject().AddComponent<Button>().pressOffset = 20;
  UIEventSystem events(scene);
  const UIRect box = WindowBox(face);
  ASSERT_TRUE(events.PointerDown(0, box.Center()));
  Render("pressed");
  UIRect lit;
  {
    // Measures the yellow face alone: in this column only the face has both red and green at 255,
    // as the squares lower down lack one or the other.
    int y0 = kH, y1 = -1;
    for (int y = 0; y < kH; ++y)
      if (At(270, y).r == 255 && At(270, y).g == 255) y0 = std::min(y0, y), y1 = std::max(y1, y);
    lit = {0, static_cast<float>(y0), 0, static_cast<float>(y1 - y0 + 1)};
  }
  EXPECT_EQ(lit.y, box.y - 10) << "20 design units down at half scale";
  EXPECT_EQ(lit.height, box.height);
  events.PointerUp(0, box.Center());
  Render("released");
  // Two rows under the top edge of the face at rest. Pressed, its top is 10 pixels lower and this
  // pixel is bare, so full green shows that the face came back.
  EXPECT_EQ(At(270, static_cast<int>(box.y + box.height - 2)).g, 255);
}

TEST_F(UiDrawTest, AWorldSpaceCanvasIsDrawnWhereTheCameraSeesIt) {
  GameObject& cam = scene.CreateGameObject("Camera");
  cam.AddComponent<Camera>();
  cam.GetTransform().SetPosition({0, 5, -10});
  cam.GetTransform().LookAt({0, 0, 0});
  GameObject& world = scene.CreateGameObject("Overhead", nullptr, std::make_unique<RectTransform>());
  // Inactive while the render mode is set, so that the canvas is enabled already in world space.
  world.SetActive(false);
  world.AddComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
  world.SetActive(true);
  world.GetTransform().SetPosition({2, 1, 3});
  world.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
  RectTransform& mark = uitest::AddElement(scene, world.GetTransform(), "Mark", {0, 0}, {40, 40});
  mark.GetGameObject().AddComponent<Image>().color = {0, 1, 0, 1};
  Render("world");
  const Vector3 expected = Camera::Main(scene)->WorldToScreenPoint({2, 1, 3});
  const UIRect lit = LitBox();
  ASSERT_GT(lit.width, 0.0f);
  EXPECT_NEAR(lit.Center().x, expected.x, 1.0f);
  EXPECT_NEAR(lit.Center().y, expected.y, 1.0f);
  // The canvas from the set-up has nothing on it and must not cost a call of its own.
  EXPECT_EQ(pass.DrawCalls(), 1);

  // A label there is cut at its rect too, though nothing clips it on screen.
  scene.DestroyImmediate(mark.GetGameObject());
  RectTransform& box = uitest::AddElement(scene, world.GetTransform(), "Label", {0, 0}, {200, 60});
  Text& label = box.GetGameObject().AddComponent<Text>();
  label.text = "far too long a text for this little box";
  label.fontSize = 60;
  label.resizeTextForBestFit = false;
  label.horizontalOverflow = HorizontalWrapMode::Overflow;
  Render("world_label");
  Vector3 corners[4];
  box.WorldCorners(corners);
  // The camera looks down at the canvas, so the projected rect is no upright rectangle; the bounds
  // of its four corners are the box to stay within.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Vector3& c : corners) {
    const Vector3 p = Camera::Main(scene)->WorldToScreenPoint(c);
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  const UIRect text = LitBox();
  ASSERT_GT(text.width, 0.0f);
  EXPECT_GE(text.x, x0 - 1.0f);
  EXPECT_GE(text.y, y0 - 1.0f);
  EXPECT_LE(text.x + text.width, x1 + 1.0f);
  EXPECT_LE(text.y + text.height, y1 + 1.0f);
}

TEST_F(UiDrawTest, RichTextColoursAndEmboldensItsRuns) {
  RectTransform& rect = Element({0, 0}, {600, 200});
  RichText& label = rect.GetGameObject().AddComponent<RichText>();
  label.text = "<color=#ff0000>A</color>B<b>C</b>";
  label.fontSize = 80;
  Render("rich");
  std::vector<UiVertex> glyphs;
  for (const UiVertex& v : pass.LastDrawList().Vertices())
    if (v.mode == static_cast<float>(UiDrawMode::Glyph)) glyphs.push_back(v);
  // Three letters of four vertices each, the tags drawing none. Vertices 0, 4 and 8 are the first
  // of A, B and C.
  ASSERT_EQ(glyphs.size(), 12u);
  EXPECT_EQ(glyphs[0].color, UiDrawList::Pack({1, 0, 0, 1}));
  EXPECT_EQ(glyphs[4].color, UiDrawList::Pack(Color::White()));
  EXPECT_EQ(glyphs[4].a0, glyphs[0].a0);
  EXPECT_LT(glyphs[8].a0, glyphs[4].a0) << "bold takes a lower threshold of the distance field";
}

TEST_F(UiDrawTest, ASpriteKeepsItsAspectInsideItsRect) {
  RectTransform& rect = Element({0, 0}, {400, 200});
  Image& icon = rect.GetGameObject().AddComponent<Image>();
  icon.sprite = "icon_enough";
  icon.preserveAspect = true;
  Render("sprite");
  const UIRect box = WindowBox(rect);
  const UIRect lit = LitBox();
  // The picture's disc fills 88 of its 96 pixels.
  EXPECT_NEAR(lit.width, box.height * 88.0f / 96.0f, 2.0f) << "a square picture in a wide rect";
  EXPECT_NEAR(lit.height, lit.width, 1.0f);
  EXPECT_NEAR(lit.Center().x, box.Center().x, 1.0f);
  // Taken 20 pixels left of the middle, well inside a disc about 46 pixels in radius.
  const Rgba centre = At(static_cast<int>(box.Center().x) - 20, static_cast<int>(box.Center().y));
  EXPECT_GT(centre.g, centre.r) << "the green disc of the picture";
}

TEST_F(UiDrawTest, AFocusedInputFieldShowsACaretAfterItsText) {
  RectTransform& box = Element({0, 0}, {600, 120});
  box.GetGameObject().AddComponent<Image>().color = {0.2f, 0.2f, 0.2f, 1};
  RectTransform& textRect = Element({0, 0}, {560, 100}, &box);
  Text& text = textRect.GetGameObject().AddComponent<Text>();
  text.fontSize = 60;
  text.alignment = TextAnchor::MiddleLeft;
  InputField& field = box.GetGameObject().AddComponent<InputField>();
  field.textComponent = &text;
  field.SetText("1234");
  // Finds the caret as a shape whose a0 is below 4. The field's background must not match, which
  // the unfocused picture checks. Clip space runs from -1 to 1, so -2 can stand for not found.
  const auto caretX = [&]() -> float {
    for (const UiVertex& v : pass.LastDrawList().Vertices())
      if (v.mode == static_cast<float>(UiDrawMode::Shape) && v.a0 < 4.0f) return v.x;
    return -2.0f;
  };
  const auto lastGlyphX = [&] {
    float x = -2.0f;
    for (const UiVertex& v : pass.LastDrawList().Vertices())
      if (v.mode == static_cast<float>(UiDrawMode::Glyph)) x = std::max(x, v.x);
    return x;
  };
  Render("unfocused");
  EXPECT_EQ(caretX(), -2.0f) << "no caret without the focus";
  ASSERT_TRUE(field.ActivateInputField());
  ASSERT_TRUE(field.IsFocused());
  Render("focused");
  ASSERT_GT(caretX(), -1.0f);
  EXPECT_NEAR(caretX(), lastGlyphX(), 0.06f) << "right after the last character (clip space)";
  field.SetText("");
  Render("empty");
  // The text rect starts at pixel 130, which is 130 / 540 * 2 - 1 = -0.52 in clip space.
  EXPECT_NEAR(caretX(), WindowBox(textRect).x / kW * 2.0f - 1.0f, 0.02f) << "at the start of an empty field";
}

}  // namespace
}  // namespace engine
