#pragma once
// MetaTessel: the game's one door to the publisher's services (see ITessel).
// Calls are forwarded to its GorselAdapter; four of them pass an A/B feature
// switch first (ABFeaturesController, with its cache), and the level events are
// also reported to the analytics SDK as "game" progression events.
//
//   MetaTessel::Instance()    the registered component (the first one created)
//   MetaTessel::LogError(e)   "<adapter class> : <e>" as an error entry
//
// At creation: registers (a second one logs "There is more than one instance of
// type Varn::MetaTessel" and stays unregistered), creates its adapter (which sets
// the cohort provider up, a second time for a duplicate) and reports the build's
// version name to the analytics SDK.
//
// A full-screen ad holds the game while it plays, as a phone does when the ad's
// screen covers the app: the game clock stands still (time scale 0) from the request
// until the ad's answer, then the time scale it had comes back. So the race cannot
// run on behind the quit's interstitial, and no rival can win the race a revive video
// is being watched for. Answers given at once (no ad served) hold nothing.

#include <functional>
#include <memory>
#include <string_view>

#include "bridge/gorsel_adapter.h"
#include "bridge/i_tessel.h"
#include "platform/core/scene_state.h"
#include "platform/scene/component.h"

namespace Varn {

/// The bridge's run-time state: a clone makes its own adapter.
class MetaTesselState : public engine::Component {
 protected:
  MetaTesselState() = default;
  /// Copies the base only: a copy starts with the initial state.
  MetaTesselState(const MetaTesselState& other) : engine::Component(other) {}
  std::shared_ptr<GorselAdapter> source;
  /// Ads asked for and not yet answered; the game is held while there is one.
  int32_t adsPlaying_ = 0;
  /// The time scale before the first of them, given back after the last.
  float heldTimeScale_ = 1.0f;
};

class MetaTessel final : public MetaTesselState, public ITessel {
  ENGINE_COMPONENT(MetaTessel)

 public:
  /// Editor-set: the cohort provider, the same one the feature controller reads.
  engine::Ref<toolkit::ToolkitABCohortProvider> cohortProvider;
  /// Editor-set, optional: the ad service that serves interstitials and rewarded videos
  /// (see GorselAdapter::SetAdsEndpoint). Empty: this build's answers, no ad shown.
  engine::Ref<toolkit::AdsController> adsEndpoint;

  MetaTessel() = default;
  /// Clones the editor-set fields; the run-time state starts fresh (MetaTesselState).
  MetaTessel(const MetaTessel& other) = default;

  /// The registered instance, or null when the scene has none.
  static MetaTessel* Instance() { return instance.Get().Get(); }
  /// Logs `error` as coming from the adapter.
  static void LogError(std::string_view error);

  void Awake() override;

  std::vector<std::string> GetAbTests() override;
  std::string GetPlayerCohort() override;
  void SetPlayerCohort(const std::optional<std::string>& cohortName) override;
  /// False unless "Ads_Rewarded" is active; then the adapter's answer.
  bool IsRewardedVideoAvailable() override;
  void ShowRewardedVideo(std::function<void(bool)> callback, std::string_view rewardedType = {}) override;
  /// Through the adapter when "Ads_Interstitials" is active; otherwise `onComplete` at once.
  void ShowInterstitial(std::function<void()> onComplete) override;
  void OnGameStarted(std::string_view levelNumber) override;
  /// The analytics score is `score` truncated toward zero.
  void OnGameFinished(bool levelComplete, float score, std::string_view levelNumber) override;
  void RequestGdprApplicability(std::function<void(bool)> gdprApplicabilityCallback) override;
  void ShowGDPRSettings() override;
  void ShowGDPRBanner() override;
  /// Only when "Ads_Banner" is active.
  void ShowBanner() override;
  /// Only when "Ads_Cross_Promotion" is active.
  void ShowCrossPromo() override;
  void HideCrossPromo() override;

  /// `score` as a 32-bit integer, truncated toward zero (clamped at the ends, 0 for NaN).
  static int32_t TruncatedScore(float score);
  /// Whether an ad asked for has not answered yet (the game is held meanwhile).
  bool AdPlaying() const { return adsPlaying_ > 0; }

 private:
  static bool FeatureActive(std::string_view id);
  void ReportBuildVersion() const;
  /// The adapter; made at creation, and at first use for a component not yet awoken.
  GorselAdapter& Source();
  /// The game clock stops for an ad; `Release` (once per hold) gives the time scale back.
  void HoldForAd();
  void ReleaseAfterAd();
  /// `answer` preceded by the hold's release, which happens once however often it is called.
  template <class... Args>
  std::function<void(Args...)> Held(std::function<void(Args...)> answer);

  // The current scene's (see SceneState); a new scene starts without one.
  static inline engine::PerScene<engine::Ref<MetaTessel>, MetaTessel, false> instance{
      engine::Ref<MetaTessel>{}};
};

}  // namespace Varn
