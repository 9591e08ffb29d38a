// The fake ad service as layout component types (data/layouts/fake_ads.json): the
// facade, the fake provider and its placeholder views with their Finish and Skip.

#include "content/layout_types.h"
#include "toolkit/ads/ads_controller.h"
#include "toolkit/ads/fake_ads_provider.h"
#include "toolkit/ads/ui_fake_video_ad.h"

namespace tilerush::content {

// Each reader hands over its field names, adds the component to the node's object and then fills
// it, returning a reference to the component now on that object. The name a type is registered
// under must equal the component's TypeName(), since FindOperation looks the actions up by it.
void RegisterAdsLayoutComponents() {
  LayoutComponentType ads;
  ads.read = [](LayoutBuild& b, engine::GameObject& object, const Json& j) -> engine::Component& {
    b.Fields(j, {"provider"});
    auto& controller = object.AddComponent<toolkit::AdsController>();
    b.Ref(j, "provider", controller.provider);
    return controller;
  };
  RegisterLayoutComponent("AdsController", std::move(ads));

  LayoutComponentType fake;
  fake.read = [](LayoutBuild& b, engine::GameObject& object, const Json& j) -> engine::Component& {
    b.Fields(j, {"fakeVideoAdObj", "fakeRewardedVideoAdObj"});
    auto& provider = object.AddComponent<toolkit::FakeAdsProvider>();
    b.Ref(j, "fakeVideoAdObj", provider.fakeVideoAdObj);
    b.Ref(j, "fakeRewardedVideoAdObj", provider.fakeRewardedVideoAdObj);
    return provider;
  };
  RegisterLayoutComponent("FakeAdsProvider", std::move(fake));

  LayoutComponentType view;
  view.read = [](LayoutBuild& b, engine::GameObject& object, const Json& j) -> engine::Component& {
    b.Fields(j, {"duration", "canSkip", "gaugeImage", "finishButton"});
    auto& v = object.AddComponent<toolkit::UIFakeVideoAd>();
    // When absent, the component's own default stays; a given value must lie between 0 and 1e6.
    Optional(j, "duration", v.duration, NonNegative());
    Optional(j, "canSkip", v.canSkip, AsBool);
    b.Ref(j, "gaugeImage", v.gaugeImage);
    b.Ref(j, "finishButton", v.finishButton);
    return v;
  };
  // A button whose "action" is "Finish" finds this entry by name, on its own object or on the
  // nearest one above that has it. Actions go in before the type is moved into the registry.
  view.actions["Finish"] = ForComponent<toolkit::UIFakeVideoAd>(&toolkit::UIFakeVideoAd::Finish);
  view.actions["Skip"] = ForComponent<toolkit::UIFakeVideoAd>(&toolkit::UIFakeVideoAd::Skip);
  RegisterLayoutComponent("UIFakeVideoAd", std::move(view));
}

}  // namespace tilerush::content
