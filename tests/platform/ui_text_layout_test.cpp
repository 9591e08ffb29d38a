// Laying out labels: shaping, fallback fonts, wrapping, best fit, tabular digits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/log/log.h"
#include "platform/render/ui/font_set.h"
#include "platform/render/ui/glyph_atlas.h"
#include "platform/render/ui/sprite_atlas.h"
#include "platform/render/ui/text_layout.h"
#include "platform/ui/rect_transform.h"

namespace engine {
namespace {

// Lays out one run of text at a time with the game's fonts and measures the result. The fixture
// keeps a single TextLayout that each Lay call rebuilds, so a test must read what it needs before
// it calls Lay again.
class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    fonts = UiFonts::GameFonts(error);
    // A fatal failure in SetUp keeps the test body from running, so the tests may use the fonts
    // without a null check.
    ASSERT_NE(fonts, nullptr) << error;
    atlas = std::make_unique<GlyphAtlas>(*fonts, 1024);
  }
  // Builds the text as a single white run and returns a reference to the shared layout, not a
  // copy. A reference kept from an earlier call shows the newest text. Tests of wrapping pass
  // bestFit as false, so that lines break at the size they ask for.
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
    // The limits start inside out so that the first glyph replaces them all. Without glyphs the
    // box stays inverted, with x at 1e9 and a negative width.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const LaidGlyph& g : l.Glyphs()) {
      // The padding is 8 at the base size and scales with the glyph: at half the base size 4 is
      // taken off each side.
      const float pad = 8.0f * g.size / FontSet::kBaseSize;
      x0 = std::min(x0, g.x0 + pad);
      y0 = std::min(y0, g.y0 + pad);
      x1 = std::max(x1, g.x1 - pad);
      y1 = std::max(y1, g.y1 - pad);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  int Lines(const TextLayout& l) const { return l.LineCount(); }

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
    // An empty layout must stop here. Its inverted ink box has x = 1e9 and a right edge of -1e9,
    // which would pass each of the ink checks below.
    ASSERT_FALSE(l.Glyphs().empty()) << c.text;
    const UIRect ink = Ink(l);
    EXPECT_GE(ink.x, -0.5f) << c.text;
    EXPECT_GE(ink.y, -0.5f) << c.text;
    EXPECT_LE(ink.x + ink.width, c.rect.x + 0.5f) << c.text;
    EXPECT_LE(ink.y + ink.height, c.rect.y + 0.5f) << c.text;
    // The extent is the layout's own measure, while the ink is worked out from the placed glyphs,
    // so a mistake in one does not hide behind the other.
    EXPECT_LE(l.Extent().x, c.rect.x + 0.1f) << c.text;
    EXPECT_LE(l.Extent().y, c.rect.y + 0.1f) << c.text << " scale " << l.Scale() << " lines " << Lines(l);
  }
}

TEST_F(TextLayoutTest, DigitsAreTabularAndLinesBreakWhereTheyMay) {
  // The width is copied out as a float because the next Lay call overwrites the layout it came
  // from.
  const float ones = Lay("1111", 60, {1000, 100}, false).Extent().x;
  const float eights = Lay("8888", 60, {1000, 100}, false).Extent().x;
  EXPECT_NEAR(ones, eights, 0.01f);
  EXPECT_EQ(Lines(Lay("one two three", 60, {1000, 300}, false)), 1);
  EXPECT_EQ(Lines(Lay("one two three", 60, {200, 300}, false)), 3);
  EXPECT_EQ(Lines(Lay("one\ntwo", 60, {1000, 300}, false)), 2);
  EXPECT_EQ(Lines(Lay("日本語のテキスト", 60, {250, 300}, false)), 2) << "CJK breaks between characters";
  // French keeps "?" with its word: a narrow no-break space is no place to break.
  const float both = Lay("Oui. Vraiment", 60, {1000, 300}, false).Extent().x;
  // The rect has 5 units to spare after "Vraiment", too little for the narrow space and the
  // question mark. As no break is allowed between them, the whole word has to move to the second
  // line.
  const TextLayout& french = Lay("Oui. Vraiment\u202f?", 60, {both + 5.0f, 300}, false);
  ASSERT_EQ(Lines(french), 2);
  const std::vector<LaidGlyph>& g = french.Glyphs();
  // "Oui." takes glyphs 0 to 3, so with no glyph for the space, index 4 is the V. The tolerance of
  // half the font size allows for different glyph bottoms, yet is less than a line's height.
  EXPECT_NEAR(g.back().y0, g[4].y0, 30.0f) << "the question mark stays on the line of its word";
  // Best fit shrinks a long word before cutting it.
  const TextLayout& shrunk = Lay("Unbreakable", 80, {200, 200}, true);
  EXPECT_EQ(Lines(shrunk), 1);
  EXPECT_LT(shrunk.Scale(), 1.0f);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheTextInTheRect) {
  const Vector2 rect{600, 300};
  struct Case {
    TextAnchor anchor;
    float x, y;  ///< where the ink's centre should be, as shares of the rect
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 1}, {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::LowerRight, 1, 0}};
  for (const Case& c : cases) {
    const UIRect ink = Ink(Lay("Hi", 60, rect, false, c.anchor));
    const Vector2 centre = ink.Center();
    const Vector2 want{c.x * rect.x, c.y * rect.y};
    // The ink's centre cannot reach a corner of the rect, so the target is clamped to half the
    // ink's size from each edge. With ink 50 wide in the 600 wide rect, left alignment expects a
    // centre at 25 and right alignment at 575.
    EXPECT_NEAR(centre.x, std::clamp(want.x, ink.width * 0.5f, rect.x - ink.width * 0.5f), 8.0f);
    EXPECT_NEAR(centre.y, std::clamp(want.y, ink.height * 0.5f, rect.y - ink.height * 0.5f), 20.0f)
        << "within the font's descender";
  }
}

