/*
 * Builds the fake ads layout, then finds the ad controller on its root and the two views through
 * the controller's provider.
 */
#include "content/fake_ads_builder.h"

#include "content/layout_loader.h"
#include "content/layout_types.h"
#include "toolkit/ads/fake_ads_provider.h"

namespace tilerush::content {

FakeAds BuildFakeAds(engine::Scene& scene, const std::filesystem::path& dataDir, Report& report) {
  // The layout's component types must be known before it is built.
  RegisterScreenLayoutComponents();
  engine::GameObject* root = BuildLayout(scene, dataDir, kFakeAdsLayout, nullptr, report);
  if (root == nullptr) return {};
  root->SetActive(true);
  FakeAds out;
  out.ads = root->GetComponent<toolkit::AdsController>();
  if (out.ads == nullptr) {
    report.Fault(std::string(kLayoutsDir) + "/" + kFakeAdsLayout, "",
                 "no AdsController on the layout's root");
    return {};
  }
  // Any other provider, or none, leaves both views null while the controller is still returned.
  if (const auto* fake = dynamic_cast<const toolkit::FakeAdsProvider*>(out.ads->provider.Get())) {
    out.interstitial = fake->fakeVideoAdObj.Get();
    out.rewarded = fake->fakeRewardedVideoAdObj.Get();
  }
  return out;
}

}  // namespace tilerush::content
