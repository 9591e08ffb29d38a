// Laying out labels: shaping, fallback fonts, wrapping, best fit, tabular digits.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/ui/font_set.h"
#include "platform/render/ui/glyph_atlas.h"
#include "platform/render/ui/text_layout.h"
#include "platform/ui/rect_transform.h"

namespace engine {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    fonts = UiFonts::GameFonts(error);
    ASSERT_NE(fonts, nullptr) << error;
    atlas = std::make_unique<GlyphAtlas>(*fonts, 1024);
  }
  const TextLayout& Lay(std::string_view text, float size, Vector2 rect, bool bestFit = true,
                        TextAnchor alignment = TextAnchor::MiddleCenter) {
    run = {text, Color::White(), size, false, false};
    TextSettings s;
    s.size = rect;
    s.alignment = alignment;
    s.bestFit = bestFit;
    layout.Build({&run, 1}, s, *fonts, *atlas);
    return layout;
  }
  /// The glyphs' bounding box, distance-field padding taken off.
  UIRect Ink(const TextLayout& l) const {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const LaidGlyph& g : l.Glyphs()) {
      const float pad = 8.0f * g.size / FontSet::kBaseSize;
      x0 = std::min(x0, g.x0 + pad);
      y0 = std::min(y0, g.y0 + pad);
      x1 = std::max(x1, g.x1 - pad);
      y1 = std::max(y1, g.y1 - pad);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  int Lines(const TextLayout& l) const {
    int lines = 0;
    float last = 1e9f;
    for (const LaidGlyph& g : l.Glyphs())
      if (g.y0 < last - 1.0f) {
        ++lines;
        last = g.y0;
      } else {
        last = std::min(last, g.y0);
      }
    return lines;
  }

  FontSet* fonts = nullptr;
  std::unique_ptr<GlyphAtlas> atlas;
  TextStyleRun run;
  TextLayout layout;
};

TEST_F(TextLayoutTest, BestFitKeepsEveryGlyphInsideTheRect) {
  struct Case {
    const char* text;
    float size;
    Vector2 rect;
  };
  const Case cases[] = {
      {"TAP TO PLAY 0123456789 café", 46, {500, 80}},
      {"A very long sentence that needs several lines to fit into this narrow box at all", 60, {300, 200}},
      {"Unbreakablewordthatisfarwiderthanitsbox", 80, {200, 100}},
      {"LEVEL 12", 100, {500, 120}},
  };
  for (const Case& c : cases) {
    const TextLayout& l = Lay(c.text, c.size, c.rect);
    ASSERT_FALSE(l.Glyphs().empty()) << c.text;
    const UIRect ink = Ink(l);
    EXPECT_GE(ink.x, -0.5f) << c.text;
    EXPECT_GE(ink.y, -0.5f) << c.text;
    EXPECT_LE(ink.x + ink.width, c.rect.x + 0.5f) << c.text;
    EXPECT_LE(ink.y + ink.height, c.rect.y + 0.5f) << c.text;
    EXPECT_LE(l.Extent().x, c.rect.x + 0.1f) << c.text;
    EXPECT_LE(l.Extent().y, c.rect.y + 0.1f) << c.text << " scale " << l.Scale() << " lines " << Lines(l);
  }
}

}  // namespace
}  // namespace engine
