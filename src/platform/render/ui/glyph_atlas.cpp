/*
 * Maps a face and glyph pair to a rectangle in a shared 8-bit image, filling it on first request.
 * A miss in Find goes to Render, which takes the field from the attached cache or rasterises it,
 * asks Place for room, copies the rows in and widens the dirty range. The uploader reads that
 * range and then clears it.
 */
#include "platform/render/ui/glyph_atlas.h"

#include <algorithm>
#include <cstring>

#include "platform/log/log.h"
#include "platform/render/ui/font_face.h"
#include "platform/render/ui/font_set.h"
#include "platform/render/ui/glyph_cache.h"

namespace engine {
namespace {

constexpr int kGap = 1;  // keeps neighbours out of each other's filtered samples

// The face fills the high 32 bits and the glyph the low ones, so face 1, glyph 5 gives 0x100000005
// and pairs cannot collide.
uint64_t Key(int face, uint32_t glyph) {
  return (static_cast<uint64_t>(face) << 32) | glyph;
}

}  // namespace

GlyphAtlas::GlyphAtlas(const FontSet& fonts, int size)
    : fonts_(fonts), size_(size), pixels_(static_cast<size_t>(size) * static_cast<size_t>(size), 0) {
  glyphs_.reserve(512);
}

// An empty result is stored too, so a blank or unplaceable glyph is not tried again. References
// stay valid as the map grows, because rehashing does not move its elements.
const AtlasGlyph& GlyphAtlas::Find(int face, uint32_t glyph) {
  const uint64_t key = Key(face, glyph);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  return glyphs_.emplace(key, Render(face, glyph)).first->second;
}

// At size 2048, a glyph 50 wide with shelfX_ at 2000 needs 2051 columns, so it opens a new shelf
// below the tallest glyph of the current one.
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
  GlyphField rendered;
  const GlyphField* field = face == cacheFace_ && cache_ != nullptr ? cache_->Find(glyph) : nullptr;
  if (field == nullptr) {
    if (!RenderGlyphField(fonts_.Face(face), glyph, rendered)) return out;
    field = &rendered;
  }
  const int w = field->width;
  const int h = field->height;
  int x = 0, y = 0;
  if (!Place(w, h, x, y)) {
    if (!fullReported_) Log::Warning("The glyph atlas is full: further characters are not drawn");
    fullReported_ = true;
    return out;
  }
  for (int row = 0; row < h; ++row)
    std::memcpy(&pixels_[static_cast<size_t>(y + row) * size_ + x],
                field->pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(w),
                static_cast<size_t>(w));
  // An empty range has its maximum below its minimum; the first glyph then sets the minimum
  // outright, since std::min would keep the cleared value 0 and mark rows from the top.
  dirtyMin_ = dirtyMax_ < dirtyMin_ ? y : std::min(dirtyMin_, y);
  dirtyMax_ = std::max(dirtyMax_, y + h - 1);
  const float s = static_cast<float>(size_);
  out.u0 = x / s;
  out.v0 = y / s;
  out.u1 = (x + w) / s;
  out.v1 = (y + h) / s;
  out.left = static_cast<float>(field->left);
  out.top = static_cast<float>(field->top);
  out.width = static_cast<float>(w);
  out.height = static_cast<float>(h);
  return out;
}

// Glyphs already in the map keep their image; the cache serves only those rendered afterwards.
void GlyphAtlas::UseCache(std::shared_ptr<const GlyphCache> cache, int face) {
  cache_ = std::move(cache);
  cacheFace_ = face;
}

std::vector<uint64_t> GlyphAtlas::Keys() const {
  std::vector<uint64_t> keys;
  keys.reserve(glyphs_.size());
  for (const auto& [key, glyph] : glyphs_) keys.push_back(key);
  // The map's order is unspecified; sorting puts keys by face, then by glyph.
  std::sort(keys.begin(), keys.end());
  return keys;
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