TEST(FontSetTest, TellsWhetherTheGameFontsCoverAText) {
  EXPECT_TRUE(UiFonts::GameFontsCover("LEVEL 12 café ñ ß ğ ş İ ł ą"));
  EXPECT_TRUE(UiFonts::GameFontsCover("УРОВЕНЬ пройден, ёж"));
  EXPECT_TRUE(UiFonts::GameFontsCover("レベル 完了 关卡"));
  std::string missing;
  // The missing text is filled with just the uncovered character, not with the whole string.
  EXPECT_FALSE(UiFonts::GameFontsCover("ok \xEE\x80\x80 no", &missing));  // a private-use character
  EXPECT_EQ(missing, "\xEE\x80\x80");
}

TEST(FontSetTest, AMissingOrDamagedFontFileIsNamed) {
  const auto folder = std::filesystem::temp_directory_path() / "tilerush_font_test";
  std::filesystem::create_directories(folder);
  const std::string damaged = (folder / "damaged.ttf").string();
  // The temporary stream is closed at the end of the statement, so the bytes are on disk before
  // Load reads the file.
  std::ofstream(damaged) << "not a font at all";
  const std::string missing = (folder / "missing.ttf").string();
  FontSet set;
  std::string error;
  EXPECT_FALSE(set.Load({missing}, error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;
  // The first font is good and the second is not. The load fails as a whole and keeps no face, not
  // even the good one.
  EXPECT_FALSE(set.Load({UiFonts::MainFontPath(), damaged}, error));
  EXPECT_NE(error.find(damaged), std::string::npos) << error;
  EXPECT_EQ(set.FaceCount(), 0);
  std::filesystem::remove_all(folder);
}

TEST(FontSetTest, TheMainFontIsTheSettingThenTheEnvironmentThenTheShippedOne) {
  const std::string found = UiFonts::MainFontPath();
  EXPECT_TRUE(std::filesystem::is_regular_file(found)) << found;
  setenv(UiFonts::kFontVariable, "/fonts/from-env.ttf", 1);
  EXPECT_EQ(UiFonts::MainFontPath(), "/fonts/from-env.ttf");
  // The environment variable is still set here, so this answer shows that the setting goes before
  // it.
  UiFonts::SetMainFontPath("/fonts/from-setting.ttf");
  EXPECT_EQ(UiFonts::MainFontPath(), "/fonts/from-setting.ttf");
  // Both overrides last for the whole process and are undone here, so that later tests get the
  // usual font again.
  UiFonts::SetMainFontPath("");
  unsetenv(UiFonts::kFontVariable);
  EXPECT_EQ(UiFonts::MainFontPath(), found);
}

TEST(SpriteAtlasTest, PicturesLoadOnceAndABadOneIsNamedAndDrawsNothing) {
  const auto folder = std::filesystem::temp_directory_path() / "tilerush_sprite_test";
  std::filesystem::create_directories(folder);
  // Overwriting lets the test run again when an earlier run stopped before it removed the folder.
  std::filesystem::copy_file(std::filesystem::path(TILERUSH_SOURCE_DATA_DIR) / "sprites" / "icon_enough.png",
                             folder / "good.png", std::filesystem::copy_options::overwrite_existing);
  std::ofstream(folder / "damaged.png") << "\x89PNG but not really";
  SpriteAtlas atlas(folder, 256);
  LogCapture log;
  const AtlasSprite* good = atlas.Find("good");
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->width, 96);
  EXPECT_TRUE(atlas.Dirty());
  EXPECT_EQ(atlas.Find("good"), good);
  EXPECT_EQ(atlas.Find("damaged"), nullptr);
  EXPECT_EQ(atlas.Find("missing"), nullptr);
  // Asking again for a missing picture gives null again but adds no log line, which is why two
  // errors are expected from three failed lookups.
  EXPECT_EQ(atlas.Find("missing"), nullptr);
  ASSERT_EQ(log.Count(LogLevel::Error), 2u) << "each bad picture is reported once";
  // The log entries follow the order of the lookups: damaged first, then missing.
  EXPECT_NE(log.Entries()[0].message.find((folder / "damaged.png").string()), std::string::npos);
  EXPECT_NE(log.Entries()[1].message.find((folder / "missing.png").string()), std::string::npos);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
