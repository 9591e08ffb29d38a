/*
 * Turns PNG bytes into tightly packed RGBA through stb_image, checking signature, length and
 * declared size in turn before the full decode.
 */
#include "platform/render/ui/png_image.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace engine {

std::string DecodePng(std::string_view bytes, int maxSide, PngImage& out) {
  // Cleared first, so a caller that reuses `out` finds no old picture after a failure.
  out = PngImage{};
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
    return "not a PNG";
  // stb_image takes the length as an int, so the cast below needs this bound.
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return "too large";
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (stbi_info_from_memory(data, length, &w, &h, &channels) == 0)
    return std::string("damaged: ") + stbi_failure_reason();
  if (w < 1 || h < 1 || w > maxSide || h > maxSide)
    return "its header declares " + std::to_string(w) + " x " + std::to_string(h) +
           " pixels, more than the " + std::to_string(maxSide) + " x " + std::to_string(maxSide) + " allowed";
  // The final 4 forces RGBA output whatever the file holds; `channels` still receives the file's
  // own count.
  stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
  if (pixels == nullptr) return std::string("damaged: ") + stbi_failure_reason();
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return {};
}

}  // namespace engine
