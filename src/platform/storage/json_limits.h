#pragma once
// Limits every JSON file the game reads is held to, whoever reads it.
//
//   kMaxJsonDepth    the deepest nesting of arrays and objects a file may have; the
//                    game's own files stay below 12. Writing JSON back recurses once
//                    per level, so a file nested 100,000 deep that was accepted would
//                    overflow the stack on the next write.
//   NulByteFault     a NUL byte anywhere: JSON text never holds one raw, and the
//                    parser would take it for the end of the text, ignoring what follows
//                    (a torn or padded file would then read as whole).

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kMaxJsonDepth = 64;

/// "a NUL byte at offset N ends the JSON text early", or "" when `text` holds none.
inline std::string NulByteFault(std::string_view text) {
  const size_t at = text.find('\0');
  if (at == std::string_view::npos) return {};
  return "a NUL byte at offset " + std::to_string(at) + " ends the JSON text early";
}

/// The reason given for a document nested deeper than kMaxJsonDepth.
inline std::string TooDeepFault() {
  return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
}

}  // namespace engine
