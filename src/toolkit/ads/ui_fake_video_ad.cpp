#include "toolkit/ads/ui_fake_video_ad.h"

#include "platform/scene/game_object.h"
#include "platform/time/time.h"

namespace toolkit {

void UIFakeVideoAd::Awake() {
  // The process list only runs it while its object is active: an idle view costs nothing.
  SetProcess(engine::Process::Update, true);
}

bool UIFakeVideoAd::IsOpen() const {
  return GetGameObject().ActiveInHierarchy();
}

void UIFakeVideoAd::Show(AdCallback cb) {
  if (IsOpen()) {
    if (cb) cb(AdResult::Failed);
    return;
  }
  GetGameObject().SetActive(true);
  callback = std::move(cb);
  startTime_ = Time().RealTime();
  if (engine::Image* gauge = gaugeImage.Get()) gauge->SetFillAmount(0.0f);
  if (engine::GameObject* finish = finishButton.Get()) finish->SetActive(false);
}

float UIFakeVideoAd::Progress() const {
  const double elapsed = Time().RealTime() - startTime_;
  // A zero duration is over as soon as it starts.
  if (duration <= 0.0f) return 1.0f;
  return static_cast<float>(elapsed / duration);
}

void UIFakeVideoAd::Update() {
  const float progress = Progress();
  if (engine::Image* gauge = gaugeImage.Get()) gauge->SetFillAmount(progress);
  if (engine::GameObject* finish = finishButton.Get()) {
    const bool done = progress >= 1.0f;
    if (finish->ActiveSelf() != done) finish->SetActive(done);
  }
}

void UIFakeVideoAd::Finish() {
  if (IsOpen()) Close(AdResult::Finished);
}

void UIFakeVideoAd::Skip() {
  if (canSkip && IsOpen()) Close(AdResult::Skipped);
}

void UIFakeVideoAd::Close(AdResult result) {
  // Closed first: a callback that asks for another ad may open this view again.
  GetGameObject().SetActive(false);
  if (callback) callback(result);
}

}  // namespace toolkit
