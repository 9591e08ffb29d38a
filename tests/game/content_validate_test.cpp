#include <gtest/gtest.h>

#include <sstream>

#include "content/game_data.h"
#include "content/validator.h"

using namespace tilerush;

TEST(ContentValidateTest, StarterDataIsValid) {
  content::Report report;
  const int result = content::ValidateData(content::DefaultDataDir(), report);
  std::ostringstream text;
  report.Print(text);
  EXPECT_EQ(result, 0) << text.str();
  std::cout << text.str();
}
