#pragma once
// Internal to render/ui: one loaded font file, with its FreeType face and HarfBuzz font.

#include <ft2build.h>

#include <string>
#include FT_FREETYPE_H
#include <hb.h>

namespace engine {

struct FontFace {
  std::string path;
  FT_Face face = nullptr;
  hb_font_t* shaper = nullptr;
  float tabularAdvance = 0;  ///< the widest digit's advance at the base size, pixels

  ~FontFace();
};

}  // namespace engine
