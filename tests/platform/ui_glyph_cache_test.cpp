// Glyphs made ahead of time (glyph_cache.h): the atlas draws the same pixels from the
// cache as from the font, and a cache that does not fit the font is not used.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/render/ui/font_set.h"
#include "platform/render/ui/glyph_atlas.h"
#include "platform/render/ui/glyph_cache.h"
#include "storage_test_folder.h"

namespace engine {
namespace {

// Glyph fields rendered from the game's font are written to a cache file in a folder of the test's
// own, read back, and either drawn from or damaged to see the read refused. The stamp taken from
// the font face ties a cache to its font: it is written into the file, and Read is given the stamp
// it should find. SetUp has to get the fonts and the stamp before RoundTrip can be used.
class GlyphCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    fonts_ = UiFonts::GameFonts(error);
    ASSERT_NE(fonts_, nullptr) << error;
    stamp_ = GlyphCache::StampOf(fonts_->Face(0));
    ASSERT_FALSE(stamp_.empty());
  }
  uint32_t Glyph(char32_t c) const { return fonts_->GlyphIndex(0, c); }
  /// A cache of the glyphs of `text`, written to a file and read back.
  GlyphCache RoundTrip(std::u32string_view text) {
    GlyphCache made;
    made.SetStamp(stamp_);
    for (const char32_t c : text) {
      GlyphField field;
      // A glyph with nothing to draw, such as the space, is left out of the cache.
      if (RenderGlyphField(fonts_->Face(0), Glyph(c), field)) made.Add(Glyph(c), field);
    }
    EXPECT_EQ(made.Write(File()), "");
    std::string error;
    auto read = GlyphCache::Read(File(), stamp_, error);
    EXPECT_TRUE(read) << error;
    // A failed read has already failed the test; the empty cache only lets the caller carry on.
    return read ? *read : GlyphCache{};
  }
  std::filesystem::path File() const { return folder_.Path() / "glyphs.cache"; }

  FontSet* fonts_ = nullptr;
  std::string stamp_;
  testing::TempFolder folder_;
};

TEST_F(GlyphCacheTest, TheAtlasDrawsTheSamePixelsFromTheCacheAsFromTheFont) {
  const GlyphCache cache = RoundTrip(U"LEVEL 1gÀ");
  EXPECT_EQ(cache.Size(), 6u) << "one a letter; the space has nothing to draw";
  GlyphAtlas fromFont(*fonts_, 256), fromCache(*fonts_, 256);
  // Set before the first Find, so that no glyph has been rendered from the font yet.
  fromCache.UseCache(std::make_shared<const GlyphCache>(cache));
  // Glyphs outside the cache ("b", "Я") are rendered as before, in the same order.
  for (const char32_t c : std::u32string(U"gLb1 EVЯÀ")) {
    const AtlasGlyph& a = fromFont.Find(0, Glyph(c));
    const AtlasGlyph& b = fromCache.Find(0, Glyph(c));
    EXPECT_EQ(a.u0, b.u0);
    EXPECT_EQ(a.v1, b.v1);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
  }
  // An assertion, because the comparison below reads as many bytes from both atlases; at one byte
  // a pixel that is the side squared.
  ASSERT_EQ(fromFont.Size(), fromCache.Size());
  const size_t bytes = static_cast<size_t>(fromFont.Size()) * static_cast<size_t>(fromFont.Size());
  EXPECT_TRUE(std::equal(fromFont.Pixels(), fromFont.Pixels() + bytes, fromCache.Pixels()));
  int first = 0, count = 0, first2 = 0, count2 = 0;
  ASSERT_TRUE(fromFont.DirtyRows(first, count));
  ASSERT_TRUE(fromCache.DirtyRows(first2, count2));
  EXPECT_EQ(first, first2);
  EXPECT_EQ(count, count2);
}

TEST_F(GlyphCacheTest, ACacheOfAnotherFontOrADamagedOneIsNotUsed) {
  // Only the file it leaves behind matters here.
  RoundTrip(U"AB");
  std::string bytes;
  {
    std::ifstream in(File(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  struct Case {
    const char* what;
    std::string content;
    std::string stamp;
    const char* says;
  };
  // Only the first case asks for a different stamp; the others pass the right one, so the refusal
  // comes from the bytes. Ten bytes off the end fall within the second of the two glyphs, hence
  // "after 1 glyphs".
  const Case cases[] = {
      {"another stamp", bytes, stamp_ + " (another font)", "made for another font"},
      {"not a cache", "PNG" + bytes, stamp_, "not a glyph cache"},
      {"cut in a glyph", bytes.substr(0, bytes.size() - 10), stamp_, "cut short after 1 glyphs"},
      {"cut in the stamp", bytes.substr(0, 14), stamp_, "cut short in its stamp"},
      {"bytes after the end", bytes + "xx", stamp_, "2 bytes after its last glyph"},
  };
  for (const Case& c : cases) {
    {
      // The inner block closes the file, and so flushes it, before Read opens it; trunc drops what
      // a longer case left.
      std::ofstream out(File(), std::ios::binary | std::ios::trunc);
      out << c.content;
    }
    std::string error;
    EXPECT_FALSE(GlyphCache::Read(File(), c.stamp, error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
  std::string error;
  EXPECT_FALSE(GlyphCache::Read(folder_.Path() / "none.cache", stamp_, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine
