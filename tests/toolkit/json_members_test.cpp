// Members named once: the one list both refuses unknown members and reads the known ones.

#include "toolkit/data/json_members.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using toolkit::JsonError;

struct Entry {
  std::string id;
  int count = 7;
  bool flag = false;
};

/// An entry whose "flag" only some kinds of entries may hold.
std::string Read(std::string_view text, bool flagAllowed, Entry& entry) {
  try {
    toolkit::ReadMembers(toolkit::ParseJsonStrict(text),
                         {
                             toolkit::RequiredMember("id", entry.id),
                             toolkit::OptionalMember("count", entry.count),
                             toolkit::OptionalMember("flag", entry.flag).When(flagAllowed),
                             toolkit::IgnoredMember("comment"),
                         });
  } catch (const JsonError& e) {
    return e.what();
  }
  return "read";
}

TEST(JsonMembersTest, OneListChecksAndReads) {
  const struct {
    const char* text;
    bool flagAllowed;
    const char* expected;
  } cases[] = {
      {R"({"id":"a","count":2,"flag":true,"comment":"free text"})", true, "read"},
      {R"({"count":2})", true, R"(member "id" is missing)"},
      // A misspelling is named as such, not as the required member it hides.
      {R"({"di":"a"})", true, R"(/di: unknown member "di")"},
      {R"({"id":"a","cuont":2})", true, R"(/cuont: unknown member "cuont")"},
      {R"({"id":"a","flag":true})", false, R"(/flag: unknown member "flag")"},
      {R"({"id":"a","count":"2"})", true, "/count: expected an integer, found string"},
      {R"(["id"])", true, "expected an object, found array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Entry entry;
    EXPECT_EQ(Read(c.text, c.flagAllowed, entry), c.expected);
  }
  Entry entry;
  ASSERT_EQ(Read(R"({"id":"b"})", false, entry), "read");
  EXPECT_EQ(entry.id, "b");
  EXPECT_EQ(entry.count, 7) << "an absent member keeps its value";
}

}  // namespace
