/*
 * Forwards the screens' publisher requests to the bridge singleton, which is looked up again on
 * each call, so no pointer to it is kept here. Without a bridge, a call that takes a callback
 * answers it before returning, the availability query says false, and the rest have no effect. On
 * that path an empty callback is skipped.
 */
#include "ui/publisher.h"

#include "bridge/meta_tessel.h"

namespace tilerush::Publisher {

void ShowInterstitial(std::function<void()> onComplete) {
  if (Varn::MetaTessel* bridge = Varn::MetaTessel::Instance())
    bridge->ShowInterstitial(std::move(onComplete));
  else if (onComplete)
    onComplete();
}

bool IsRewardedVideoAvailable() {
  Varn::MetaTessel* bridge = Varn::MetaTessel::Instance();
  return bridge != nullptr && bridge->IsRewardedVideoAvailable();
}

// Without a bridge the callback gets false from inside this call, so the caller must have its own
// state ready beforehand.
void ShowRewardedVideo(std::function<void(bool)> callback, std::string_view rewardedType) {
  if (Varn::MetaTessel* bridge = Varn::MetaTessel::Instance())
    bridge->ShowRewardedVideo(std::move(callback), rewardedType);
  else if (callback)
    callback(false);
}

void RequestGdprApplicability(std::function<void(bool)> callback) {
  if (Varn::MetaTessel* bridge = Varn::MetaTessel::Instance())
    bridge->RequestGdprApplicability(std::move(callback));
  else if (callback)
    callback(false);
}

void ShowGDPRSettings() {
  if (Varn::MetaTessel* bridge = Varn::MetaTessel::Instance()) bridge->ShowGDPRSettings();
}

void ShowGDPRBanner() {
  if (Varn::MetaTessel* bridge = Varn::MetaTessel::Instance()) bridge->ShowGDPRBanner();
}

void ShowBanner() {
  if (Varn::MetaTessel* bridge = Varn::MetaTessel::Instance()) bridge->ShowBanner();
}

void HideCrossPromo() {
  if (Varn::MetaTessel* bridge = Varn::MetaTessel::Instance()) bridge->HideCrossPromo();
}

}  // namespace tilerush::Publisher
