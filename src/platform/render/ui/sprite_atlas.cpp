/*
 * Decodes pictures on first request and packs them on shelves into one RGBA image. Find keeps an
 * entry for each name it was asked for, and Load fills it by reading the file, finding room,
 * copying the pixels and marking the atlas dirty.
 */
#include "platform/render/ui/sprite_atlas.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>

#include "platform/log/log.h"

namespace engine {
namespace {

constexpr int kGap = 2;

}  // namespace

SpriteAtlas::SpriteAtlas(std::filesystem::path folder, int size)
    : folder_(std::move(folder)), size_(size), pixels_(static_cast<size_t>(size) * size * 4, 0) {}

// A failed load is stored as an entry too, so the file is not read or reported again.
const AtlasSprite* SpriteAtlas::Find(const std::string& name) {
  auto it = entries_.find(name);
  if (it == entries_.end()) it = entries_.emplace(name, Load(name)).first;
  return it->second.loaded ? &it->second.sprite : nullptr;
}

SpriteAtlas::Entry SpriteAtlas::Load(const std::string& name) {
  Entry entry;
  const std::filesystem::path file = folder_ / (name + ".png");
  std::error_code ec;
  if (name.find("..") != std::string::npos || !std::filesystem::is_regular_file(file, ec)) {
    Log::Error("Sprite picture not found: " + file.string());
    return entry;
  }
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds, so each row is w * 4 bytes in the copy
  // below.
  stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (data == nullptr) {
    Log::Error("Sprite picture " + file.string() + " is damaged or not a PNG: " + stbi_failure_reason());
    return entry;
  }
  if (shelfX_ + w + kGap > size_) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (w + kGap > size_ || shelfY_ + h + kGap > size_) {
    Log::Error("Sprite picture " + file.string() + " does not fit in the sprite atlas");
    stbi_image_free(data);
    return entry;
  }
  for (int row = 0; row < h; ++row)
    std::memcpy(&pixels_[(static_cast<size_t>(shelfY_ + row) * size_ + shelfX_) * 4],
                data + static_cast<size_t>(row) * w * 4, static_cast<size_t>(w) * 4);
  stbi_image_free(data);
  // In a 1024 atlas, a picture 64 wide at x 0 gets u from 0.5/1024 to 63.5/1024, while its stored
  // width stays 64.
  const float s = static_cast<float>(size_);
  // Half a texel in from the edges keeps filtering from reaching the neighbours.
  entry.sprite = {
      (shelfX_ + 0.5f) / s, (shelfY_ + 0.5f) / s, (shelfX_ + w - 0.5f) / s, (shelfY_ + h - 0.5f) / s, w, h};
  entry.loaded = true;
  shelfX_ += w + kGap;
  shelfHeight_ = std::max(shelfHeight_, h + kGap);
  dirty_ = true;
  return entry;
}

}  // namespace engine
