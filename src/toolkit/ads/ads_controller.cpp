/*
 * Passes ad requests to one provider and counts the full-screen ads still waiting for an answer. A
 * video request that finds no ready provider is answered Failed before it returns; otherwise
 * Watched wraps its callback and the provider gets the wrapper. The answer lowers the count again,
 * then reaches the caller.
 */
#include "toolkit/ads/ads_controller.h"

#include <memory>

#include "platform/core/while_alive.h"
#include "platform/log/log.h"

namespace toolkit {

namespace {
/// A request without a callback is the caller's mistake: it still must not crash.
void Answer(const AdCallback& callback, AdResult result) {
  if (callback) callback(result);
}
}  // namespace

IAdsProvider* AdsController::Provider() const {
  IAdsProvider* p = provider.Get();
  if (p == nullptr) engine::Log::Error("No video provider defined", this);
  return p;
}

void AdsController::ShowVideoAd(AdCallback callback) {
  engine::Log::Info("ShowVideoAd", this);
  IAdsProvider* p = Provider();
  if (p == nullptr) {
    Answer(callback, AdResult::Failed);
  } else if (p->InterstitialReady()) {
    // Watched runs before the provider's method, so listeners hear true before the ad opens, even
    // if it then fails at once.
    p->ShowInterstitialAd(Watched(std::move(callback)));
  } else {
    engine::Log::Info("Interstitial ad provider not ready", this);
    Answer(callback, AdResult::Failed);
  }
}

void AdsController::ShowRewardedAd(AdCallback callback) {
  engine::Log::Info("ShowRewardedAd", this);
  IAdsProvider* p = Provider();
  if (p == nullptr) {
    Answer(callback, AdResult::Failed);
  } else if (p->RewardedReady()) {
    p->ShowRewardedAd(Watched(std::move(callback)));
  } else {
    engine::Log::Info("Rewarded ad provider not ready", this);
    Answer(callback, AdResult::Failed);
  }
}

AdCallback AdsController::Watched(AdCallback callback) {
  ++fullScreenAds_;
  if (fullScreenAds_ == 1) onFullScreenAd.Invoke(true);
  // Shared, because copies of a std::function copy its captures and must all see one flag.
  auto answered = std::make_shared<bool>(false);
  // A provider answering twice ends the ad once; the answer is passed on even when
  // this controller has gone.
  auto ended = engine::WhileAlive(this, [answered](AdsController& ads) {
    if (*answered) return;
    *answered = true;
    // Two overlapping ads count 1, 2, 1, 0: true is sent at the first step, false at the last.
    if (--ads.fullScreenAds_ == 0) ads.onFullScreenAd.Invoke(false);
  });
  return [ended, callback = std::move(callback)](AdResult result) {
    // Ended first, so a callback that requests another ad finds this one already uncounted.
    ended();
    Answer(callback, result);
  };
}

bool AdsController::RewardedVideoReady() const {
  // Skips Provider(), which would log an error on each query without a provider.
  IAdsProvider* p = provider.Get();
  return p != nullptr && p->RewardedReady();
}

bool AdsController::BannerReady() const {
  IAdsProvider* p = provider.Get();
  return p != nullptr && p->BannerReady();
}

void AdsController::ShowBanner() {
  engine::Log::Info("ShowBanner", this);
  IAdsProvider* p = Provider();
  if (p == nullptr) return;
  if (p->BannerReady()) {
    p->ShowBanner();
  } else {
    engine::Log::Info("Banner ad provider not ready", this);
  }
}

void AdsController::HideBanner() {
  engine::Log::Info("HideBanner", this);
  if (IAdsProvider* p = Provider()) p->HideBanner();
}

}  // namespace toolkit
