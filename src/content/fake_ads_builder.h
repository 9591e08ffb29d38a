#pragma once
// The fake ad service of the desktop: an AdsController over a FakeAdsProvider whose
// two views (interstitial, rewarded video) are full-screen panels on a canvas of
// their own, drawn and hit above every screen:
//
//   dimmed backdrop (catches every touch, so nothing below can be tapped meanwhile)
//     title ("ADVERTISEMENT" / "REWARDED VIDEO"), a progress bar filling on the real
//     clock, the finish control ("CLOSE" / "CLAIM REWARD") once it is full, and
//     for a skippable view a small "Skip" control
//
// The views start inactive; the bridge opens them through the ad service.

#include "content/ads_settings.h"
#include "platform/scene/scene.h"
#include "toolkit/ads/ads_controller.h"
#include "toolkit/ads/ui_fake_video_ad.h"

namespace tilerush::content {

struct FakeAds {
  toolkit::AdsController* ads = nullptr;
  toolkit::UIFakeVideoAd* interstitial = nullptr;
  toolkit::UIFakeVideoAd* rewarded = nullptr;
};

/// Builds the service under `parent` (its canvas at the scene's top level).
FakeAds BuildFakeAds(engine::Scene& scene, engine::Transform& parent, const AdsSettings& settings);

}  // namespace tilerush::content
