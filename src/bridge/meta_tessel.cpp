/*
 * Passes the game's service requests on to the adapter, checking feature switches for some and
 * adding analytics events for level starts and ends. Ad requests that go through Held stop the
 * scene's clock first and wrap the caller's callback, so that the ad's answer restarts the clock
 * before the caller hears it. The counter and the saved time scale are shared by all pending ads,
 * so overlapping holds end together with the last answer.
 */
#include "bridge/meta_tessel.h"

#include <cmath>
#include <limits>

#include "platform/core/while_alive.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/sdk/sdk_endpoints.h"
#include "platform/time/time.h"
#include "toolkit/abtests/ab_features.h"
#include "toolkit/abtests/ab_features_controller.h"
#include "toolkit/components/type_name.h"
#include "toolkit/data/version_data.h"

namespace Varn {

namespace {
constexpr std::string_view kProgression = "game";
}  // namespace

void MetaTessel::LogError(std::string_view error) {
  engine::Log::Error(std::string(toolkit::QualifiedTypeName<GorselAdapter>()) + " : " + std::string(error));
}

void MetaTessel::Awake() {
  engine::Ref<MetaTessel>& slot = instance.Get();
  if (slot) {
    engine::Log::Warning(
        "There is more than one instance of type " + std::string(toolkit::QualifiedTypeName<MetaTessel>()),
        this);
  } else {
    // Only the first instance takes the slot; a duplicate still gets an adapter and reports the
    // version below.
    slot = engine::Ref<MetaTessel>(this);
  }
  source = std::make_shared<GorselAdapter>(cohortProvider);
  source->SetAdsEndpoint(adsEndpoint);
  ReportBuildVersion();
}

void MetaTessel::ReportBuildVersion() const {
  const std::optional<toolkit::VersionData> version = toolkit::VersionUtils::GetVersionData();
  if (!version) {
    engine::Log::Error("The build version cannot be reported to the analytics SDK without version data",
                       this);
    return;
  }
  engine::Sdk::Analytics().ConfigureBuild(version->GetVersionName());
}

GorselAdapter& MetaTessel::Source() {
  if (!source) {
    source = std::make_shared<GorselAdapter>(cohortProvider);
    source->SetAdsEndpoint(adsEndpoint);
  }
  return *source;
}

bool MetaTessel::FeatureActive(std::string_view id) {
  toolkit::ABFeaturesController* features = toolkit::ABFeaturesController::Instance();
  // Without a controller the gated calls act as if switched off: banners are skipped and
  // interstitials complete at once.
  if (features == nullptr) {
    engine::Log::Error("No ABFeaturesController in the scene: feature \"" + std::string(id) +
                       "\" counts as off");
    return false;
  }
  return features->IsFeatureActive(id);
}

int32_t MetaTessel::TruncatedScore(float score) {
  if (std::isnan(score)) return 0;
  // The float bound is 2^31, one above the largest int32_t, which a float cannot represent
  // exactly. Converting an out-of-range float is undefined, so both ends and NaN are handled
  // before the cast; -3.7 becomes -3.
  if (score >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (score <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(score);
}

std::vector<std::string> MetaTessel::GetAbTests() {
  return Source().GetAbTests();
}
std::string MetaTessel::GetPlayerCohort() {
  return Source().GetPlayerCohort();
}
void MetaTessel::SetPlayerCohort(const std::optional<std::string>& cohortName) {
  Source().SetPlayerCohort(cohortName);
}

bool MetaTessel::IsRewardedVideoAvailable() {
  return FeatureActive(toolkit::ABFeatures::Ads_Rewarded) && Source().IsRewardedVideoAvailable();
}

void MetaTessel::HoldForAd() {
  engine::Time& time = Scene().Time();
  // Only the first hold saves the scale. A second one would read the 0 set here, and the game
  // would stay frozen after the last release.
  if (adsPlaying_++ == 0) heldTimeScale_ = time.TimeScale();
  time.SetTimeScale(0.0f);
}

void MetaTessel::ReleaseAfterAd() {
  if (adsPlaying_ == 0) return;
  // With two ads pending at scale 1, the first answer leaves the clock at 0 and the second brings
  // back 1.
  if (--adsPlaying_ == 0) Scene().Time().SetTimeScale(heldTimeScale_);
}

template <class... Args>
std::function<void(Args...)> MetaTessel::Held(std::function<void(Args...)> answer) {
  HoldForAd();
  // Shared through a pointer because std::function can be copied: all copies of the callback see
  // the same flag, so one hold is never released twice.
  auto released = std::make_shared<bool>(false);
  // The answer is passed on even when the bridge has gone.
  return [release = engine::WhileAlive<&MetaTessel::ReleaseAfterAd>(this), released,
          answer = std::move(answer)](Args... args) {
    if (!*released) {
      *released = true;
      // Released before the answer runs, so the caller's code sees the restored time scale unless
      // another ad is still pending.
      release();
    }
    if (answer) answer(args...);
  };
}

void MetaTessel::ShowRewardedVideo(std::function<void(bool)> callback, std::string_view rewardedType) {
  // The feature switch is not checked here, only in IsRewardedVideoAvailable. Held runs before the
  // adapter is called, so even an immediate answer finds its hold in place.
  Source().ShowRewardedVideo(Held(std::move(callback)), rewardedType);
}

void MetaTessel::ShowInterstitial(std::function<void()> onComplete) {
  if (FeatureActive(toolkit::ABFeatures::Ads_Interstitials)) {
    Source().ShowInterstitial(Held(std::move(onComplete)));
  } else if (onComplete) {
    // No hold is taken on this path, so the clock keeps running.
    onComplete();
  }
}

void MetaTessel::OnGameStarted(std::string_view levelNumber) {
  Source().OnGameStarted(levelNumber);
  engine::Sdk::Analytics().ProgressionEvent(engine::ProgressionStatus::Start, kProgression, std::nullopt);
}

void MetaTessel::OnGameFinished(bool levelComplete, float score, std::string_view levelNumber) {
  Source().OnGameFinished(levelComplete, score, levelNumber);
  engine::Sdk::Analytics().ProgressionEvent(
      levelComplete ? engine::ProgressionStatus::Complete : engine::ProgressionStatus::Fail, kProgression,
      TruncatedScore(score));
}

void MetaTessel::RequestGdprApplicability(std::function<void(bool)> gdprApplicabilityCallback) {
  Source().RequestGdprApplicability(std::move(gdprApplicabilityCallback));
}

void MetaTessel::ShowGDPRSettings() {
  Source().ShowGDPRSettings();
}
void MetaTessel::ShowGDPRBanner() {
  Source().ShowGDPRBanner();
}

void MetaTessel::ShowBanner() {
  if (FeatureActive(toolkit::ABFeatures::Ads_Banner)) Source().ShowBanner();
}

void MetaTessel::ShowCrossPromo() {
  if (FeatureActive(toolkit::ABFeatures::Ads_Cross_Promotion)) Source().ShowCrossPromo();
}

void MetaTessel::HideCrossPromo() {
  Source().HideCrossPromo();
}

}  // namespace Varn
