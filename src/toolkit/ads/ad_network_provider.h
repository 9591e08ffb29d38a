#pragma once
// AdNetworkProvider: the provider for a video-ad network, identified by a game id per
// platform and by placement ids. This build links no network: nothing is ever ready,
// and every video request fails before it returns. A build that connects a network
// keeps the IAdsProvider contract.

#include <string>

#include "toolkit/ads/i_ads_provider.h"

namespace toolkit {

class AdNetworkProvider final : public IAdsProvider {
  ENGINE_COMPONENT(AdNetworkProvider)

 public:
  // Editor-set; not read in this build.
  std::string rewardedPlacementId = "rewardedVideo";
  std::string simplePlacementId = "video";
  std::string bannerPlacementId = "banner";
  std::string androidGameId;
  std::string iosGameId;
  bool debugMode = false;

  AdNetworkProvider() = default;
  AdNetworkProvider(const AdNetworkProvider& other) = default;

  bool InterstitialReady() override { return false; }
  void ShowInterstitialAd(AdCallback callback) override { Fail(callback); }
  bool RewardedReady() override { return false; }
  void ShowRewardedAd(AdCallback callback) override { Fail(callback); }

 private:
  static void Fail(const AdCallback& callback) {
    if (callback) callback(AdResult::Failed);
  }
};

}  // namespace toolkit
