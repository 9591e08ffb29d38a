#pragma once
// The fake ad service of the desktop, built from data/layouts/fake_ads.json: an
// AdsController over a FakeAdsProvider whose two views (interstitial, rewarded video)
// are full-screen panels on a canvas of their own, drawn and hit above every screen
// (their backdrop takes every touch, so nothing below is tapped while an ad plays).
// Each view fills its progress bar on the real clock and shows its finish control
// once full; the interstitial can be skipped. The views start closed; the bridge
// opens them through the ad service.

#include <filesystem>

#include "content/report.h"
#include "platform/scene/scene.h"
#include "toolkit/ads/ads_controller.h"
#include "toolkit/ads/ui_fake_video_ad.h"

namespace tilerush::content {

inline constexpr const char* kFakeAdsLayout = "fake_ads.json";

struct FakeAds {
  toolkit::AdsController* ads = nullptr;
  toolkit::UIFakeVideoAd* interstitial = nullptr;
  toolkit::UIFakeVideoAd* rewarded = nullptr;
};

/// Builds the service at the scene's top level, active. Faults go to `report`; a
/// layout without an AdsController gives an empty FakeAds (no fake ads).
FakeAds BuildFakeAds(engine::Scene& scene, const std::filesystem::path& dataDir, Report& report);

}  // namespace tilerush::content
