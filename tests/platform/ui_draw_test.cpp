// Drawing the user interface: what reaches the pixels, read back from a GL context
// with no display.

#include <gtest/gtest.h>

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
#include "platform/ui/text.h"
#include "platform/ui/ui_event_system.h"
#include "ui_test_canvas.h"

namespace engine {
namespace {

constexpr int kW = 540, kH = 960;

struct Rgba {
  int r, g, b, a;
};

class UiDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    std::string error;
    ASSERT_TRUE(pass.Init(error)) << error;
    Canvas::SetScreenSize({static_cast<float>(kW), static_cast<float>(kH)});
    canvas = &uitest::AddCanvas(scene, "Canvas");
  }
  void TearDown() override { Canvas::SetScreenSize({1080.0f, 1920.0f}); }

  void Render(const char* picture) {
    gl.Clear(0, 0, 0);
    pass.Draw(scene, Camera::Main(scene), 0, 0, kW, kH);
    pixels = gl.Read();
    gl.Keep(picture);
  }
  Rgba At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * kW + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
  bool Lit(int x, int y) const {
    const Rgba p = At(x, y);
    return p.r + p.g + p.b > 30;
  }
  /// Bounding box of the lit pixels, or an empty box.
  UIRect LitBox() const {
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

  gltest::GlContext gl{kW, kH};
  UiRenderPass pass;
  Scene scene;
  Canvas* canvas = nullptr;
  std::vector<uint8_t> pixels;
};

TEST_F(UiDrawTest, Look) {
  Image& panel = Element({0, 100}, {440, 500}).GetGameObject().AddComponent<Image>();
  panel.color = {0.95f, 0.95f, 0.97f, 1};
  panel.cornerRadius = 40;
  panel.shadowSize = 16;
  RectTransform& b = Element({0, -60}, {300, 140}, &panel.GetTransform());
  Image& face = b.GetGameObject().AddComponent<Image>();
  face.color = {0.2f, 0.7f, 0.3f, 1};
  face.cornerRadius = 40;
  face.bottomEdge = 12;
  b.GetGameObject().AddComponent<Button>();
  Text& caption = Label("LEVEL 12 Жё", {0, 330}, {500, 120}, 100);
  caption.outlineWidth = 5;
  Text& small = Label("TAP TO PLAY 0123456789 café", {0, -300}, {500, 80}, 46);
  small.color = {0.1f, 0.1f, 0.2f, 1};
  Image& gauge = Element({0, -400}, {160, 160}).GetGameObject().AddComponent<Image>();
  gauge.type = ImageType::Filled;
  gauge.fillMethod = FillMethod::Radial360;
  gauge.SetFillAmount(0.7f);
  gauge.cornerRadius = 80;
  gauge.ringThickness = 18;
  gauge.color = {1, 0.6f, 0.1f, 1};
  Render("look");
}

}  // namespace
}  // namespace engine
