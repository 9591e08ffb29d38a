#pragma once
// UTF-8 decoding for the text drawing code (internal to render/ui).

#include <cstddef>
#include <string_view>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

/// Decodes the code point starting at `text[pos]` and moves `pos` past it. A malformed
/// sequence yields U+FFFD and moves one byte, so a bad string still draws.
inline char32_t Next(std::string_view text, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b0 = byte(pos);
  int length = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    ++pos;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    length = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4;
    cp = b0 & 0x07;
  } else {
    ++pos;
    return kReplacement;
  }
  if (pos + length > text.size()) {
    ++pos;
    return kReplacement;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  pos += length;
  return cp;
}

/// Characters that need no glyph: controls and the common spaces.
inline bool IsBlank(char32_t cp) {
  return cp < 0x20 || cp == ' ' || cp == 0xA0 || cp == 0x2007 || cp == 0x200B || cp == 0x202F ||
         cp == 0x3000 || (cp >= 0x7F && cp < 0xA0);
}

/// Spaces a line must not break at (French puts one before "?" and "!").
inline bool IsNoBreakSpace(char32_t cp) {
  return cp == 0xA0 || cp == 0x2007 || cp == 0x202F;
}

}  // namespace engine::utf8
