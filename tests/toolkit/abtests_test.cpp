// Cohort draws, the stored cohort, feature overrides and the answer cache.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/scene/scene.h"
#include "toolkit/abtests/ab_features.h"
#include "toolkit/abtests/ab_features_controller.h"
#include "toolkit/abtests/toolkit_ab_cohort_provider.h"

namespace toolkit {
namespace {

using engine::LogLevel;

// The chance is the share of each single cohort, the control cohort included, not a total to be
// divided among the names.
ABCohortsDef Cohorts(float chance, std::vector<std::string> names) {
  return ABCohortsDef{chance, std::move(names)};
}

TEST(CohortDrawTest, RunningSumsPickTheCohort) {
  // The draw walks Control, A, B, adding the chance each time, and stops at the first sum not
  // below r. For r = 0.35 the sum 0.2 is too small and 0.4 is enough, giving "A". The float 0.2
  // widens to about 0.200000003, so the doubles 0.2, 0.4 and 0.6 lie just inside their bounds,
  // while 0.6000001 lies past the last sum and gives no cohort.
  const ABCohortsDef ab = Cohorts(0.2f, {"A", "B"});
  struct Case {
    double r;
    const char* cohort;
  };
  // Sums 0.2, 0.4, 0.6 of the widened float 0.2; each bound is inclusive.
  const Case cases[] = {{0.0, "Control"}, {0.15, "Control"}, {0.2, "Control"}, {0.2000001, "A"},
                        {0.35, "A"},      {0.4, "A"},        {0.6, "B"},       {0.6000001, ""},
                        {0.75, ""},       {0.999999, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(ToolkitABCohortProvider::CohortForDraw(c.r, ab), c.cohort) << "r = " << c.r;
  }
}

// With chance 0 every sum stays 0, so only a draw of exactly 0 picks anything. With chance 1 the
// first sum already covers every draw, and the listed names are never reached. With no names,
// Control still holds its own share: 0.4 falls inside 0.5, 0.6 does not.
TEST(CohortDrawTest, ChancesAtTheEnds) {
  EXPECT_EQ(ToolkitABCohortProvider::CohortForDraw(0.0, Cohorts(0.0f, {"A"})), "Control");  // inclusive bound
  EXPECT_EQ(ToolkitABCohortProvider::CohortForDraw(1e-12, Cohorts(0.0f, {"A"})), "");
  EXPECT_EQ(ToolkitABCohortProvider::CohortForDraw(0.9999, Cohorts(1.0f, {"A", "B"})), "Control");
  EXPECT_EQ(ToolkitABCohortProvider::CohortForDraw(0.6, Cohorts(0.5f, {})), "");
  EXPECT_EQ(ToolkitABCohortProvider::CohortForDraw(0.4, Cohorts(0.5f, {})), "Control");
}

TEST(CohortDrawTest, DrawsFollowTheChances) {
  engine::Random rng(7);
  const ABCohortsDef ab = Cohorts(0.25f, {"A", "B"});
  // Slots are Control, A, B and no cohort. Three shares of 0.25 leave a quarter of the draws
  // without a cohort, so all four slots should fill equally.
  int counts[4] = {};
  for (int i = 0; i < 4000; ++i) {
    const std::string c = ToolkitABCohortProvider::CohortForDraw(rng.NextDouble(), ab);
    counts[c == "Control" ? 0 : c == "A" ? 1 : c == "B" ? 2 : 3]++;
  }
  // 4000 draws at 0.25 give 1000 per slot with a standard deviation of about 27, so a margin of
  // 120 is more than four deviations wide.
  for (int n : counts) EXPECT_NEAR(n, 1000, 120);
}

TEST(CohortDrawTest, AvailableCohortsStartWithControlAndKeepDuplicates) {
  EXPECT_EQ(ToolkitABCohortProvider::GetAvailableCohorts(Cohorts(0.1f, {"A", "A"})),
            (std::vector<std::string>{"Control", "A", "A"}));
}

/// A provider on a scene object, with an in-memory store.
class CohortProviderTest : public ::testing::Test {
 protected:
  // The scene must be declared before the provider reference, whose initializer creates the
  // component in it. The scene owns the component; the fixture only refers to it.
  engine::Scene scene;
  ToolkitABCohortProvider& provider = scene.CreateGameObject("AB").AddComponent<ToolkitABCohortProvider>();

  // Called by the tests rather than run by gtest, so that a test can first fill cohortsDef or the
  // store. Calling it again plays the next start of the game: the provider forgets its memory
  // while the store keeps its content.
  void SetUpStore() {
    // A store that was never written and one holding an empty string both read as an empty string,
    // so the provider cannot tell them apart.
    provider.Setup([this] { return stored.value_or(std::string()); },
                   [this](const std::optional<std::string>& c) {
                     stored = c;
                     ++saves;
                   });
  }

  std::optional<std::string> stored;
  int saves = 0;
  engine::LogCapture log;
};

TEST_F(CohortProviderTest, FirstStartDrawsStoresAndLogsInOrder) {
  provider.cohortsDef = Cohorts(1.0f, {"A"});  // always "Control"
  SetUpStore();
  EXPECT_EQ(provider.GetPlayerCohort(), "Control");
  EXPECT_EQ(stored, "Control");
  std::vector<std::string> infos;
  for (const auto& e : log.Entries()) infos.push_back(e.message);
  // The whole list is compared, so an extra entry or another order fails too. The first message
  // ends after the colon because the store is still empty.
  EXPECT_EQ(infos, (std::vector<std::string>{"Saved cohort was : ", "Draw cohort result : Control",
                                             "New cohort Control set"}));

  EXPECT_EQ(provider.GetPlayerCohort(), "Control");  // from memory: nothing more is read or drawn
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(log.Entries().size(), 3u);
}

TEST_F(CohortProviderTest, AStoredCohortIsUsedAndSetupForgetsTheMemory) {
  stored = "B";
  // A draw with these chances could only give "Control", so the answer "B" proves that the store
  // was used and nothing was drawn.
  provider.cohortsDef = Cohorts(1.0f, {"A", "B"});
  SetUpStore();
  EXPECT_EQ(provider.GetPlayerCohort(), "B");
  EXPECT_EQ(saves, 0);
  // The store changes without the provider being told. Its memory wins until Setup runs again.
  stored = "A";
  EXPECT_EQ(provider.GetPlayerCohort(), "B");
  SetUpStore();
  EXPECT_EQ(provider.GetPlayerCohort(), "A");
}

TEST_F(CohortProviderTest, NoCohortDrawnIsKeptForTheRunAndDrawnAgainNextStart) {
  provider.cohortsDef = Cohorts(0.0f, {"A"});  // every draw past 0 gives no cohort
  SetUpStore();
  EXPECT_EQ(provider.GetPlayerCohort(), "");
  // The empty result is written to the store as well, so the optional now holds an empty string
  // instead of nothing.
  EXPECT_EQ(stored, "");
  EXPECT_EQ(provider.GetPlayerCohort(), "");
  EXPECT_EQ(saves, 1);  // the empty string is a value in memory
  SetUpStore();         // next start
  // The stored empty string reads as "nothing saved", so the new start draws and saves once more.
  // A player without a cohort is therefore not settled for good and may get one when the chances
  // change.
  provider.GetPlayerCohort();
  EXPECT_EQ(saves, 2);
}

// Setting a cohort writes the store and the memory together. Passing nullopt goes through to the
// store and empties the memory, which is why the "B" placed there afterwards is found.
TEST_F(CohortProviderTest, SetPlayerCohortStoresAnyValueUnchanged) {
  SetUpStore();
  provider.SetPlayerCohort("A");
  EXPECT_EQ(stored, "A");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "New cohort A set"));
  EXPECT_EQ(provider.GetPlayerCohort(), "A");
  provider.SetPlayerCohort(std::nullopt);  // forgotten: the next question reads the store
  EXPECT_EQ(stored, std::nullopt);
  stored = "B";
  EXPECT_EQ(provider.GetPlayerCohort(), "B");
}

TEST_F(CohortProviderTest, BeforeSetupEveryQuestionIsAnError) {
  EXPECT_EQ(provider.GetPlayerCohort(), "");
  EXPECT_TRUE(log.Contains(
      LogLevel::Error, "Please call setup of ToolkitABCohortProvider with a valid getSavedCohortDelegate"));
  // Without a save delegate the value is refused entirely. Had it stayed in memory, the last
  // question below would answer "A" instead of "B".
  provider.SetPlayerCohort("A");
  EXPECT_TRUE(log.Contains(
      LogLevel::Error, "Please call setup of ToolkitABCohortProvider with a valid set saveCohortDelegate"));
  SetUpStore();
  stored = "B";
  EXPECT_EQ(provider.GetPlayerCohort(), "B");  // nothing was kept from before
}

/// A controller reading a provider whose cohort the test sets.
class FeaturesTest : public CohortProviderTest {
 protected:
  void SetUp() override {
    SetUpStore();
    engine::GameObject& go = scene.CreateGameObject("Features");
    // The object is inactive while it is wired up, so the controller first becomes active with its
    // provider already in place.
    go.SetActive(false);
    features = &go.AddComponent<ABFeaturesController>();
    features->cohortProvider = engine::Ref<IABCohortProvider>(&provider);
    go.SetActive(true);
  }
  void PlayerIn(const std::string& cohort) { provider.SetPlayerCohort(cohort); }
  static ABFeature Feature(const std::string& id, bool on, std::vector<ABCohortDef> overrides = {}) {
    return ABFeature{id, on, std::move(overrides)};
  }

