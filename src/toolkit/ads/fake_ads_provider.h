#pragma once
// FakeAdsProvider: ads played by placeholder views (UIFakeVideoAd), for desktops and
// tests. A kind of video is ready exactly when its view is set; banners never are.

#include "toolkit/ads/i_ads_provider.h"
#include "toolkit/ads/ui_fake_video_ad.h"

namespace toolkit {

class FakeAdsProvider final : public IAdsProvider {
  ENGINE_COMPONENT(FakeAdsProvider)

 public:
  // Editor-set.
  engine::Ref<UIFakeVideoAd> fakeVideoAdObj;
  engine::Ref<UIFakeVideoAd> fakeRewardedVideoAdObj;

  FakeAdsProvider() = default;
  FakeAdsProvider(const FakeAdsProvider& other) = default;

  bool InterstitialReady() override { return static_cast<bool>(fakeVideoAdObj); }
  void ShowInterstitialAd(AdCallback callback) override;
  bool RewardedReady() override { return static_cast<bool>(fakeRewardedVideoAdObj); }
  void ShowRewardedAd(AdCallback callback) override;
};

}  // namespace toolkit
