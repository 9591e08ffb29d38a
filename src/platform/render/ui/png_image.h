#pragma once
// DecodePng: a PNG file's bytes to RGBA pixels, for the user interface's pictures.
//
//   DecodePng(bytes, maxSide, out)   "" and the picture in `out`, or why it cannot be used
//
// The size the header declares is checked before any pixel is decoded: a file of a
// few hundred kilobytes may declare 16000 x 16000 pixels (a gigabyte once decoded).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  ///< row 0 at the top, 4 bytes a pixel
};

/// Decodes `bytes` when they hold a PNG of at most `maxSide` pixels on each side.
std::string DecodePng(std::string_view bytes, int maxSide, PngImage& out);

}  // namespace engine
