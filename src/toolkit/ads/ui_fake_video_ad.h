#pragma once
// UIFakeVideoAd: a full-screen stand-in for a video ad, so that the ad flows can be
// played without a network. Inactive until shown.
//
//   Show(cb)    activates the view, keeps `cb`, starts the gauge from 0 on the real
//               clock (the game's time scale does not slow it)
//   Finish()    cb(Finished), then the view closes; bound to `finishButton`, which
//               is shown only once `duration` real seconds have passed
//   Skip()      with `canSkip`: cb(Skipped), then the view closes; otherwise nothing
//
// Asked again while it is open, it answers the new request Failed at once and goes
// on with the one it shows: an ad that plays keeps the callback it was asked with
// (a loss behind the quit's interstitial cannot take the quit's answer over).
// Finish and Skip on a closed view do nothing, so a tap storm on its controls
// answers one request once. The view is in
// the per-frame list only while it is open.

#include "platform/scene/component.h"
#include "platform/ui/image.h"
#include "toolkit/ads/ad_result.h"

namespace toolkit {

class UIFakeVideoAd final : public engine::Component {
  ENGINE_COMPONENT(UIFakeVideoAd)

 public:
  // Editor-set.
  float duration = 5.0f;
  bool canSkip = false;
  engine::Ref<engine::Image> gaugeImage;
  engine::Ref<engine::GameObject> finishButton;

  UIFakeVideoAd() = default;

  /// Opens the view for `callback`; while it is open already, `callback(Failed)` at once.
  void Show(AdCallback callback);
  void Finish();
  void Skip();

  /// Real-clock seconds when the view was last shown.
  double StartTime() const { return startTime_; }
  /// Share of `duration` elapsed since Show (may pass 1).
  float Progress() const;
  bool IsOpen() const;

  void Awake() override;
  void Update() override;

 private:
  void Close(AdResult result);

 public:
  static constexpr auto Fields() {
    return engine::FieldsOf<UIFakeVideoAd>(engine::Designer<&UIFakeVideoAd::duration>("duration"),
                                           engine::Designer<&UIFakeVideoAd::canSkip>("canSkip"),
                                           engine::Reference<&UIFakeVideoAd::gaugeImage>("gaugeImage"),
                                           engine::Reference<&UIFakeVideoAd::finishButton>("finishButton"),
                                           engine::RunTime<&UIFakeVideoAd::callback>("callback"),
                                           engine::RunTime<&UIFakeVideoAd::startTime_>("startTime"));
  }

 protected:
  AdCallback callback;
  double startTime_ = 0.0;
};

}  // namespace toolkit