  ABFeaturesController* features = nullptr;
};

TEST_F(FeaturesTest, TheLastMatchingOverrideDecides) {
  struct Case {
    std::vector<ABCohortDef> overrides;
    const char* cohort;
    bool on;
  };
  // The default is off in every case, so a true answer can only come from an override. For cohort
  // "B" the pair true, false gives false because the later entry replaces the earlier one; for "A"
  // neither matches and the default stays.
  const Case cases[] = {
      {{{"B", true}, {"B", false}}, "B", false}, {{{"B", true}, {"B", false}}, "A", false},
      {{{"B", false}, {"B", true}}, "B", true},  {{{"B", false}, {"B", true}}, "Control", false},
      {{{"Control", true}}, "Control", true},  // the control cohort is a name like any other
      {{{"A", true}, {"B", true}}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("cohort ") + c.cohort);
    features->def.features = {Feature("F", false, c.overrides)};
    PlayerIn(c.cohort);
    // All cases reuse the id "F", so without this the second case would get the cached answer of
    // the first.
    features->ClearCache();
    EXPECT_EQ(features->IsFeatureActive("F"), c.on);
    // Asking past the cache must give the same answer as the cached path.
    EXPECT_EQ(features->IsFeatureActive("F", false), c.on);
  }
}

TEST_F(FeaturesTest, DefaultsFirstFeatureAndUnknownIds) {
  // Both entries named "F" stay in the list and the lookup stops at the first, so the second,
  // which is off, has no effect.
  features->def.features = {Feature("F", true), Feature("F", false), Feature("G", false)};
  PlayerIn("A");
  EXPECT_TRUE(features->IsFeatureActive("F"));  // the first feature with the id
  EXPECT_FALSE(features->IsFeatureActive("G"));
  EXPECT_FALSE(features->IsFeatureActive("f"));  // ids are case-sensitive
  EXPECT_FALSE(features->IsFeatureActive(ABFeatures::Ads_Banner));
}

// The cache is keyed by feature id alone and is not told when the cohort or the definitions
// change. Whoever changes either must call ClearCache, or earlier answers stay in force.
TEST_F(FeaturesTest, CachedAnswersOutliveACohortChangeUntilCleared) {
  features->def.features = {Feature("F", false, {{"A", true}})};
  PlayerIn("B");
  EXPECT_FALSE(features->IsFeatureActive("F"));
  EXPECT_FALSE(features->IsFeatureActive("Nope"));
  PlayerIn("A");
  EXPECT_FALSE(features->IsFeatureActive("F"));        // cached
  EXPECT_TRUE(features->IsFeatureActive("F", false));  // asked without the cache
  EXPECT_FALSE(features->IsFeatureActive("F"));        // and that stored nothing
  features->def.features.push_back(Feature("Nope", true));
  EXPECT_FALSE(features->IsFeatureActive("Nope"));  // unknown ids are cached too
  features->ClearCache();
  EXPECT_TRUE(features->IsFeatureActive("F"));
  EXPECT_TRUE(features->IsFeatureActive("Nope"));
}

TEST_F(FeaturesTest, TheFirstOverrideQuestionMayDrawTheCohort) {
  provider.cohortsDef = Cohorts(1.0f, {});
  SetUpStore();  // nothing stored, nothing in memory
  // Deciding this override needs the player's cohort, so the question runs through the provider:
  // memory and store are empty, the draw with chance 1 gives "Control", and that is saved. Asking
  // about a feature can thus write to the store.
  features->def.features = {Feature("F", false, {{"Control", true}})};
  EXPECT_TRUE(features->IsFeatureActive("F"));
  EXPECT_EQ(stored, "Control");
}

TEST_F(FeaturesTest, WithoutAProviderOverridesAreIgnoredWithAnError) {
  // With no provider the cohort is unknown, so the feature falls back to its default. That default
  // is true here and the override false, so using the override by mistake would show.
  features->cohortProvider.Reset();
  features->def.features = {Feature("F", true, {{"A", false}})};
  EXPECT_TRUE(features->IsFeatureActive("F"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace toolkit
