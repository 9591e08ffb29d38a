// The A/B data files: the shipped ones load; bad ones are refused by file,
// JSON pointer and reason; doubtful ones warn.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/log/log.h"
#include "platform/storage_test_folder.h"
#include "toolkit/abtests/ab_features.h"
#include "toolkit/abtests/ab_tests_loader.h"

namespace toolkit {
namespace {

using ::testing::HasSubstr;

// The capture is set up before the load because the load itself does the logging, so a single
// doubtful entry in the shipped data fails the test.
TEST(ABTestsLoaderTest, TheShippedFilesLoadAndNameEveryFeatureTheGameAsksAbout) {
  engine::LogCapture log;
  const ABTestsDefs defs = ABTestsLoader::LoadFolder(ABTestsLoader::DefaultFolder());
  EXPECT_GT(defs.cohorts.cohortPercentageChance, 0.0f);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
  // The ids come from the constants the game code uses, so renaming a feature in only one of the
  // two places is caught here. A missing id would not stop the game from asking: the controller
  // answers false for an id it does not know.
  for (const std::string_view id :
       {ABFeatures::Ads_Banner, ABFeatures::Ads_Interstitials, ABFeatures::Ads_Rewarded,
        ABFeatures::Ads_Cross_Promotion, ABFeatures::Revive_Once_Game_Over,
        ABFeatures::Multiply_Currencies_Gauge_On_Victory}) {
    bool found = false;
    for (const ABFeature& f : defs.features.features) found = found || f.id == id;
    EXPECT_TRUE(found) << id;
  }
}

TEST(ABTestsLoaderTest, FeaturesTakeTheirDefaults) {
  // The text is parsed directly, with no file on disk; "f.json" only serves as the name in
  // messages. The two defaults differ: a feature without defaultOn is off, while an override
  // without onModifier switches it on, so naming a cohort is enough to enable the feature for it.
  const ABFeaturesDef def = ABTestsLoader::ParseFeatures(
      R"({"features":[{"id":"F","modifierCohort":[{"cohort":"A"}]}]})", "f.json");
  // An ASSERT rather than an EXPECT, because the lines below index into the vector and must not
  // run when it is empty.
  ASSERT_EQ(def.features.size(), 1u);
  EXPECT_FALSE(def.features[0].defaultOn);
  ASSERT_EQ(def.features[0].modifierCohort.size(), 1u);
  EXPECT_TRUE(def.features[0].modifierCohort[0].onModifier);
}

// Each case pairs a whole file text with the message it must produce, in the form file name, JSON
// pointer, reason. Array positions in the pointer count from 0, so /cohorts/1 is the second name.
TEST(ABTestsLoaderTest, BadCohortFilesNameFilePointerAndReason) {
  struct Case {
    const char* text;
    const char* message;
  };
  // A missing member has no pointer of its own, so the message points at the object that lacks it,
  // here the whole document. An unknown member is pointed at directly. The last text both lacks
  // "cohorts" and has the unknown "cohort", and the expected message names the unknown one, which
  // leads straight to the misspelling.
  const Case cases[] = {
      {"", "c.json: (document): not valid JSON"},
      {R"({"cohorts":["A"]})", R"(c.json: (document): member "cohortPercentageChance" is missing)"},
      {R"({"cohortPercentageChance":1.5,"cohorts":[]})",
       "c.json: /cohortPercentageChance: the chance must lie between 0 and 1"},
      {R"({"cohortPercentageChance":"0.2","cohorts":[]})",
       "c.json: /cohortPercentageChance: expected a number, found string"},
      {R"({"cohortPercentageChance":0.2,"cohorts":["A",3]})",
       "c.json: /cohorts/1: expected a string, found integer"},
      {R"({"cohortPercentageChance":0.2,"cohorts":["A",""]})", "c.json: /cohorts/1: a name cannot be empty"},
      {R"({"cohortPercentageChance":0.2,"cohort":["A"]})", R"(c.json: /cohort: unknown member "cohort")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ABTestsLoader::ParseCohorts(c.text, "c.json");
      // Reached only when the parser did not throw. The failure is not fatal, so the remaining
      // cases still run, and the trace above tells which text was accepted.
      ADD_FAILURE() << "accepted";
    } catch (const ABTestsDataError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

TEST(ABTestsLoaderTest, BadFeatureFilesNameFilePointerAndReason) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Pointers go down through nested arrays: /features/0/modifierCohort/0 is the first override of
  // the first feature. The defaultOn value 1 is refused because numbers are not converted to
  // booleans, and a repeated member is an error instead of the last value silently winning.
  const Case cases[] = {
      {R"({"features":{}})", "f.json: /features: expected an array, found object"},
      {R"({"features":[{"defaultOn":true}]})", R"(f.json: /features/0: member "id" is missing)"},
      {R"({"features":[{"id":"F","defaultOn":1}]})",
       "f.json: /features/0/defaultOn: expected a boolean, found integer"},
      {R"({"features":[{"id":"F","modifierCohort":[{"onModifier":false}]}]})",
       R"(f.json: /features/0/modifierCohort/0: member "cohort" is missing)"},
      {R"({"features":[{"id":"F","defaultOn":true,"defaultOn":false}]})",
       R"(f.json: /features/0/defaultOn: member "defaultOn" is given twice)"},
      {R"({"features":[{"id":"F","default":true}]})",
       R"(f.json: /features/0/default: unknown member "default")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ABTestsLoader::ParseFeatures(c.text, "f.json");
      ADD_FAILURE() << "accepted";
    } catch (const ABTestsDataError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

// A file that cannot be opened raises the same ABTestsDataError as bad content, so a caller needs
// one handler for both, and the message carries the full path.
TEST(ABTestsLoaderTest, MissingFileIsNamed) {
  try {
    ABTestsLoader::LoadCohorts("/nonexistent/abtests/cohorts.json");
    ADD_FAILURE();
  } catch (const ABTestsDataError& e) {
    EXPECT_THAT(e.what(), HasSubstr("/nonexistent/abtests/cohorts.json"));
  }
}

TEST(ABTestsLoaderTest, DoubtfulContentWarnsButLoads) {
  engine::LogCapture log;
  // Two separate warnings come from this text: "A" appears again at index 2, and three names at
  // 0.5 each already add up to 1.5, before the control cohort takes its share.
  ABTestsLoader::ParseCohorts(R"({"cohortPercentageChance":0.5,"cohorts":["A","B","A"]})", "c.json");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, R"(c.json: /cohorts/2: cohort "A" is listed twice)"));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);  // and the chances exceed 1
  log.Clear();
  ABTestsLoader::ParseFeatures(R"({"features":[{"id":"F"},{"id":"F"}]})", "f.json");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           R"(f.json: /features/1/id: feature "F" is defined twice; the first one is used)"));
}

TEST(ABTestsLoaderTest, OverridesNamingAnUnknownCohortWarn) {
  engine::testing::TempFolder folder;
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before LoadFolder reads it.
  std::ofstream(folder.Path() / "cohorts.json") << R"({"cohortPercentageChance":0.5,"cohorts":["A"]})";
  // "Control" is accepted although cohorts.json does not list it, since the control cohort exists
  // implicitly. Only "Typo", at index 2, is doubtful. This check needs both files, so it happens
  // in LoadFolder.
  std::ofstream(folder.Path() / "features.json")
      << R"({"features":[{"id":"F","modifierCohort":[{"cohort":"Control"},{"cohort":"A"},{"cohort":"Typo"}]}]})";
  engine::LogCapture log;
  const ABTestsDefs defs = ABTestsLoader::LoadFolder(folder.Path());
  // The doubtful override is kept, not dropped: all three are still in the definition.
  EXPECT_EQ(defs.features.features.at(0).modifierCohort.size(), 3u);
  ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_THAT(
      log.Entries().at(0).message,
      HasSubstr(
          R"(features.json: /features/0/modifierCohort/2/cohort: cohort "Typo" is not one of the cohorts)"));
}

}  // namespace
}  // namespace toolkit
