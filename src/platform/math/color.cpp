/*
 * Parses hash-prefixed hex text pair by pair into a local array, and writes the float colour only
 * once every pair has parsed.
 */
#include "platform/math/color.h"

#include <cstdlib>
#include <cstring>

namespace engine {

bool Color::FromHex(const char* text, Color& out) {
  if (text == nullptr || text[0] != '#') return false;
  const size_t n = std::strlen(text + 1);
  if (n != 6 && n != 8) return false;
  // Alpha starts at 255, so six digits give an opaque colour.
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < n / 2; ++i) {
    char pair[3] = {text[1 + 2 * i], text[2 + 2 * i], 0};
    char* end = nullptr;
    const long c = std::strtol(pair, &end, 16);
    if (end != pair + 2) return false;
    v[i] = static_cast<unsigned>(c);
  }
  out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

}  // namespace engine
