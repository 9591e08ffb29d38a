// The publisher bridge with the fake ad service as its ad endpoint: interstitials and
// rewarded videos are the placeholder views, and the events file records each
// request and its result.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "bridge_test_support.h"
#include "content/fake_ads_builder.h"
#include "content/game_data.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "toolkit/abtests/ab_features.h"

namespace tilerush {
namespace {

using toolkit::ABFeatures;

// Drives MetaTessel with the built fake ad views wired in as its ads endpoint. A request opens a
// view, a tap or Skip closes it, and closing runs the caller's callback and leaves an AdResult
// after the AdRequested in the events file. Both ad features are switched on in the constructor,
// and tests switch them off to show that the feature gate is asked before the endpoint. Events
// reads the file back in call order, so the tests can address entries by index.
class FakeAdsBridgeTest : public testing::BridgeTest {
 protected:
  FakeAdsBridgeTest() {
    content::Report report;
    fake = content::BuildFakeAds(scene, content::DefaultDataDir(), report);
    EXPECT_TRUE(report.Ok());
    fake.rewarded->canSkip = true;  // to see an unwatched video too
    engine::GameObject& go = scene.CreateGameObject("MetaTessel");
    // Kept inactive until the provider and the endpoint are set, since activation starts the
    // component.
    go.SetActive(false);
    meta = &go.AddComponent<Varn::MetaTessel>();
    meta->cohortProvider = provider;
    meta->adsEndpoint = fake.ads;
    go.SetActive(true);
    SetFeature(ABFeatures::Ads_Rewarded, true);
    SetFeature(ABFeatures::Ads_Interstitials, true);
  }
  static void Tap(const toolkit::UIFakeVideoAd& view, const char* control) {
    // The control must name a child of the view that carries a Button, because neither lookup is
    // checked.
    view.GetTransform().Find(control)->GetGameObject().GetComponent<engine::Button>()->Click();
  }
  std::vector<nlohmann::json> Events() {
    std::istringstream lines(ReadFile("sdk_events.jsonl"));
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(lines, line);)
      if (auto e = nlohmann::json::parse(line); e["sdk"] == "ads") events.push_back(e);
    return events;
  }

  content::FakeAds fake;
  Varn::MetaTessel* meta = nullptr;
};

TEST_F(FakeAdsBridgeTest, RewardedVideosArePlayedByTheFakeViewAndPayOnlyWhenWatched) {
  EXPECT_TRUE(meta->IsRewardedVideoAvailable());
  std::vector<bool> seen;
  meta->ShowRewardedVideo([&](bool s) { seen.push_back(s); }, "Revive");
  EXPECT_TRUE(fake.rewarded->IsOpen());
  EXPECT_TRUE(seen.empty()) << "the answer comes when the view closes";
  // With game time stopped, the view can only finish if it counts unscaled time: 10 frames of 0.5
  // s make up its 5 s.
  scene.Time().SetTimeScale(0.0f);
  for (int i = 0; i < 10; ++i) scene.RunFrame(0.5);  // the rewarded view lasts 5 s
  Tap(*fake.rewarded, "Finish");
  Tap(*fake.rewarded, "Finish");  // a second tap on a closed view
  meta->ShowRewardedVideo([&](bool s) { seen.push_back(s); }, "multiplyCoins");
  fake.rewarded->Skip();  // this view has no Skip control: straight at the operation
  // Two entries for three closing attempts: the second Finish tap must not pay again.
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));

  const auto events = Events();
  // Each request is followed by its result, so entries 0 and 1 belong to "Revive" and 2 and 3 to
  // "multiplyCoins".
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0]["call"], "AdRequested");
  EXPECT_EQ(events[0]["kind"], "rewarded");
  EXPECT_EQ(events[0]["placement"], "Revive");
  EXPECT_EQ(events[1]["call"], "AdResult");
  EXPECT_EQ(events[1]["result"], "Finished");
  EXPECT_EQ(events[3]["placement"], "multiplyCoins");
  EXPECT_EQ(events[3]["result"], "Skipped");

  SetFeature(ABFeatures::Ads_Rewarded, false);
  EXPECT_FALSE(meta->IsRewardedVideoAvailable()) << "the A/B switch still decides first";
}

TEST_F(FakeAdsBridgeTest, InterstitialsCompleteOnceWhenTheirViewClosesAndNotWhenSwitchedOff) {
  int completed = 0;
  meta->ShowInterstitial([&] { ++completed; });
  EXPECT_TRUE(fake.interstitial->IsOpen());
  EXPECT_EQ(completed, 0);
  Tap(*fake.interstitial, "Skip");
  Tap(*fake.interstitial, "Skip");
  EXPECT_EQ(completed, 1);

  SetFeature(ABFeatures::Ads_Interstitials, false);
  meta->ShowInterstitial([&] { ++completed; });
  EXPECT_EQ(completed, 2) << "switched off: completed at once, no view";
  EXPECT_FALSE(fake.interstitial->IsOpen());
  const auto events = Events();
  // Still two after the second call: a switched-off interstitial completes without reaching the
  // endpoint, so nothing is recorded.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["kind"], "interstitial");
  EXPECT_EQ(events[1]["result"], "Skipped");
}

// The game stands still from each request to its answer, also with two ads open at
// once; the time scale it had (here a slowed game) comes back once the last one closes,
// and an answer given at once (no ad served) leaves it alone.
TEST_F(FakeAdsBridgeTest, AnAdHoldsTheGameUntilItsAnswerAndTheLastAnswerGivesTheTimeBack) {
  scene.Time().SetTimeScale(0.5f);
  float heardAt = -1.0f;
  meta->ShowInterstitial([&] { heardAt = scene.Time().TimeScale(); });
  EXPECT_EQ(scene.Time().TimeScale(), 0.0f);
  EXPECT_TRUE(meta->AdPlaying());
  meta->ShowRewardedVideo([](bool) {}, "Revive");
  ASSERT_TRUE(fake.rewarded->IsOpen());
  Tap(*fake.interstitial, "Skip");
  EXPECT_EQ(heardAt, 0.0f) << "the video still plays";
  EXPECT_EQ(scene.Time().TimeScale(), 0.0f);
  fake.rewarded->Skip();
  EXPECT_EQ(scene.Time().TimeScale(), 0.5f);
  EXPECT_FALSE(meta->AdPlaying());

  SetFeature(ABFeatures::Ads_Interstitials, false);
  meta->ShowInterstitial([&] { heardAt = scene.Time().TimeScale(); });
  EXPECT_EQ(heardAt, 0.5f);
}

}  // namespace
}  // namespace tilerush
