// SHA-256 through the hash library: the published test vectors, the hexadecimal
// form testers write, and the comparison.

#include "platform/security/digest.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(DigestTest, Sha256GivesThePublishedVectors) {
  const struct {
    std::string text;
    const char* hex;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    // Ten letters are enough to name a case and keep the million-letter text out of the failure
    // output.
    SCOPED_TRACE(c.text.substr(0, 10));
    const auto digest = Sha256(c.text);
    ASSERT_TRUE(digest.has_value());
    EXPECT_EQ(ToHex(*digest), c.hex);
    const auto parsed = ParseSha256Hex(c.hex);
    // A fatal check, because dereferencing an empty optional on the next line would be undefined.
    ASSERT_TRUE(parsed.has_value());
    EXPECT_TRUE(SameDigest(*parsed, *digest));
  }
}

TEST(DigestTest, OnlySixtyFourHexDigitsAreADigest) {
  // The digest of "abc" from the test above, in upper case.
  const std::string good = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
  ASSERT_TRUE(ParseSha256Hex(good).has_value()) << "upper case too";
  EXPECT_TRUE(SameDigest(*ParseSha256Hex(good), *Sha256("abc")));
  // In turn: nothing, 63 digits, 65 digits, then 64 characters starting with a non-digit or a
  // space, and last a text of valid hex digits that is far too short.
  for (const std::string& bad : {std::string(), good.substr(1), good + "0", "g" + good.substr(1),
                                 " " + good.substr(1), std::string("abc")}) {
    EXPECT_FALSE(ParseSha256Hex(bad).has_value()) << bad;
  }
  EXPECT_FALSE(SameDigest(*Sha256("abc"), *Sha256("abd")));
}

}  // namespace
}  // namespace engine
