#pragma once
// GlyphCache: distance fields of glyphs made ahead of time, so that the first screen
// draws its text without rasterising it (FreeType's distance fields were most of the
// interface's share of the start-up). data/fonts/menu_glyphs.cache holds those of the
// main menu's strings in every language, made at build time by tools/menu_glyphs.cpp;
// the atlas takes a glyph from it when the cache was made from the same font file by
// the same FreeType at the same size and spread (its stamp), and renders it otherwise.
//
//   GlyphField, RenderGlyphField(face, glyph, out)   one glyph's field, rendered
//   GlyphCache::StampOf(face)     what a face's fields depend on (font bytes, FreeType...)
//   Add(glyph, field), Find(glyph)
//   Write(path), Read(path, stamp, error)    a cache of another stamp reads as empty
//
// File: "TRGLYPHS1\n", the stamp (u32 length, text), the glyph count (u32), then per
// glyph its index (u32), left and top (i16), width and height (u16) and its pixels,
// row by row; little-endian.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct FontFace;

/// A glyph's distance field at FontSet::kBaseSize (see glyph_atlas.h).
struct GlyphField {
  int left = 0, top = 0;        ///< image offset from the pen, pixels, y up
  int width = 0, height = 0;    ///< 0: nothing to draw (a space)
  std::vector<uint8_t> pixels;  ///< width x height, top row first
  bool operator==(const GlyphField&) const = default;
};

/// Renders glyph `glyph` of `face` as the atlas draws it. False when the face cannot
/// give it (then `out` is empty).
bool RenderGlyphField(const FontFace& face, uint32_t glyph, GlyphField& out);

class GlyphCache {
 public:
  /// What `face`'s fields depend on: FreeType's version, the font file (size and hash),
  /// the base size and the field's spread. Empty when the file cannot be read.
  static std::string StampOf(const FontFace& face);

  void Add(uint32_t glyph, GlyphField field) { glyphs_[glyph] = std::move(field); }
  const GlyphField* Find(uint32_t glyph) const {
    const auto it = glyphs_.find(glyph);
    return it != glyphs_.end() ? &it->second : nullptr;
  }
  size_t Size() const { return glyphs_.size(); }
  const std::string& Stamp() const { return stamp_; }
  void SetStamp(std::string stamp) { stamp_ = std::move(stamp); }
  const std::unordered_map<uint32_t, GlyphField>& Glyphs() const { return glyphs_; }

  /// Writes the cache (atomically); returns what failed, or "".
  std::string Write(const std::filesystem::path& file) const;
  /// The cache in `file` when it was made for `stamp`; nullopt otherwise, with `error`
  /// saying why (a missing file, another stamp, a damaged file).
  static std::optional<GlyphCache> Read(const std::filesystem::path& file, const std::string& stamp,
                                        std::string& error);

 private:
  std::string stamp_;
  std::unordered_map<uint32_t, GlyphField> glyphs_;
};

}  // namespace engine
