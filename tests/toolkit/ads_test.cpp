/*
 * Sends ad requests through an `AdsController` in a real scene and checks what the caller hears
 * back, what gets logged and what reaches the provider. The fixture owns the scene and the
 * controller; a test plugs in a provider, then calls the controller as a game would. Requests that
 * cannot be served must answer inside the call, while a fake view answers later, after frames are
 * run and the view is finished or skipped.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "toolkit/ads/ad_network_provider.h"
#include "toolkit/ads/ads_controller.h"
#include "toolkit/ads/fake_ads_provider.h"
#include "toolkit/ads/ui_fake_video_ad.h"

namespace toolkit {
namespace {

using engine::LogCapture;
using engine::LogLevel;

/// A provider that notes which of its operations were reached.
class SpyProvider final : public IAdsProvider {
  ENGINE_COMPONENT(SpyProvider)

 public:
  SpyProvider() = default;
  SpyProvider(const SpyProvider& other) = default;
  // Video ads report ready here, but banner readiness is not overridden: the banner test relies on
  // `BannerReady` being false with this provider plugged in.
  bool InterstitialReady() override { return true; }
  void ShowInterstitialAd(AdCallback) override { calls.push_back("ShowInterstitialAd"); }
  bool RewardedReady() override { return true; }
  void ShowRewardedAd(AdCallback) override { calls.push_back("ShowRewardedAd"); }
  void ShowBanner() override { calls.push_back("ShowBanner"); }
  void HideBanner() override { calls.push_back("HideBanner"); }
  std::vector<std::string> calls;
};

class AdsTest : public ::testing::Test {
 protected:
  // The scene owns the controller; `ads` only points at it and is valid as long as `scene` lives.
  AdsTest() { ads = &scene.CreateGameObject("Ads").AddComponent<AdsController>(); }

  /// A closed fake view with a gauge and a finish control.
  UIFakeVideoAd& AddView(const char* name, float duration, bool canSkip) {
    engine::GameObject& go = scene.CreateGameObject(name, nullptr, std::make_unique<engine::RectTransform>());
    // Switched off before the view is added, so the view starts closed and opens only when an ad
    // is shown.
    go.SetActive(false);
    auto& view = go.AddComponent<UIFakeVideoAd>();
    view.duration = duration;
    view.canSkip = canSkip;
    engine::GameObject& gauge =
        scene.CreateGameObject("Gauge", &go.GetTransform(), std::make_unique<engine::RectTransform>());
    view.gaugeImage = &gauge.AddComponent<engine::Image>();
    view.finishButton = &scene.CreateGameObject("Finish", &go.GetTransform());
    return view;
  }

  engine::Scene scene;
  AdsController* ads = nullptr;
};

struct VideoCase {
  const char* name;
  // `Destroyed` means a provider that was assigned and whose object was then destroyed, as opposed
  // to `None`, where the pointer is null.
  enum Provider { None, Network, FakeWithoutViews, Destroyed } provider;
  bool rewarded;
  std::vector<std::string> infos;  ///< information entries, in order
  bool missingError;
};

TEST_F(AdsTest, EveryUnservedVideoRequestFailsBeforeReturningWithItsLogLines) {
  const std::vector<VideoCase> cases = {
      {"no provider, interstitial", VideoCase::None, false, {"ShowVideoAd"}, true},
      {"no provider, rewarded", VideoCase::None, true, {"ShowRewardedAd"}, true},
      {"destroyed provider", VideoCase::Destroyed, true, {"ShowRewardedAd"}, true},
      {"network, interstitial",
       VideoCase::Network,
       false,
       {"ShowVideoAd", "Interstitial ad provider not ready"},
       false},
      {"network, rewarded",
       VideoCase::Network,
       true,
       {"ShowRewardedAd", "Rewarded ad provider not ready"},
       false},
      {"fake without views, rewarded",
       VideoCase::FakeWithoutViews,
       true,
       {"ShowRewardedAd", "Rewarded ad provider not ready"},
       false},
  };
  for (const VideoCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject& holder = scene.CreateGameObject(c.name);
    // The fixture's controller is shared by all cases, so the previous case's provider is
    // unplugged first.
    ads->provider = nullptr;
    if (c.provider == VideoCase::Network) ads->provider = &holder.AddComponent<AdNetworkProvider>();
    if (c.provider == VideoCase::FakeWithoutViews) ads->provider = &holder.AddComponent<FakeAdsProvider>();
    if (c.provider == VideoCase::Destroyed) {
      ads->provider = &holder.AddComponent<AdNetworkProvider>();
      // `ads->provider` is not reset afterwards: the controller itself must notice that the
      // component is gone and log the same error as for a null provider.
      scene.DestroyImmediate(holder);
    }
    // Capturing starts after the provider is set up, so only the request is compared. The
    // readiness query below falls inside the capture and therefore must not log an information
    // entry of its own.
    LogCapture log;
    // Stays empty until the callback runs, and an empty optional never equals `Failed`. No frame
    // is run before the check, so a late answer fails the case too.
    std::optional<AdResult> result;
    auto callback = [&](AdResult r) { result = r; };
    if (c.rewarded) {
      EXPECT_FALSE(ads->RewardedVideoReady());
      ads->ShowRewardedAd(callback);
    } else {
      ads->ShowVideoAd(callback);
    }
    EXPECT_EQ(result, AdResult::Failed) << "answered before the request returned";
    std::vector<std::string> infos;
    for (const auto& e : log.Entries())
      if (e.level == LogLevel::Info) infos.push_back(e.message);
    EXPECT_EQ(infos, c.infos);
    EXPECT_EQ(log.Count(LogLevel::Error, "No video provider defined"), c.missingError ? 1u : 0u);
  }
}

TEST_F(AdsTest, BannersReachTheProviderOnlyWhenReadyButHidingAlwaysDoes) {
  ads->ShowBanner();  // no provider: an error, nothing else
  auto& spy = scene.CreateGameObject("Spy").AddComponent<SpyProvider>();
  ads->provider = &spy;
  LogCapture log;
  EXPECT_FALSE(ads->BannerReady());
  ads->ShowBanner();
  ads->HideBanner();
  // The spy was plugged in for both calls, so the missing "ShowBanner" shows that the controller
  // stopped it before the provider.
  EXPECT_EQ(spy.calls, (std::vector<std::string>{"HideBanner"}));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Banner ad provider not ready"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "HideBanner"));
}

TEST_F(AdsTest, FakeRewardedViewIgnoresSkipAndOffersFinishOnlyAfterItsDurationOfRealTime) {
  UIFakeVideoAd& view = AddView("Rewarded", 2.0f, false);
  auto& fake = scene.CreateGameObject("Fake").AddComponent<FakeAdsProvider>();
  fake.fakeRewardedVideoAdObj = &view;
  ads->provider = &fake;
  // With a time scale of 0 game time stands still, so a view counting game time would never reach
  // its duration.
  scene.Time().SetTimeScale(0.0f);  // the game is paused behind the ad

  std::vector<AdResult> results;
  ASSERT_TRUE(ads->RewardedVideoReady());
  ads->ShowRewardedAd([&](AdResult r) { results.push_back(r); });
  EXPECT_TRUE(view.IsOpen());
  EXPECT_TRUE(results.empty()) << "a shown ad answers later";

  // Three frames of 0.5 s make 1.5 s, and 1.5 / 2.0 gives the gauge value 0.75 checked below. The
  // fourth frame reaches exactly 2.0 s, which fills the gauge and brings up the finish control.
  for (int i = 0; i < 3; ++i) scene.RunFrame(0.5);
  view.Skip();
  EXPECT_TRUE(view.IsOpen()) << "this view cannot be skipped";
  EXPECT_FALSE(view.finishButton->ActiveSelf()) << "1.5 of 2 real seconds";
  EXPECT_FLOAT_EQ(view.gaugeImage->FillAmount(), 0.75f);

  scene.RunFrame(0.5);
  EXPECT_TRUE(view.finishButton->ActiveSelf());
  EXPECT_FLOAT_EQ(view.gaugeImage->FillAmount(), 1.0f);
  EXPECT_EQ(scene.Time().GameTime(), 0.0) << "only the real clock moved";

  view.Finish();
  view.Finish();  // a second tap lands on a closed view
  EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Finished}));
  EXPECT_FALSE(view.IsOpen());
}

TEST_F(AdsTest, AFakeViewAskedAgainWhileOpenKeepsItsRequestAndRefusesTheNewOne) {
  UIFakeVideoAd& view = AddView("Interstitial", 1.0f, true);
  auto& fake = scene.CreateGameObject("Fake").AddComponent<FakeAdsProvider>();
  fake.fakeVideoAdObj = &view;
  ads->provider = &fake;
  std::vector<std::string> heard;
  // Labels each answer with its request, so the one list shows both who was answered and in which
  // order.
  const auto listen = [&](const char* who) {
    return
        [&heard, who](AdResult r) { heard.push_back(std::string(who) + " " + std::string(AdResultName(r))); };
  };
  ads->ShowVideoAd(listen("first"));
  // One frame covers the whole 1.0 s duration, so the finish control is already showing when the
  // other requests arrive. Were one of them to restart the ad, the control would be hidden again.
  scene.RunFrame(1.0);
  EXPECT_TRUE(view.finishButton->ActiveSelf());

  LogCapture log;
  ads->ShowVideoAd(listen("second"));  // through the facade: the busy view is not ready
  view.Show(listen("third"));          // straight to the view: refused all the same
  EXPECT_EQ(heard, (std::vector<std::string>{"second Failed", "third Failed"}));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Interstitial ad provider not ready"));
  EXPECT_TRUE(view.finishButton->ActiveSelf()) << "the ad that plays goes on where it was";
  view.Skip();
  // The first skip closed the view and answered its request, so this one must add no further
  // entry.
  view.Skip();
  EXPECT_EQ(heard, (std::vector<std::string>{"second Failed", "third Failed", "first Skipped"}));
  EXPECT_TRUE(fake.InterstitialReady()) << "closed, it serves the next request";
}

}  // namespace
}  // namespace toolkit
