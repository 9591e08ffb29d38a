/*
 * Packs named PNG pictures into one RGBA image on demand. Find calls Load once for each new name;
 * Load has ReadPicture resolve and decode the file, then places the pixels on the current shelf or
 * a new one and sets the dirty flag.
 */
#include "platform/render/ui/sprite_atlas.h"

#include <algorithm>
#include <cstring>

#include "platform/log/log.h"
#include "platform/render/ui/png_image.h"
#include "platform/storage/storage.h"

namespace engine {
SpriteAtlas::SpriteAtlas(std::filesystem::path folder, int size)
    : folder_(std::move(folder)), size_(size), pixels_(static_cast<size_t>(size) * size * 4, 0) {}

// Failures are kept as entries with `loaded` false, so a bad name costs one file read and one log
// line. Returned pointers survive later insertions, since the map does not move its elements.
const AtlasSprite* SpriteAtlas::Find(const std::string& name) {
  auto it = entries_.find(name);
  if (it == entries_.end()) it = entries_.emplace(name, Load(name)).first;
  return it->second.loaded ? &it->second.sprite : nullptr;
}

// Uses no atlas state, so a picture can be checked without an atlas. With size 1024 the largest
// side accepted is 1022, which together with the gap exactly fills an empty atlas.
std::string SpriteAtlas::ReadPicture(const std::filesystem::path& folder, const std::string& name, int size,
                                     PngImage& out) {
  // A sprite's name comes from a layout: it stays inside the sprites' folder.
  const auto inside = Storage::PathInside(folder, name + ".png");
  if (!inside) return "the name is refused: " + inside.Error();
  const auto bytes = Storage::ReadText(inside.Value());
  if (bytes.Status() == StorageStatus::Missing) return "no picture " + inside.Value().string();
  if (!bytes) return bytes.Error();
  // The picture must fit the atlas: its header is checked before any pixel is decoded.
  if (std::string fault = DecodePng(bytes.Value(), size - kGap, out); !fault.empty())
    return inside.Value().string() + " cannot be used: " + fault;
  return {};
}

SpriteAtlas::Entry SpriteAtlas::Load(const std::string& name) {
  Entry entry;
  PngImage png;
  if (const std::string fault = ReadPicture(folder_, name, size_, png); !fault.empty()) {
    Log::Error("Sprite picture \"" + name + "\": " + fault);
    return entry;
  }
  const std::filesystem::path file = folder_ / (name + ".png");
  const int w = png.width, h = png.height;
  // With size 1024 and shelfX_ at 1000, a picture 30 wide needs 1032 columns and starts a new
  // shelf.
  if (shelfX_ + w + kGap > size_) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + kGap > size_) {
    Log::Error("Sprite picture " + file.string() + " does not fit in the sprite atlas");
    return entry;
  }
  for (int row = 0; row < h; ++row)
    std::memcpy(&pixels_[(static_cast<size_t>(shelfY_ + row) * size_ + shelfX_) * 4],
                png.rgba.data() + static_cast<size_t>(row) * w * 4, static_cast<size_t>(w) * 4);
  // A picture 32 wide at column 0 gets u from 0.5 / 1024 to 31.5 / 1024, the centres of its first
  // and last texels.
  const float s = static_cast<float>(size_);
  // Half a texel in from the edges keeps filtering from reaching the neighbours.
  entry.sprite = {
      (shelfX_ + 0.5f) / s, (shelfY_ + 0.5f) / s, (shelfX_ + w - 0.5f) / s, (shelfY_ + h - 0.5f) / s, w, h};
  entry.loaded = true;
  // The shelf advances only after a successful copy, so a picture that was refused takes up no
  // columns.
  shelfX_ += w + kGap;
  shelfHeight_ = std::max(shelfHeight_, h + kGap);
  dirty_ = true;
  return entry;
}

}  // namespace engine
