#pragma once
// GorselAdapter: ITessel on top of the publisher's SDK. Level events go to the
// publisher SDK, cohort questions to the toolkit's cohort provider (stored in the
// player preferences under CURRENT_COHORT_SAVE_KEY). This build asks no consent and,
// by default, shows no ads: every ad and consent request gets its answer at once.
//
// With an ad endpoint (SetAdsEndpoint: the toolkit's ad service, e.g. over the fake
// ad views on a desktop), interstitials and rewarded videos are that service's: a
// rewarded video is available when the service has one ready, its callback hears
// true only for a video watched to its end, and an interstitial completes when it
// closes, whatever its result (then later than the request). Every such request and
// its result go to the ads record (engine::Sdk::Ads()).

#include <functional>
#include <string_view>

#include "bridge/i_tessel.h"
#include "platform/core/ref.h"
#include "toolkit/abtests/toolkit_ab_cohort_provider.h"
#include "toolkit/ads/ads_controller.h"

namespace Varn {

class GorselAdapter final : public ITessel {
 public:
  static constexpr std::string_view CURRENT_COHORT_SAVE_KEY = "Varn_GorselAdapter_Current_Cohort";

  /// Starts the social SDK and gives `cohortProvider` its store in the player preferences.
  explicit GorselAdapter(engine::Ref<toolkit::ToolkitABCohortProvider> cohortProvider);

  std::vector<std::string> GetAbTests() override;
  std::string GetPlayerCohort() override;
  void SetPlayerCohort(const std::optional<std::string>& cohortName) override;
  /// Ads served by `ads` from now on; an empty handle returns to the default answers.
  void SetAdsEndpoint(engine::Ref<toolkit::AdsController> ads) { adsEndpoint = ads; }

  /// Without an ad endpoint never: this build has no ad network.
  bool IsRewardedVideoAvailable() override;
  /// Without an ad endpoint: logs that it is unsupported and grants the reward.
  void ShowRewardedVideo(std::function<void(bool)> callback, std::string_view rewardedType = {}) override;
  /// Without an ad endpoint: completes at once.
  void ShowInterstitial(std::function<void()> onComplete) override;
  void OnGameStarted(std::string_view levelNumber) override;
  void OnGameFinished(bool levelComplete, float score, std::string_view levelNumber) override;
  /// Answers false: no consent rules apply in this build.
  void RequestGdprApplicability(std::function<void(bool)> gdprApplicabilityCallback) override;
  void ShowGDPRSettings() override;
  void ShowGDPRBanner() override {}
  void ShowBanner() override {}
  void ShowCrossPromo() override {}
  void HideCrossPromo() override {}

 private:
  /// The provider, or null after an error entry naming `operation`.
  toolkit::ToolkitABCohortProvider* Provider(std::string_view operation) const;

  engine::Ref<toolkit::ToolkitABCohortProvider> cohortProvider;
  engine::Ref<toolkit::AdsController> adsEndpoint;
};

}  // namespace Varn
