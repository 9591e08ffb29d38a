#pragma once
// ParseFloat: a decimal number that fills the whole text, read as std::from_chars
// reads it (no locale, no leading spaces or '+', no hexadecimal), or nothing.
//
// The browser build's libc++ (Emscripten 3.1.6, LLVM 14) has no floating-point
// std::from_chars yet; there ParseFloatByStrtof reads the same texts with the C
// library, once the ones from_chars refuses are turned away (the game never changes
// the C locale). Both are compiled everywhere, so the tests hold them to each other.

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

inline std::optional<float> ParseFloatByStrtof(std::string_view text) {
  if (text.empty() || text.front() == '+' || text.find_first_of("xX \t\n\v\f\r") != std::string_view::npos)
    return std::nullopt;
  if (text.front() == '-' && (text.size() == 1 || text[1] == '+' || text[1] == '-')) return std::nullopt;
  const std::string copy(text);  // strtof wants the end of the text marked
  char* end = nullptr;
  errno = 0;
  const float f = std::strtof(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE)
    return std::nullopt;  // as from_chars' out of range
  return f;
}

inline std::optional<float> ParseFloat(std::string_view text) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
  return ParseFloatByStrtof(text);
#else
  float f = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), f);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return f;
#endif
}

}  // namespace engine
