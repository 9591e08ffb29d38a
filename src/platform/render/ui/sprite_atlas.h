#pragma once
// SpriteAtlas: the user interface's pictures, packed into one RGBA texture.
//
//   Find(name)          the picture data/sprites/<name>.png, loaded on first use;
//                       nullptr when it is missing or damaged (reported once, naming
//                       the file)
//   Pixels(), Size()    the atlas image (row 0 at the top), square
//   Dirty() / ClearDirty()   whether pictures were added since the last upload
//   UsedRows()               the rows from the top that hold pictures
//
// Names are looked up without allocating once a picture is known.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct PngImage;

struct AtlasSprite {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  int width = 0, height = 0;
};

class SpriteAtlas {
 public:
  /// The pictures' folder inside the content folder.
  static constexpr const char* kFolder = "sprites";
  static constexpr int kDefaultSize = 1024;
  /// Empty space kept around each picture.
  static constexpr int kGap = 2;

  explicit SpriteAtlas(std::filesystem::path folder, int size = kDefaultSize);

  /// Reads the picture `name` of `folder` as Find would (a name leaving the folder,
  /// a missing file, a damaged PNG or one too large for an atlas of `size` are
  /// refused); "" and the pixels in `out`, or why it cannot be used.
  static std::string ReadPicture(const std::filesystem::path& folder, const std::string& name, int size,
                                 PngImage& out);

  const AtlasSprite* Find(const std::string& name);
  const uint8_t* Pixels() const { return pixels_.data(); }
  int Size() const { return size_; }
  bool Dirty() const { return dirty_; }
  /// The rows pictures were placed in, from the top (those below are still empty).
  int UsedRows() const { return std::min(size_, shelfY_ + shelfHeight_); }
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
