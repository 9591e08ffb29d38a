#pragma once
// AdsController: the toolkit's ad facade in front of one IAdsProvider.
//
//   ShowVideoAd(cb)        an interstitial; Failed at once when there is no provider
//                          (error "No video provider defined") or it is not ready
//                          ("Interstitial ad provider not ready")
//   ShowRewardedAd(cb)     a rewarded video; the same with "Rewarded ad provider not ready"
//   RewardedVideoReady(), BannerReady()   the provider's answers; false without one
//   ShowBanner()           only when the provider has a banner ready
//   HideBanner()           always reaches the provider
//
// Each request logs its name first ("ShowVideoAd", "ShowRewardedAd", "ShowBanner",
// "HideBanner"). A provider whose component was destroyed counts as missing. The
// facade keeps no state beyond its provider and whether a full-screen ad is up.
//
// onFullScreenAd(true) as an interstitial or a rewarded video starts showing,
// onFullScreenAd(false) when its answer comes (the game's own sound is silent between).

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "toolkit/ads/ad_result.h"
#include "toolkit/ads/i_ads_provider.h"

namespace toolkit {

class AdsController final : public engine::Component {
  ENGINE_COMPONENT(AdsController)

 public:
  /// Editor-set; may be missing.
  engine::Ref<IAdsProvider> provider;
  engine::Event<bool> onFullScreenAd;

  AdsController() = default;
  AdsController(const AdsController& other) = default;

  void ShowVideoAd(AdCallback callback);
  void ShowRewardedAd(AdCallback callback);
  bool RewardedVideoReady() const;
  bool BannerReady() const;
  void ShowBanner();
  void HideBanner();
  /// True from a full-screen ad's start until its answer.
  bool FullScreenAdShowing() const { return fullScreenAds_ > 0; }

 private:
  /// `callback` wrapped so that the end of the ad is told first.
  AdCallback Watched(AdCallback callback);
  int fullScreenAds_ = 0;
  /// The provider, or null after the error entry for a missing one.
  IAdsProvider* Provider() const;
};

}  // namespace toolkit
