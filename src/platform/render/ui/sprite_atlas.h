#pragma once
// SpriteAtlas: the user interface's pictures, packed into one RGBA texture.
//
//   Find(name)          the picture data/sprites/<name>.png, loaded on first use;
//                       nullptr when it is missing or damaged (reported once, naming
//                       the file)
//   Pixels(), Size()    the atlas image (row 0 at the top), square
//   Dirty() / ClearDirty()   whether pictures were added since the last upload
//
// Names are looked up without allocating once a picture is known.

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct AtlasSprite {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  int width = 0, height = 0;
};

class SpriteAtlas {
 public:
  explicit SpriteAtlas(std::filesystem::path folder, int size = 1024);

  const AtlasSprite* Find(const std::string& name);
  const uint8_t* Pixels() const { return pixels_.data(); }
  int Size() const { return size_; }
  bool Dirty() const { return dirty_; }
  void ClearDirty() { dirty_ = false; }

 private:
  struct Entry {
    bool loaded = false;
    AtlasSprite sprite;
  };
  Entry Load(const std::string& name);

  std::filesystem::path folder_;
  int size_;
  std::vector<uint8_t> pixels_;
  std::unordered_map<std::string, Entry> entries_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
