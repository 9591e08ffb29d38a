/*
 * Both kinds of ad take one path: Play hands the callback to the view set for that kind, or
 * answers Failed at once when that view is missing.
 */
#include "toolkit/ads/fake_ads_provider.h"

namespace toolkit {

namespace {
void Play(const engine::Ref<UIFakeVideoAd>& view, AdCallback callback) {
  if (UIFakeVideoAd* v = view.Get()) {
    v->Show(std::move(callback));
  } else if (callback) {
    callback(AdResult::Failed);  // asked without asking whether it was ready
  }
}
}  // namespace

void FakeAdsProvider::ShowInterstitialAd(AdCallback callback) {
  Play(fakeVideoAdObj, std::move(callback));
}

void FakeAdsProvider::ShowRewardedAd(AdCallback callback) {
  Play(fakeRewardedVideoAdObj, std::move(callback));
}

}  // namespace toolkit
