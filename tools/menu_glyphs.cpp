// menu_glyphs: writes the main menu's glyph cache (scenes/menu_glyphs.h), which the
// game reads at start-up instead of rasterising those glyphs.
//
//   menu_glyphs [OUT]   default: data/fonts/menu_glyphs.cache of the source tree
//
// Run it after a change of the main font, of FreeType, of the menu's texts or of the
// glyphs' size or spread; the tests say when the shipped cache no longer matches.

#include "scenes/menu_glyphs.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "content/game_data.h"
#include "platform/render/ui/ui_render_pass.h"
#include "platform/storage/storage.h"

int main(int argc, char** argv) {
  const std::filesystem::path content = tilerush::content::DefaultDataDir();
  const std::filesystem::path out =
      argc > 1 ? std::filesystem::path(argv[1]) : content / engine::UiRenderPass::kMenuGlyphsFile;
  // The app's screens save as they start: into a folder of their own, thrown away.
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "tilerush_menu_glyphs";
  std::filesystem::remove_all(scratch);
  engine::Storage::SetDataFolder(scratch);
  std::string error;
  const auto cache = tilerush::MenuGlyphCache(content, error);
  std::filesystem::remove_all(scratch);
  if (!cache) {
    std::fprintf(stderr, "menu_glyphs: %s\n", error.c_str());
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(out.parent_path(), ec);
  if (const std::string failed = cache->Write(out); !failed.empty()) {
    std::fprintf(stderr, "menu_glyphs: %s\n", failed.c_str());
    return 1;
  }
  std::printf("menu_glyphs: %zu glyphs in %s\n", cache->Size(), out.string().c_str());
  return 0;
}
