// The fake ad service as layout component types (data/layouts/fake_ads.json): the
// facade, the fake provider and its placeholder views with their Finish and Skip.

#include "content/layout_types.h"
#include "toolkit/ads/ads_controller.h"
#include "toolkit/ads/fake_ads_provider.h"
#include "toolkit/ads/ui_fake_video_ad.h"

namespace tilerush::content {

void RegisterAdsLayoutComponents() {
  using toolkit::AdsController;
  // No fallback is given, so a layout that omits "provider" leaves the reference empty rather than
  // picking up a component on the same object.
  RegisterLayoutComponent("AdsController",
                          LayoutType<AdsController>({RefField("provider", &AdsController::provider)}));

  using Fake = toolkit::FakeAdsProvider;
  RegisterLayoutComponent("FakeAdsProvider",
                          LayoutType<Fake>({
                              RefField("fakeVideoAdObj", &Fake::fakeVideoAdObj),
                              RefField("fakeRewardedVideoAdObj", &Fake::fakeRewardedVideoAdObj),
                          }));

  using View = toolkit::UIFakeVideoAd;
  // Kept in a local because LayoutType fills in only the fields and the reader; the actions are
  // added before the type is moved into the registry. A duration of 0 is accepted, a negative one
  // is a fault, and an absent one keeps the component's own value.
  auto view = LayoutType<View>({
      ValueField("duration", &View::duration, NonNegative()),
      ValueField("canSkip", &View::canSkip, AsBool),
      RefField("gaugeImage", &View::gaugeImage),
      RefField("finishButton", &View::finishButton),
  });
  view.actions["Finish"] = ForComponent<View>(&View::Finish);
  view.actions["Skip"] = ForComponent<View>(&View::Skip);
  RegisterLayoutComponent("UIFakeVideoAd", std::move(view));
}

}  // namespace tilerush::content
