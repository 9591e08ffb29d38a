/*
 * Finds the glyphs by building the app scene once per locale, running one frame and drawing it
 * into a shared atlas, whose keys then tell which glyphs to render into the cache. The draw lists
 * themselves are thrown away. The language override is set before each scene is built and outlives
 * it, so it is set to Unknown after the loop.
 */
#include "scenes/menu_glyphs.h"

#include "platform/device/system_language.h"
#include "platform/render/camera.h"
#include "platform/render/ui/font_set.h"
#include "platform/render/ui/glyph_atlas.h"
#include "platform/render/ui/ui_draw_list_builder.h"
#include "platform/ui/canvas.h"
#include "scenes/app_scene.h"
#include "toolkit/localization/locales_loader.h"

namespace tilerush {

std::optional<engine::GlyphCache> MenuGlyphCache(const std::filesystem::path& contentDir,
                                                 std::string& error) {
  engine::FontSet* fonts = engine::UiFonts::GameFonts(error);
  if (fonts == nullptr) return std::nullopt;
  engine::GlyphAtlas atlas(*fonts);
  const toolkit::LocalesLoad locales =
      toolkit::LocalesLoader::LoadFolder(contentDir / toolkit::LocalesLoader::kFolder);
  constexpr int kWidth = 540, kHeight = 960;
  for (const auto& locale : locales.list->locales) {
    engine::SetDeviceLanguageOverride(locale->language);
    AppSceneOptions options;
    options.race.dataDir = contentDir;
    AppScene game(options);
    engine::Canvas::SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
    game.Scene().RunFrame(1.0 / 60.0);
    engine::UiDrawListBuilder builder(fonts, &atlas, nullptr);
    engine::UiDrawList list;
    builder.Build(game.Scene(), engine::Camera::Main(game.Scene()), {0, 0, kWidth, kHeight}, list);
  }
  engine::SetDeviceLanguageOverride(engine::SystemLanguage::Unknown);
  engine::GlyphCache cache;
  cache.SetStamp(engine::GlyphCache::StampOf(fonts->Face(0)));
  engine::GlyphField field;
  const auto add = [&](uint32_t glyph) {
    if (engine::RenderGlyphField(fonts->Face(0), glyph, field)) cache.Add(glyph, field);
  };
  // The upper half of a key is 0 for the main font, the one rendered from here: key 41 adds glyph
  // 41, while 4294967296 + 41 is left out.
  for (const uint64_t key : atlas.Keys())
    if ((key >> 32) == 0) add(static_cast<uint32_t>(key));
  // Counters show any number: every digit and the signs around them.
  for (const char32_t c : std::u32string(U"0123456789+-.,%:/x"))
    if (const uint32_t glyph = fonts->GlyphIndex(0, c); glyph != 0) add(glyph);
  return cache;
}

}  // namespace tilerush
