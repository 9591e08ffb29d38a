// Checked JSON reading: syntax errors, members given twice and type faults all
// say where they are.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/storage/json_limits.h"
#include "toolkit/data/json_read.h"

namespace {

using toolkit::JsonError;
using toolkit::ParseJsonStrict;

// Turns the outcome of a parse into text, so that a case can compare the full message, or
// "accepted" when nothing was thrown.
std::string FaultOf(std::string_view text) {
  try {
    ParseJsonStrict(text);
  } catch (const JsonError& e) {
    return e.what();
  }
  return "accepted";
}

TEST(JsonReadTest, MembersGivenTwiceAreRefusedWithTheirPointer) {
  EXPECT_EQ(FaultOf(R"({"a":1,"a":2})"), R"(/a: member "a" is given twice)");
  EXPECT_EQ(FaultOf(R"({"x":[{"k":1},{"k":1,"k":2}]})"), R"(/x/1/k: member "k" is given twice)");
  // Array positions count from 0, so the object after the empty array is 1. A slash inside a
  // member name is written ~1 in a JSON pointer, which keeps a/b apart from two separate steps.
  EXPECT_EQ(FaultOf(R"({"x":{"y":[[],{"a/b":0,"a/b":0}]}})"), R"(/x/y/1/a~1b: member "a/b" is given twice)");
  // The same name in different objects is fine.
  EXPECT_EQ(FaultOf(R"({"a":{"a":1},"b":[{"a":1},{"a":2}]})"), "accepted");
}

TEST(JsonReadTest, SyntaxFaultsAreJsonErrors) {
  for (const char* text : {"", "{", R"({"a":tru})", "\xff", "1e400", R"({"a":1} x)"}) {
    SCOPED_TRACE(text);
    const std::string fault = FaultOf(text);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the message free.
    EXPECT_EQ(fault.rfind("not valid JSON: ", 0), 0u) << fault;
  }
}

std::string Nested(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// Save, content and A/B files all come through here: a file nested past the limit
// (which the writer would overflow the stack on) or padded after a NUL is damaged.
TEST(JsonReadTest, TooDeepOrNulPaddedTextIsRefused) {
  // The limit is inclusive: 64 nested arrays pass and 65 are refused.
  EXPECT_NO_THROW(ParseJsonStrict(Nested(engine::kMaxJsonDepth)));
  const struct {
    std::string text;
    const char* fault;
  } cases[] = {
      {Nested(engine::kMaxJsonDepth + 1), "nested deeper than 64 levels"},
      {Nested(100000), "nested deeper than 64 levels"},
      {R"({"a":[{"b":)" + Nested(70) + "}]}", "nested deeper than 64 levels"},
      {std::string(R"({"level":3})") + '\0' + "garbage", "not valid JSON: a NUL byte at offset 11"},
      {std::string(R"({"level":3})") + '\0', "not valid JSON: a NUL byte at offset 11"},
  };
  // The text {"level":3} fills bytes 0 to 10, which puts the NUL at offset 11. It is refused even
  // as the last byte, with nothing behind it.
  for (const auto& c : cases) {
    // Cut to 40 characters because one case is 200,000 brackets long and would flood the failure
    // output.
    SCOPED_TRACE(c.text.substr(0, 40));
    EXPECT_THAT(FaultOf(c.text), testing::HasSubstr(c.fault));
  }
  EXPECT_THAT(FaultOf(R"({"a":[{"b":)" + Nested(70) + "}]}"), testing::StartsWith("/a/0/b/0/0/"))
      << "the pointer says where the nesting goes too deep";
}

TEST(JsonReadTest, ReadMemberKeepsTheDefaultWhenAbsentAndNamesTheMemberOnFault) {
  const auto j = ParseJsonStrict(R"({"flag":true,"bad":"yes"})");
  bool flag = false;
  bool missing = true;
  EXPECT_TRUE(toolkit::ReadMember(j, "flag", flag));
  EXPECT_TRUE(flag);
  // The return value says whether the member was there. The variable starts as true, so a reader
  // that reset absent members to false would be caught.
  EXPECT_FALSE(toolkit::ReadMember(j, "absent", missing));
  EXPECT_TRUE(missing);
  bool bad = false;
  try {
    toolkit::ReadMember(j, "bad", bad);
    ADD_FAILURE();
  } catch (const JsonError& e) {
    EXPECT_STREQ(e.what(), "/bad: expected a boolean, found string");
  }
}

TEST(JsonReadTest, FloatsMustBeFiniteAndFitAFloat) {
  float f = 0;
  toolkit::ReadJson(ParseJsonStrict("2"), f);
  EXPECT_EQ(f, 2.0f);
  // 1e300 is a valid double and parses, but it exceeds the largest float, about 3.4e38, so the
  // fault is raised on conversion.
  EXPECT_THROW(toolkit::ReadJson(ParseJsonStrict("1e300"), f), JsonError);
  EXPECT_THROW(toolkit::ReadJson(ParseJsonStrict("null"), f), JsonError);
}

}  // namespace
