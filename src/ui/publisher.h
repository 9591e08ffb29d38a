#pragma once
// Publisher: what the screens ask of the publisher SDK bridge (MetaTessel), with the
// answers of a scene that has no bridge: an interstitial completes at once, no
// rewarded video is available (a request reports it unseen), the privacy
// regulation does not apply, and the fire-and-forget calls do nothing.

#include <functional>
#include <string_view>

namespace tilerush::Publisher {

void ShowInterstitial(std::function<void()> onComplete);
bool IsRewardedVideoAvailable();
void ShowRewardedVideo(std::function<void(bool)> callback, std::string_view rewardedType);
void RequestGdprApplicability(std::function<void(bool)> callback);
void ShowGDPRSettings();
void ShowGDPRBanner();
void ShowBanner();
void HideCrossPromo();

}  // namespace tilerush::Publisher
