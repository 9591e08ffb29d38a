// PNG decoding for the interface's pictures: any bytes are a picture that fits the
// sprite atlas or a refusal; a header declaring a huge picture is refused before any
// pixel is decoded.

#include <cstdlib>

#include "fuzz_support.h"
#include "platform/render/ui/png_image.h"
#include "platform/render/ui/sprite_atlas.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tilerush::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int kSide = engine::SpriteAtlas::kDefaultSize - engine::SpriteAtlas::kGap;
  engine::PngImage png;
  const std::string fault = engine::DecodePng(tilerush::fuzz::Text(data, size), kSide, png);
  if (!fault.empty()) return 0;
  if (png.width < 1 || png.height < 1 || png.width > kSide || png.height > kSide ||
      png.rgba.size() != static_cast<size_t>(png.width) * png.height * 4)
    std::abort();
  return 0;
}
