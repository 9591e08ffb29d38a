/*
 * Routes the game's requests to the social, publisher and ads SDKs and to the toolkit's cohort
 * provider. Both services are held as handles and resolved on each call, so a missing one gets a
 * fallback answer: an empty cohort result, or an ad request completed on the spot. With an ad
 * service, a request is recorded first, then its result, and the caller's callback comes last.
 */
#include "bridge/gorsel_adapter.h"

#include "bridge/meta_tessel.h"
#include "platform/log/log.h"
#include "platform/sdk/sdk_endpoints.h"
#include "platform/storage/player_prefs.h"

namespace Varn {

namespace {

constexpr std::string_view kRewarded = "rewarded";
constexpr std::string_view kInterstitial = "interstitial";

std::string ReadStoredCohort() {
  return engine::PlayerPrefs::GetString(GorselAdapter::CURRENT_COHORT_SAVE_KEY);
}

// No cohort removes the key instead of storing an empty string, so "none" leaves no entry behind.
void StoreCohort(const std::optional<std::string>& cohort) {
  if (cohort) {
    engine::PlayerPrefs::SetString(GorselAdapter::CURRENT_COHORT_SAVE_KEY, *cohort);
  } else {
    engine::PlayerPrefs::DeleteKey(GorselAdapter::CURRENT_COHORT_SAVE_KEY);
  }
}

}  // namespace

GorselAdapter::GorselAdapter(engine::Ref<toolkit::ToolkitABCohortProvider> provider) {
  engine::Sdk::Social().Initialize();
  cohortProvider = provider;
  // Provider() reads the cohortProvider member, so the member has to be assigned before this call.
  if (auto* p = Provider("set up the cohort store")) p->Setup(ReadStoredCohort, StoreCohort);
}

// Logs on every failed call, not just the first; callers only need to test for null and pick their
// own default.
toolkit::ToolkitABCohortProvider* GorselAdapter::Provider(std::string_view operation) const {
  toolkit::ToolkitABCohortProvider* provider = cohortProvider.Get();
  if (provider == nullptr)
    MetaTessel::LogError("no cohort provider is set: cannot " + std::string(operation));
  return provider;
}

std::vector<std::string> GorselAdapter::GetAbTests() {
  auto* provider = Provider("list the cohorts");
  return provider != nullptr ? provider->GetAvailableCohorts() : std::vector<std::string>{};
}

std::string GorselAdapter::GetPlayerCohort() {
  auto* provider = Provider("read the player's cohort");
  return provider != nullptr ? provider->GetPlayerCohort() : std::string();
}

void GorselAdapter::SetPlayerCohort(const std::optional<std::string>& cohortName) {
  if (auto* provider = Provider("set the player's cohort")) provider->SetPlayerCohort(cohortName);
}

bool GorselAdapter::IsRewardedVideoAvailable() {
  const toolkit::AdsController* ads = adsEndpoint.Get();
  return ads != nullptr && ads->RewardedVideoReady();
}

void GorselAdapter::ShowRewardedVideo(std::function<void(bool)> callback, std::string_view rewardedType) {
  toolkit::AdsController* ads = adsEndpoint.Get();
  if (ads == nullptr) {
    MetaTessel::LogError("ShowRewardedVideo is not supported");
    // The callback runs before this method returns, so the caller must be ready for the answer
    // when it asks.
    if (callback) callback(true);
    return;
  }
  engine::Sdk::Ads().AdRequested(kRewarded, rewardedType);
  // The placement is copied into a string because rewardedType is only a view and its text may be
  // gone by the time the ad ends.
  ads->ShowRewardedAd(
      [callback = std::move(callback), placement = std::string(rewardedType)](toolkit::AdResult r) {
        engine::Sdk::Ads().AdResult(kRewarded, placement, toolkit::AdResultName(r));
        // Any result other than Finished reports false, yet the callback still runs, so the caller
        // can resume.
        if (callback) callback(r == toolkit::AdResult::Finished);
      });
}

void GorselAdapter::ShowInterstitial(std::function<void()> onComplete) {
  toolkit::AdsController* ads = adsEndpoint.Get();
  if (ads == nullptr) {
    if (onComplete) onComplete();
    return;
  }
  engine::Sdk::Ads().AdRequested(kInterstitial, {});
  // The result is recorded but not passed on: onComplete takes no argument and runs for a failed
  // ad as for a shown one.
  ads->ShowVideoAd([onComplete = std::move(onComplete)](toolkit::AdResult r) {
    engine::Sdk::Ads().AdResult(kInterstitial, {}, toolkit::AdResultName(r));
    if (onComplete) onComplete();
  });
}

void GorselAdapter::OnGameStarted(std::string_view levelNumber) {
  engine::Sdk::Publisher().GameStarted(levelNumber);
}

void GorselAdapter::OnGameFinished(bool levelComplete, float score, std::string_view levelNumber) {
  engine::Sdk::Publisher().GameFinished(levelComplete, score, levelNumber);
}

void GorselAdapter::RequestGdprApplicability(std::function<void(bool)> gdprApplicabilityCallback) {
  if (gdprApplicabilityCallback) gdprApplicabilityCallback(false);
}

void GorselAdapter::ShowGDPRSettings() {
  MetaTessel::LogError("Trying to show GDPR settings is not supported.");
}

}  // namespace Varn
