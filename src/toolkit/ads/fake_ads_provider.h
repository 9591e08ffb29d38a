#pragma once
// FakeAdsProvider: ads played by placeholder views (UIFakeVideoAd), for desktops and
// tests. A kind of video is ready exactly when its view is set and not already
// showing an ad; banners never are.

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

  bool InterstitialReady() override { return Free(fakeVideoAdObj); }
  void ShowInterstitialAd(AdCallback callback) override;
  bool RewardedReady() override { return Free(fakeRewardedVideoAdObj); }
  void ShowRewardedAd(AdCallback callback) override;

 private:
  static bool Free(const engine::Ref<UIFakeVideoAd>& view) {
    const UIFakeVideoAd* v = view.Get();
    return v != nullptr && !v->IsOpen();
  }
};

}  // namespace toolkit
