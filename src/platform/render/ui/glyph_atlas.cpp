#include "platform/render/ui/glyph_atlas.h"

#include <algorithm>
#include <cstring>

#include "platform/log/log.h"
#include "platform/render/ui/font_face.h"
#include "platform/render/ui/font_set.h"

namespace engine {
namespace {

constexpr int kGap = 1;  // keeps neighbours out of each other's filtered samples

uint64_t Key(int face, uint32_t glyph) {
  return (static_cast<uint64_t>(face) << 32) | glyph;
}

}  // namespace

GlyphAtlas::GlyphAtlas(const FontSet& fonts, int size)
    : fonts_(fonts), size_(size), pixels_(static_cast<size_t>(size) * static_cast<size_t>(size), 0) {
  glyphs_.reserve(512);
}

const AtlasGlyph& GlyphAtlas::Find(int face, uint32_t glyph) {
  const uint64_t key = Key(face, glyph);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  return glyphs_.emplace(key, Render(face, glyph)).first->second;
}

bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
  if (width + kGap > size_ || height + kGap > size_) return false;
  if (shelfX_ + width + kGap > size_) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + height + kGap > size_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += width + kGap;
  shelfHeight_ = std::max(shelfHeight_, height + kGap);
  return true;
}

AtlasGlyph GlyphAtlas::Render(int face, uint32_t glyph) {
  AtlasGlyph out;
  if (face < 0 || face >= fonts_.FaceCount()) return out;
  FT_Face ft = fonts_.Face(face).face;
  if (FT_Load_Glyph(ft, glyph, FT_LOAD_NO_HINTING) != 0) return out;
  if (ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE || ft->glyph->outline.n_points == 0) return out;
  // The outline is rasterised with anti-aliasing first and its distance field made
  // from those pixels (FreeType's "bsdf"): several times cheaper than the field made
  // from the outline's curves ("sdf"), which was about a quarter of the start-up.
  if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0) return out;
  if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_SDF) != 0) return out;
  const FT_Bitmap& bitmap = ft->glyph->bitmap;
  const int w = static_cast<int>(bitmap.width);
  const int h = static_cast<int>(bitmap.rows);
  if (w == 0 || h == 0) return out;
  int x = 0, y = 0;
  if (!Place(w, h, x, y)) {
    if (!fullReported_) Log::Warning("The glyph atlas is full: further characters are not drawn");
    fullReported_ = true;
    return out;
  }
  for (int row = 0; row < h; ++row)
    std::memcpy(&pixels_[static_cast<size_t>(y + row) * size_ + x], bitmap.buffer + row * bitmap.pitch,
                static_cast<size_t>(w));
  dirtyMin_ = dirtyMax_ < dirtyMin_ ? y : std::min(dirtyMin_, y);
  dirtyMax_ = std::max(dirtyMax_, y + h - 1);
  const float s = static_cast<float>(size_);
  out.u0 = x / s;
  out.v0 = y / s;
  out.u1 = (x + w) / s;
  out.v1 = (y + h) / s;
  out.left = static_cast<float>(ft->glyph->bitmap_left);
  out.top = static_cast<float>(ft->glyph->bitmap_top);
  out.width = static_cast<float>(w);
  out.height = static_cast<float>(h);
  return out;
}

bool GlyphAtlas::DirtyRows(int& first, int& count) const {
  if (dirtyMax_ < dirtyMin_) return false;
  first = dirtyMin_;
  count = dirtyMax_ - dirtyMin_ + 1;
  return true;
}

void GlyphAtlas::ClearDirty() {
  dirtyMin_ = 0;
  dirtyMax_ = -1;
}

}  // namespace engine
