// The seeded generator and the global source: determinism, bounds, saved
// states that continue exactly, and refusal of bytes that are not a state.

#include "platform/random/random.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>

namespace engine {
namespace {

using ::testing::HasSubstr;

/// A mix of every kind of draw, so a difference anywhere in the state shows.
std::vector<double> Draws(Random& r, int count) {
  // Each round adds four values in a fixed order, so 500 rounds give 2000. int32_t and float both
  // convert to double without loss, which makes comparing two of these vectors an exact
  // comparison. The generator comes in by reference and stays advanced after the call.
  std::vector<double> out;
  for (int i = 0; i < count; ++i) {
    out.push_back(r.Next());
    out.push_back(r.Next(-5, 1000));
    out.push_back(r.NextDouble());
    out.push_back(r.NextFloat());
  }
  return out;
}

TEST(RandomTest, SameSeedSameSequenceAndSeedsDiffer) {
  Random a(42), b(42), c(43);
  const auto drawsA = Draws(a, 500);
  EXPECT_EQ(drawsA, Draws(b, 500));
  EXPECT_NE(drawsA, Draws(c, 500));

  std::set<int32_t> firsts;  // nearby seeds must not start alike
  // Takes only the first draw of each seed. More than 995 distinct values out of 1000 leaves room
  // for at most four chance repeats.
  for (uint32_t seed = 0; seed < 1000; ++seed) firsts.insert(Random(seed).Next());
  EXPECT_GT(firsts.size(), 995u);
  EXPECT_NE(Random(), Random());  // clock seeds differ even in the same instant
}

TEST(RandomTest, DrawsStayWithinTheirBounds) {
  Random r(7);
  struct Case {
    // min is inclusive and max exclusive, so {INT_MAX - 1, INT_MAX} allows a single value.
    int32_t min, max;
  } cases[] = {{0, 1}, {0, 2}, {-3, 3}, {-10, -5}, {INT_MIN, INT_MAX}, {INT_MAX - 1, INT_MAX}, {0, INT_MAX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << ")");
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
      const int32_t v = r.Next(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      seen.insert(v);
    }
    // Widened before subtracting: INT_MAX - INT_MIN is 4294967295, which overflows 32 bits.
    const int64_t width = int64_t{c.max} - c.min;
    // Only the narrow cases can be covered in full. For [-3, 3) that means six values in 2000
    // draws, so a value that never turns up points to a wrong bound, not to bad luck.
    if (width <= 6) {
      EXPECT_EQ(static_cast<int64_t>(seen.size()), width);  // every value reached
    }
  }
  for (int i = 0; i < 100000; ++i) {
    const int32_t n = r.Next();
    ASSERT_GE(n, 0);
    ASSERT_LT(n, INT_MAX);
    const double d = r.NextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    // Checked apart from the double, because narrowing a double just below 1 to float can round it
    // up to 1.0f.
    const float f = r.NextFloat();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
    const int32_t m = r.Next(10);
    ASSERT_GE(m, 0);
    ASSERT_LT(m, 10);
  }
}

TEST(RandomTest, DegenerateRangesReturnMinAndStillDrawOnce) {
  // The twin starts from the same seed and serves as a ruler for how far r has moved.
  Random r(99), twin(99);
  EXPECT_EQ(r.Next(5, 5), 5);
  // A max below min is treated like an empty range: min comes back and nothing is thrown.
  EXPECT_EQ(r.Next(7, 3), 7);
  EXPECT_EQ(r.Next(0), 0);
  EXPECT_EQ(r.Next(-4), 0);
  // The four range calls above must together have advanced r by four raw draws. Returning early
  // without drawing would shift every later value of a seeded sequence.
  for (int i = 0; i < 4; ++i) twin.NextUInt32();
  EXPECT_EQ(r, twin);
}

TEST(RandomTest, SmallRangesAreUniform) {
  Random r(2024);
  std::map<int32_t, int> counts;
  for (int i = 0; i < 60000; ++i) ++counts[r.Next(0, 6)];
  // A value that never came up has no entry in the map, so the loop below could not notice it.
  ASSERT_EQ(counts.size(), 6u);
  for (const auto& [value, count] : counts) {
    EXPECT_NEAR(count, 10000, 400) << value;  // about 4 standard deviations
  }
}

TEST(RandomTest, RestoredStateContinuesExactlyWhereSavedOneStood) {
  Random original(1234);
  (void)Draws(original, 17);
  // Taken after 17 rounds, or 68 draws, so the state is no longer the one the seed produced.
  const std::vector<uint8_t> saved = original.SaveState();
  Random restored = Random::RestoreState(saved);
  // Must come before the next draws, which move original on.
  EXPECT_EQ(restored, original);
  const auto expected = Draws(original, 200);
  EXPECT_EQ(Draws(restored, 200), expected);
  // The saved bytes stay valid after both moved on.
  Random again = Random::RestoreState(saved);
  EXPECT_EQ(Draws(again, 200), expected);
}

TEST(RandomTest, RestoreRefusesBytesItDidNotWrite) {
  const std::vector<uint8_t> good = Random(5).SaveState();
  // Copies the good bytes and changes one, so each case departs from a valid state in one place.
  auto with = [&](size_t index, uint8_t value) {
    auto bytes = good;
    bytes[index] = value;
    return bytes;
  };
  // The message is a part of the expected text, which shows that the intended check refused the
  // bytes and not some other one.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"empty", {}, "bytes, got 0"},
      {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 1), "got 24"},
      {"too long",
       [&] {
         auto b = good;
         b.push_back(0);
         return b;
       }(),
       "got 26"},
      {"wrong header", with(0, 'X'), "wrong header"},
      {"future version", with(4, 9), "version 9"},
      {"flipped state bit", with(7, good[7] ^ 1), "checksum"},
      {"zeros", std::vector<uint8_t>(good.size(), 0), "wrong header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A plain try block gives access to the message. An exception of another type is not caught
    // here, and GoogleTest then fails the test.
    try {
      (void)Random::RestoreState(c.bytes);
      ADD_FAILURE() << "restored from bad bytes";
    } catch (const std::invalid_argument& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

TEST(GlobalRandomTest, SeedRepeatsAndRangesIncludeTheirEnds) {
  GlobalRandom::Seed(11);
  const float first = GlobalRandom::Value();
  const int firstInt = GlobalRandom::Range(0, 1000);
  // Reseeding must rewind the source fully, so the same two calls in the same order have to repeat
  // their results.
  GlobalRandom::Seed(11);
  EXPECT_EQ(GlobalRandom::Value(), first);
  EXPECT_EQ(GlobalRandom::Range(0, 1000), firstInt);

  EXPECT_EQ(GlobalRandom::Range(3, 3), 3);
  // Integer ranges give back min when reversed, while the reversed float range further down yields
  // values between the two ends.
  EXPECT_EQ(GlobalRandom::Range(8, 2), 8);
  EXPECT_EQ(GlobalRandom::Range(1.5f, 1.5f), 1.5f);
  // Each starts at the opposite end, so the first draw replaces both.
  float lowest = 1.0f, highest = 0.0f;
  for (int i = 0; i < 20000; ++i) {
    const float v = GlobalRandom::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    const float ranged = GlobalRandom::Range(-2.0f, 0.1f);
    ASSERT_GE(ranged, -2.0f);
    ASSERT_LE(ranged, 0.1f);
    const float reversed = GlobalRandom::Range(5.0f, 1.0f);
    ASSERT_GE(reversed, 1.0f);
    ASSERT_LE(reversed, 5.0f);
    const int n = GlobalRandom::Range(-2, 2);
    ASSERT_GE(n, -2);
    ASSERT_LT(n, 2);
  }
  // About 20 of 20000 uniform draws should fall below 0.001, and as many above 0.999.
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
}

}  // namespace
}  // namespace engine
