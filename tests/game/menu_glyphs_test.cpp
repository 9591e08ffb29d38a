// The main menu's glyphs shipped with the content (data/fonts/menu_glyphs.cache, see
// scenes/menu_glyphs.h) are those the menu draws, with the pixels the font gives today.

#include "scenes/menu_glyphs.h"

#include <gtest/gtest.h>

#include <string>

#include "content/game_data.h"
#include "platform/render/ui/font_set.h"
#include "platform/render/ui/ui_render_pass.h"
#include "saved_data_test_support.h"

namespace tilerush {
namespace {

class MenuGlyphsTest : public testing::DataFolderTest {};

TEST_F(MenuGlyphsTest, TheShippedCacheHoldsTheMenusGlyphsAsTheFontDrawsThem) {
  std::string error;
  const auto made = MenuGlyphCache(content::DefaultDataDir(), error);
  ASSERT_TRUE(made) << error;
  const auto shipped = engine::GlyphCache::Read(
      content::DefaultDataDir() / engine::UiRenderPass::kMenuGlyphsFile, made->Stamp(), error);
  constexpr const char* kHow = "; write it again with build/dev/menu_glyphs";
  ASSERT_TRUE(shipped) << error << kHow;
  EXPECT_GT(made->Size(), 40u) << "the menu's letters in seven languages, and the digits";
  // A glyph the cache lacks is only drawn from the font at its first use: a changed word
  // of the menu must not fail everyone's tests, a cache left far behind must.
  size_t missing = 0;
  for (const auto& [glyph, field] : made->Glyphs()) {
    const engine::GlyphField* kept = shipped->Find(glyph);
    if (kept == nullptr) {
      ++missing;
      continue;
    }
    EXPECT_TRUE(*kept == field) << "glyph " << glyph << " differs from the font's" << kHow;
  }
  EXPECT_LE(missing * 10, made->Size())
      << missing << " of the menu's " << made->Size() << " glyphs are not in the cache" << kHow;
}

}  // namespace
}  // namespace tilerush
