/*
 * Computes SHA-256 digests and converts them to and from hexadecimal text. Without the library
 * Sha256 yields nullopt, while parsing, printing and comparing work the same.
 */
#include "platform/security/digest.h"

// The build defines TILERUSH_HAS_NETTLE where it links the library (every desktop build).
#ifdef TILERUSH_HAS_NETTLE
#include <nettle/sha2.h>
#endif

namespace engine {

std::optional<Sha256Digest> Sha256(std::string_view text) {
#ifdef TILERUSH_HAS_NETTLE
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, text.size(), reinterpret_cast<const uint8_t*>(text.data()));
  Sha256Digest digest{};
  sha256_digest(&context, digest.size(), digest.data());
  return digest;
#else
  (void)text;
  return std::nullopt;
#endif
}

std::optional<Sha256Digest> ParseSha256Hex(std::string_view hex) {
  // Two digits for each of the 32 bytes; this also keeps the index 2 * i + 1 within the text.
  if (hex.size() != 64) return std::nullopt;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  Sha256Digest digest{};
  for (size_t i = 0; i < digest.size(); ++i) {
    const int high = nibble(hex[2 * i]), low = nibble(hex[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // The first digit is the high half: "a7" gives 10 << 4 | 7, which is 167.
    digest[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return digest;
}

std::string ToHex(const Sha256Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(64);
  for (const uint8_t byte : digest) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0f];
  }
  return hex;
}

bool SameDigest(const Sha256Digest& a, const Sha256Digest& b) {
  uint8_t difference = 0;
  // Differing bits accumulate with no early exit, so a mismatch in the first byte takes as long as
  // one in the last.
  for (size_t i = 0; i < a.size(); ++i) difference |= static_cast<uint8_t>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace engine
