#pragma once
// GorselAdapter: ITessel on top of the publisher's SDK. Level events go to the
// publisher SDK, cohort questions to the toolkit's cohort provider (stored in the
// player preferences under CURRENT_COHORT_SAVE_KEY). This build shows no ads and
// asks no consent: every ad and consent request gets its answer at once.

#include <string_view>

#include "bridge/i_tessel.h"
#include "platform/core/ref.h"
#include "toolkit/abtests/toolkit_ab_cohort_provider.h"

namespace Varn {

class GorselAdapter final : public ITessel {
 public:
  static constexpr std::string_view CURRENT_COHORT_SAVE_KEY = "Varn_GorselAdapter_Current_Cohort";

  /// Starts the social SDK and gives `cohortProvider` its store in the player preferences.
  explicit GorselAdapter(engine::Ref<toolkit::ToolkitABCohortProvider> cohortProvider);

  std::vector<std::string> GetAbTests() override;
  std::string GetPlayerCohort() override;
  void SetPlayerCohort(const std::optional<std::string>& cohortName) override;
  /// Never: this build has no ad network.
  bool IsRewardedVideoAvailable() override { return false; }
  /// Logs that it is unsupported and grants the reward.
  void ShowRewardedVideo(std::function<void(bool)> callback, std::string_view rewardedType = {}) override;
  /// Completes at once.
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
};

}  // namespace Varn
