#pragma once
// SHA-256 digests, for secrets that must be checked without being kept: the
// testers' debug password is compared by its digest.
//
//   Sha256(text)              the digest of `text`, or nullopt where the build has no
//                             hash library (then nothing can be checked: callers refuse)
//   ParseSha256Hex(text)      64 hexadecimal digits (either case) as a digest
//   SameDigest(a, b)          compares in constant time, so the time taken tells
//                             nothing about how much of a guess was right
//
// The hashing is GNU Nettle's, never the game's own.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Sha256Digest = std::array<uint8_t, 32>;

std::optional<Sha256Digest> Sha256(std::string_view text);
std::optional<Sha256Digest> ParseSha256Hex(std::string_view hex);
std::string ToHex(const Sha256Digest& digest);
bool SameDigest(const Sha256Digest& a, const Sha256Digest& b);

}  // namespace engine
