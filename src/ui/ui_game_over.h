#pragma once
// UIGameOver: the lost-race screen. After an interstitial it offers one revive
// behind a rewarded video for `duration` seconds of the real clock, with a gauge
// running down; otherwise (no video, revive used, offer declined or run out) the
// retry panel.
//
//   Show()         duration := CoreDef.maxReviveDuration; both panels hidden until
//                  the interstitial is over (ShowRespawn)
//   ShowRespawn()  offer := CanRevive() and a rewarded video available; the revive
//                  panel or the retry panel; the gauge full
//   each frame while the revive panel is active: r = 1 - (now - showTime) / duration
//                  on the unscaled clock; r <= 0 swaps to the retry panel, otherwise the
//                  gauge's target is r
//   Revive()       a rewarded video ("Revive"); seen: CoreController::Revive()
//   NoThanks()     the retry panel instead of the offer
//   Quit()         AppController::Quit(): the same level, rebuilt
//
// A video seen after the offer ran out still revives. Taps during a video, or a
// video answered after the player chose to retry, change nothing: one video at a
// time, and a revive only while the race is still over.

#include "toolkit/ui/ui_incrementable_gauge.h"
#include "ui/ui_menu.h"

namespace tilerush {

class UIGameOver : public UIMenu {
  ENGINE_COMPONENT(UIGameOver)

 public:
  engine::Ref<engine::GameObject> retryCont;
  engine::Ref<engine::GameObject> respawnCont;
  engine::Ref<toolkit::UIIncrementableGauge> respawnGauge;
  float showTime = 0.0f;
  float duration = 5.0f;

  UIGameOver() = default;
  UIGameOver(const UIGameOver& other)
      : UIMenu(other),
        retryCont(other.retryCont),
        respawnCont(other.respawnCont),
        respawnGauge(other.respawnGauge),
        duration(other.duration) {}

  void Show() override;
  void Hide() override;
  void ShowRespawn();
  void Revive();
  void NoThanks();
  void Quit();

  void Update() override;

 private:
  void ShowRetry();
  bool videoPlaying_ = false;
  /// Counts showings, so that a late interstitial of an earlier showing is ignored.
  uint32_t showing_ = 0;
};

}  // namespace tilerush
