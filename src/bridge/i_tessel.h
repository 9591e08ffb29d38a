#pragma once
// ITessel: everything the game asks of the publisher's services, in one
// interface: level events, the A/B cohort, ads and privacy consent.
//
// Every callback passed here is called before the requesting call returns.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Varn {

class ITessel {
 public:
  virtual ~ITessel() = default;

  /// The cohort names that exist.
  virtual std::vector<std::string> GetAbTests() = 0;
  /// The player's cohort.
  virtual std::string GetPlayerCohort() = 0;
  /// Replaces the player's cohort; no value forgets it.
  virtual void SetPlayerCohort(const std::optional<std::string>& cohortName) = 0;
  virtual bool IsRewardedVideoAvailable() = 0;
  /// `callback(true)` when the reward is earned; `rewardedType` names the reward.
  virtual void ShowRewardedVideo(std::function<void(bool)> callback, std::string_view rewardedType = {}) = 0;
  /// `onComplete` runs once the interstitial is over (or was not shown).
  virtual void ShowInterstitial(std::function<void()> onComplete) = 0;
  /// A level began; `levelNumber` is its label ("level_1").
  virtual void OnGameStarted(std::string_view levelNumber) = 0;
  virtual void OnGameFinished(bool levelComplete, float score, std::string_view levelNumber) = 0;
  /// `callback(true)` when consent rules apply to the player.
  virtual void RequestGdprApplicability(std::function<void(bool)> gdprApplicabilityCallback) = 0;
  virtual void ShowGDPRSettings() = 0;
  virtual void ShowGDPRBanner() = 0;
  virtual void ShowBanner() = 0;
  virtual void ShowCrossPromo() = 0;
  virtual void HideCrossPromo() = 0;
};

}  // namespace Varn
