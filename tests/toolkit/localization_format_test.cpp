#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/localization/composite_format.h"

namespace toolkit {
namespace {

NumberCulture French() {
  NumberCulture c;
  c.groupSeparator = "\u202F";
  c.decimalSeparator = ",";
  c.percentSuffix = "\u202F%";
  return c;
}

NumberCulture Spanish() {
  NumberCulture c;
  c.groupSeparator = ".";
  c.decimalSeparator = ",";
  c.minimumGroupingDigits = 2;
  return c;
}

NumberCulture Turkish() {
  NumberCulture c;
  c.groupSeparator = ".";
  c.decimalSeparator = ",";
  c.percentPrefix = "%";
  c.percentSuffix = "";
  return c;
}

TEST(CompositeFormat, FillsPlaceholdersWithNumbersAndTexts) {
  const NumberCulture en = NumberCulture::Invariant();
  const NumberCulture fr = French(), es = Spanish(), tr = Turkish();
  const struct {
    const char* format;
    std::vector<FormatArg> args;
    const NumberCulture& culture;
    const char* expected;
  } cases[] = {
      {"{0} pts", {5}, en, "5 pts"},
      {"{1} / {0}", {3, "ten"}, en, "ten / 3"},
      {"{0}{0}", {7}, en, "77"},
      {"{{{0}}}", {1}, en, "{1}"},
      {"no placeholder", {}, en, "no placeholder"},
      // alignment counts characters, not bytes
      {"[{0,5}]", {42}, en, "[   42]"},
      {"[{0,-5}]", {42}, en, "[42   ]"},
      {"[{0,2}]", {12345}, en, "[12345]"},
      {"[{0,4}]", {"é"}, en, "[   é]"},
      {"[{0 , -3 :D2}]", {7}, en, "[07 ]"},
      // whole numbers
      {"{0:N0}", {1234567}, en, "1,234,567"},
      {"{0:N0}", {1234567}, fr, "1\u202F234\u202F567"},
      {"{0:N0}", {-1234}, en, "-1,234"},
      {"{0:N0}", {1234}, es, "1234"},
      {"{0:N0}", {12345}, es, "12.345"},
      {"{0:N0}", {999}, en, "999"},
      {"{0:N}", {1234}, en, "1,234.00"},
      {"{0:D}", {-42}, en, "-42"},
      {"{0:D5}", {-42}, en, "-00042"},
      {"{0:X}", {255}, en, "FF"},
      {"{0:x4}", {255}, en, "00ff"},
      {"{0}", {INT64_MIN}, en, "-9223372036854775808"},
      {"{0:N0}", {INT64_MIN}, en, "-9,223,372,036,854,775,808"},
      // fractions: half away from zero on the exact value
      {"{0:F2}", {3.14159}, en, "3.14"},
      {"{0:F2}", {3.14159}, fr, "3,14"},
      {"{0:F0}", {2.5}, en, "3"},
      {"{0:F0}", {-2.5}, en, "-3"},
      {"{0:F2}", {1.005}, en, "1.00"},  // 1.005 is stored just below it
      {"{0:F1}", {0.25}, en, "0.3"},
      {"{0:F2}", {-0.001}, en, "0.00"},  // no "-0.00"
      {"{0:F2}", {9.999}, en, "10.00"},
      {"{0:F3}", {7}, en, "7.000"},
      {"{0:N2}", {1234567.891}, fr, "1\u202F234\u202F567,89"},
      {"{0:N1}", {-1234.56}, es, "-1234,6"},
      {"{0:P0}", {0.25}, en, "25%"},
      {"{0:P1}", {0.1234}, fr, "12,3\u202F%"},
      {"{0:P0}", {-0.5}, tr, "-%50"},
      {"{0:E2}", {1234.5}, en, "1.23E+003"},
      {"{0:e1}", {0.00012}, fr, "1,2e-004"},
      {"{0}", {0.1}, en, "0.1"},
      {"{0}", {2.5}, fr, "2,5"},
      {"{0:G}", {1e20}, en, "1E+20"},
      // pictures
      {"{0:00}", {5}, en, "05"},
      {"{0:00}:{1:00}", {1, 7}, en, "01:07"},
      {"{0:#,##0}", {1234567}, fr, "1\u202F234\u202F567"},
      {"{0:0.0 km}", {12.34}, fr, "12,3 km"},
      {"{0:#.##}", {0.5}, en, ".5"},
      {"{0:0.##}", {2.0}, en, "2"},
      {"{0:0%}", {0.256}, en, "26%"},
      {"{0:+0;-0;zero}", {-3}, en, "-3"},
      {"{0:+0;-0;zero}", {0}, en, "zero"},
      {"{0:'#'0}", {4}, en, "#4"},
      // texts ignore a number format
      {"{0:N2}", {"abc"}, en, "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(CompositeFormat(c.format, c.args, c.culture), c.expected);
  }
}

TEST(CompositeFormat, RefusesFormatsThatDoNotFitTheirArguments) {
  const struct {
    const char* format;
    std::vector<FormatArg> args;
  } cases[] = {
      {"{1} pts", {5}},     // past the last argument
      {"{0} pts", {}},      // no argument at all
      {"{0", {5}},          // not closed
      {"{0:N0", {5}},       // not closed after a format
      {"{", {5}},           // alone at the end
      {"5 }", {5}},         // a stray closing brace
      {"{a}", {5}},         // not an index
      {"{-1}", {5}},        // not an index
      {"{0,}", {5}},        // alignment without a number
      {"{0,x}", {5}},       // alignment that is not a number
      {"{0:D2}", {2.5}},    // D on a fraction
      {"{0:X}", {2.5}},     // X on a fraction
      {"{0:Q2}", {2}},      // an unknown letter
      {"{0:{1}}", {2, 3}},  // a brace inside the format
      {"{0:'abc}", {2}},    // an unclosed quote in a picture
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_THROW(CompositeFormat(c.format, c.args), FormatError);
  }
}

TEST(CompositeFormat, PlaceholdersAreListedWithoutArguments) {
  EXPECT_EQ(FormatPlaceholders("{1} of {0:N0}, {1,4}"), (std::set<int>{0, 1}));
  EXPECT_EQ(FormatPlaceholders("{{not one}}"), std::set<int>{});
  EXPECT_THROW(FormatPlaceholders("{0"), FormatError);
}

}  // namespace
}  // namespace toolkit
