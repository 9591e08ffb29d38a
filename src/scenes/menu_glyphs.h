#pragma once
// The glyph cache of the main menu (see platform/render/ui/glyph_cache.h): the main
// font's glyphs that the menu's first frame draws, in every language of the content,
// with the digits. tools/menu_glyphs.cpp writes it to data/fonts/menu_glyphs.cache at
// build time; the tests check the shipped file against it.
//
//   MenuGlyphCache(contentDir, error)   the cache, made now (a few hundred ms)

#include <filesystem>
#include <optional>
#include <string>

#include "platform/render/ui/glyph_cache.h"

namespace tilerush {

/// Builds the app's screens once per language of `contentDir`, lays out the first frame
/// of the main menu at 540 x 960 and renders the main font's glyphs it used. Nullopt,
/// with `error`, when the fonts cannot be loaded.
std::optional<engine::GlyphCache> MenuGlyphCache(const std::filesystem::path& contentDir, std::string& error);

}  // namespace tilerush
