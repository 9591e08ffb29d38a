#include "platform/core/float_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace engine {
namespace {

// The browser build reads numbers with strtof (its libc++ has no floating-point
// from_chars): both readers must take and refuse the same texts.
TEST(FloatTextTest, TheBrowsersReaderTakesAndRefusesWhatFromCharsDoes) {
  struct Case {
    const char* text;
    std::optional<float> expected;
  };
  const Case cases[] = {
      {"1.5", 1.5f},          {"-2", -2.0f},           {".5", 0.5f},
      {"5.", 5.0f},           {"1e3", 1000.0f},        {"0", 0.0f},
      {"-0.25", -0.25f},      {"", std::nullopt},      {"+1", std::nullopt},
      {" 1", std::nullopt},   {"1 ", std::nullopt},    {"0x10", std::nullopt},
      {"-", std::nullopt},    {"--1", std::nullopt},   {"-+1", std::nullopt},
      {"abc", std::nullopt},  {"1.2.3", std::nullopt}, {"12px", std::nullopt},
      {"1e99", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(ParseFloat(c.text), c.expected);
    EXPECT_EQ(ParseFloatByStrtof(c.text), c.expected);
  }
  EXPECT_TRUE(std::isinf(*ParseFloatByStrtof("inf")));
  EXPECT_TRUE(std::isnan(*ParseFloatByStrtof("nan")));
}

}  // namespace
}  // namespace engine
