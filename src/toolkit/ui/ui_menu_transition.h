#pragma once
// UIMenuTransition: plays a menu's show and hide animations from its animator's
// "Show" and "Hide" triggers: a short fade of a canvas group with a small scale,
// on the real clock (the quit popup shows while the game is paused).
//
//   menu          the menu whose hide ends with DisableNow() (found above when empty)
//   group         the canvas group faded (optional: only the scale moves without it)
//   duration      seconds of a full fade; a reversed animation starts from where it is
//   hiddenScale   the scale at the hidden end (1: fade only)
//
// The menu wakes it on every trigger it sets (Wake); it consumes the pending
// trigger and runs only until the animation ends, so a menu at rest costs nothing
// per frame. While hiding the menu lets touches through, so a tap during a hide
// reaches what is below instead of the leaving menu.

#include "platform/animation/animator.h"
#include "platform/scene/component.h"
#include "platform/ui/canvas_group.h"

namespace toolkit {

class UIMenuBase;

class UIMenuTransition : public engine::Component {
  ENGINE_COMPONENT(UIMenuTransition)

 public:
  engine::Ref<UIMenuBase> menu;
  engine::Ref<engine::CanvasGroup> group;
  float duration = 0.2f;
  float hiddenScale = 0.92f;

  UIMenuTransition() = default;
  UIMenuTransition(const UIMenuTransition& other) = default;

  /// A trigger was set on the animator: play it from the next frame.
  void Wake();
  /// 0 hidden ... 1 shown.
  float Progress() const { return progress_; }
  bool Playing() const { return direction_ != 0; }

  void Update() override;

 private:
  void Apply() const;
  void Finish();

  float progress_ = 0.0f;
  int direction_ = 0;  ///< +1 showing, -1 hiding, 0 at rest
};

}  // namespace toolkit
