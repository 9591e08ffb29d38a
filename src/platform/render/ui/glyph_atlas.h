#pragma once
// GlyphAtlas: signed-distance images of glyphs packed into one 8-bit texture.
//
//   Find(face, glyph)    the glyph's place in the atlas, rendered on first use
//   Pixels(), Size()     the atlas image (row 0 at the top), square
//   DirtyRows(first, count) / ClearDirty()   rows changed since the last upload
//   UseCache(cache, face)  glyphs of that face come from the cache where it has them
//                          (the same pixels, made ahead: see glyph_cache.h)
//
// Each glyph is rendered once at FontSet::kBaseSize as a distance field (128 on the
// outline, higher inside, 16 steps per pixel), so one image serves every text size,
// and outlines and bold are thresholds in the shader. Packing is by shelves; when the
// atlas is full a warning is logged once and further glyphs draw nothing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class FontSet;
class GlyphCache;

struct AtlasGlyph {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< texture coordinates (v down)
  float left = 0, top = 0;               ///< image offset from the pen, base pixels, y up
  float width = 0, height = 0;           ///< image size, base pixels (0: nothing to draw)
};

class GlyphAtlas {
 public:
  /// Distance-field values per base pixel, and the value on the outline.
  static constexpr float kStepsPerPixel = 16.0f;
  static constexpr float kEdgeValue = 128.0f;

  explicit GlyphAtlas(const FontSet& fonts, int size = 2048);

  const AtlasGlyph& Find(int face, uint32_t glyph);
  const uint8_t* Pixels() const { return pixels_.data(); }
  int Size() const { return size_; }
  bool DirtyRows(int& first, int& count) const;
  void ClearDirty();
  /// How many glyphs are held.
  size_t GlyphCount() const { return glyphs_.size(); }
  /// Glyphs of `face` are taken from `cache` where it holds them (null: none).
  void UseCache(std::shared_ptr<const GlyphCache> cache, int face = 0);
  /// Every glyph held, as (face << 32 | glyph index), in order.
  std::vector<uint64_t> Keys() const;

 private:
  AtlasGlyph Render(int face, uint32_t glyph);
  bool Place(int width, int height, int& x, int& y);

  const FontSet& fonts_;
  int size_;
  std::vector<uint8_t> pixels_;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  int dirtyMin_ = 0, dirtyMax_ = -1;
  bool fullReported_ = false;
  std::shared_ptr<const GlyphCache> cache_;
  int cacheFace_ = 0;
};

}  // namespace engine
