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
//
// The offer keeps its word: it is withdrawn (the retry panel) the frame a rival wins,
// since there is no race left to go back to, and a tap on it then starts no video.
// While the video plays, the publisher bridge holds the game (MetaTessel), so the
// race the player is watching for cannot be decided meanwhile: a video watched to
// its end always revives.

#include "toolkit/ui/text_wrapper.h"
#include "toolkit/ui/ui_incrementable_gauge.h"
#include "ui/ui_menu.h"

namespace tilerush {

/// When the screen was shown and what it waits for: a clone starts unshown.
class UIGameOverState : public UIMenu {
 public:
  float showTime = 0.0f;

 protected:
  UIGameOverState() = default;
  /// Copies the base only: a copy starts with the initial state.
  UIGameOverState(const UIGameOverState& other) : UIMenu(other) {}

  bool videoPlaying_ = false;
  /// Counts showings, so that a late interstitial of an earlier showing is ignored.
  uint32_t showing_ = 0;
};

class UIGameOver : public UIGameOverState {
  ENGINE_COMPONENT(UIGameOver)

 public:
  engine::Ref<engine::GameObject> retryCont;
  engine::Ref<engine::GameObject> respawnCont;
  engine::Ref<toolkit::UIIncrementableGauge> respawnGauge;
  /// Why the race was lost ("ELIMINATED", "GREEN WON") and the player's place; may be missing.
  engine::Ref<toolkit::TextWrapper> reason;
  engine::Ref<toolkit::TextWrapper> place;
  float duration = 5.0f;

  UIGameOver() = default;
  UIGameOver(const UIGameOver& other) = default;

  void Show() override;
  void Hide() override;
  void ShowRespawn();
  void Revive();
  void NoThanks();
  void Quit();

  void Update() override;

 private:
  void ShowRetry();
  void ShowWhy();
  /// Whether a revive could still be given: unused, and no rival has won.
  bool OfferHonourable() const;
};

}  // namespace tilerush
