#pragma once
// IAdsProvider: an ad source behind the AdsController facade. A scene component, so
// that the scene chooses the provider (FakeAdsProvider on a desktop, AdNetworkProvider
// where a network exists).
//
//   InterstitialReady(), ShowInterstitialAd(cb)   interstitial videos
//   RewardedReady(), ShowRewardedAd(cb)           rewarded videos
//   BannerReady(), ShowBanner(), HideBanner()     banners: never ready, and nothing
//                                                 shown or hidden, unless a provider says so
//
// A provider calls each callback once, now or in a later frame.

#include "platform/scene/component.h"
#include "toolkit/ads/ad_result.h"

namespace toolkit {

class IAdsProvider : public engine::Component {
 public:
  virtual bool InterstitialReady() = 0;
  virtual void ShowInterstitialAd(AdCallback callback) = 0;
  virtual bool RewardedReady() = 0;
  virtual void ShowRewardedAd(AdCallback callback) = 0;
  virtual bool BannerReady() { return false; }
  virtual void ShowBanner() {}
  virtual void HideBanner() {}

 protected:
  IAdsProvider() = default;
  IAdsProvider(const IAdsProvider& other) = default;
};

}  // namespace toolkit
