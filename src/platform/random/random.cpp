#include "platform/random/random.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <stdexcept>
#include <string>

#include "platform/core/scene_state.h"

namespace engine {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// PCG's reference stream; any odd constant selects a distinct sequence.
constexpr uint64_t kIncrement = 1442695040888963407ULL;

// Saved state layout: "TRNG", version, state (8 bytes LE), increment (8 bytes
// LE), FNV-1a of everything before it (4 bytes LE).
constexpr std::array<uint8_t, 4> kMagic = {'T', 'R', 'N', 'G'};
constexpr uint8_t kVersion = 1;
constexpr size_t kPayloadSize = kMagic.size() + 1 + 8 + 8;
// 4 + 1 + 16 = 21 payload bytes, and 25 with the checksum.
constexpr size_t kSavedSize = kPayloadSize + 4;

/// Spreads a seed over 64 bits, so seeds 1, 2, 3 start far apart.
uint64_t SplitMix64(uint64_t z) {
  z += 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

uint32_t Fnv1a(std::span<const uint8_t> bytes) {
  uint32_t hash = 2166136261u;
  for (uint8_t b : bytes) hash = (hash ^ b) * 16777619u;
  return hash;
}

void PutLittleEndian(std::vector<uint8_t>& out, uint64_t value, int byteCount) {
  for (int i = 0; i < byteCount; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Takes at most eight bytes, since a shift by 64 or more is undefined; the cast widens each byte
// before it is shifted.
uint64_t GetLittleEndian(std::span<const uint8_t> bytes) {
  uint64_t value = 0;
  for (size_t i = 0; i < bytes.size(); ++i) value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
  return value;
}

}  // namespace

Random::Random() : Random(ClockSeed()) {}

Random::Random(uint32_t seed) : state_(0), increment_(kIncrement) {
  // The reference seeding: step once, add the seed's bits, step again.
  NextUInt32();
  state_ += SplitMix64(seed);
  NextUInt32();
}

uint32_t Random::NextUInt32() {
  const uint64_t old = state_;
  state_ = old * kMultiplier + increment_;
  // The output comes from the state before the step, whose top five bits choose a rotation from 0
  // to 31.
  const auto xorShifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  const auto rotation = static_cast<uint32_t>(old >> 59);
  // Masking with 31 turns the left shift for rotation 0 from 32, which is undefined, into 0.
  return (xorShifted >> rotation) | (xorShifted << ((32 - rotation) & 31));
}

int32_t Random::Next() {
  // 31 bits give [0, 2^31 - 1]; the top value is redrawn so the result stays
  // strictly below 2^31 - 1 without bias.
  for (;;) {
    const uint32_t r = NextUInt32() >> 1;
    if (r != 0x7fffffffu) return static_cast<int32_t>(r);
  }
}

int32_t Random::Next(int32_t maxExclusive) {
  return Next(0, maxExclusive);
}

int32_t Random::Next(int32_t min, int32_t maxExclusive) {
  if (maxExclusive <= min) {
    NextUInt32();  // one draw all the same: see the header
    return min;
  }
  // The widening keeps the subtraction from overflowing: from -2147483648 to 2147483647 the range
  // is 4294967295, which still fits 32 unsigned bits.
  const auto range = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int32_t>(static_cast<int64_t>(min) + Bounded(range));
}

uint32_t Random::Bounded(uint32_t range) {
  // Lemire's multiply-and-reject: unbiased, and usually without a division.
  uint64_t product = static_cast<uint64_t>(NextUInt32()) * range;
  auto low = static_cast<uint32_t>(product);
  if (low < range) {
    // This is 2^32 mod range: 4 for a range of 6, so low halves below 4 are redrawn and each
    // result keeps an equal share of the draws. It is always below range, so a low half of range
    // or more needs no division to be accepted.
    const uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      product = static_cast<uint64_t>(NextUInt32()) * range;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<uint32_t>(product >> 32);
}

double Random::NextDouble() {
  const uint64_t high = NextUInt32() >> 5;  // 27 bits
  const uint64_t low = NextUInt32() >> 6;   // 26 bits
  // The largest value is (2^53 - 1) / 2^53, exact in a double, so 1 is never reached.
  return static_cast<double>((high << 26) | low) * 0x1.0p-53;
}

float Random::NextFloat() {
  // A float holds 24 bits exactly; converting all 32 could round up to 1.
  return static_cast<float>(NextUInt32() >> 8) * 0x1.0p-24f;
}

std::vector<uint8_t> Random::SaveState() const {
  std::vector<uint8_t> out(kMagic.begin(), kMagic.end());
  out.reserve(kSavedSize);
  out.push_back(kVersion);
  PutLittleEndian(out, state_, 8);
  PutLittleEndian(out, increment_, 8);
  // The hash is computed before the call appends to out, so it covers the 21 payload bytes and not
  // itself.
  PutLittleEndian(out, Fnv1a(out), 4);
  return out;
}

Random Random::RestoreState(std::span<const uint8_t> bytes) {
  const std::string what = "cannot restore a random generator: ";
  // Checked first, because the fixed offsets below rely on all 25 bytes being there.
  if (bytes.size() != kSavedSize) {
    throw std::invalid_argument(what + "a saved state is " + std::to_string(kSavedSize) + " bytes, got " +
                                std::to_string(bytes.size()));
  }
  if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
    throw std::invalid_argument(what + "the bytes are not a saved random state (wrong header)");
  }
  if (bytes[kMagic.size()] != kVersion) {
    throw std::invalid_argument(what + "saved state version " + std::to_string(bytes[kMagic.size()]) +
                                " is not supported (this build reads version " + std::to_string(kVersion) +
                                ")");
  }
  if (Fnv1a(bytes.first(kPayloadSize)) != GetLittleEndian(bytes.subspan(kPayloadSize, 4))) {
    throw std::invalid_argument(what + "the saved state is damaged (checksum mismatch)");
  }
  const uint64_t state = GetLittleEndian(bytes.subspan(kMagic.size() + 1, 8));
  const uint64_t increment = GetLittleEndian(bytes.subspan(kMagic.size() + 9, 8));
  // A matching checksum does not prove the increment odd, and an even one would cut the
  // generator's period short.
  if ((increment & 1) == 0) throw std::invalid_argument(what + "the saved state is damaged (even stream)");
  return Random(state, increment);
}

uint32_t Random::ClockSeed() {
  static std::atomic<uint64_t> counter{0};
  const auto now = std::chrono::system_clock::now().time_since_epoch().count();
  const uint64_t mixed = SplitMix64(static_cast<uint64_t>(now) ^ SplitMix64(++counter));
  return static_cast<uint32_t>(mixed ^ (mixed >> 32));
}

// ---- GlobalRandom ----------------------------------------------------------

namespace {
// The current scene's source (clock-seeded when the scene is made).
Random& Shared() {
  return SceneState::Current().Random();
}
}  // namespace

float GlobalRandom::Value() {
  // 24 bits over 2^24 - 1 steps reach 1 exactly, like the range's top end.
  return static_cast<float>(Shared().NextUInt32() >> 8) / 16777215.0f;
}

float GlobalRandom::Range(float min, float max) {
  // Working in double keeps max - min finite even for bounds near the two ends of the float range.
  const double t = Value();
  const double value = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
  // Rounding to float must not step past either bound.
  const float lo = min < max ? min : max;
  const float hi = min < max ? max : min;
  const auto result = static_cast<float>(value);
  if (result < lo) return lo;
  if (result > hi) return hi;
  return result;
}

int GlobalRandom::Range(int min, int maxExclusive) {
  return Shared().Next(min, maxExclusive);
}

void GlobalRandom::Seed(uint32_t seed) {
  Shared() = Random(seed);
}

}  // namespace engine
