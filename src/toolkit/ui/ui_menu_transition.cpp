/*
 * Each trigger becomes a direction, and Update moves one progress value that way until it reaches
 * 0 or 1. Apply turns that value into the scale and the group's alpha, so a reversal continues
 * from the current look. Finish stops the updates at either end and, after a hide, deactivates the
 * menu.
 */
#include "toolkit/ui/ui_menu_transition.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"
#include "toolkit/ui/ui_menu_base.h"

namespace toolkit {

void UIMenuTransition::Wake() {
  SetProcess(engine::Process::Update, true);
}

void UIMenuTransition::Update() {
  if (engine::Animator* animator = GetComponent<engine::Animator>()) {
    // The later of two pending triggers wins; the menu resets the other one itself.
    if (animator->ConsumeTrigger("Show")) direction_ = +1;
    if (animator->ConsumeTrigger("Hide")) direction_ = -1;
  }
  if (direction_ == 0) {
    SetProcess(engine::Process::Update, false);
    return;
  }
  // A step is this frame's share of the whole fade: 0.05 s of a 0.2 s fade is 0.25. A duration of
  // zero or less finishes in one frame.
  const float step = duration > 0.0f ? Time().UnscaledDeltaTime() / duration : 1.0f;
  progress_ = std::clamp(progress_ + static_cast<float>(direction_) * step, 0.0f, 1.0f);
  Apply();
  if ((direction_ > 0 && progress_ >= 1.0f) || (direction_ < 0 && progress_ <= 0.0f)) Finish();
}

void UIMenuTransition::Apply() const {
  // Ease out: quick at first, settling at the end.
  const float eased = 1.0f - (1.0f - progress_) * (1.0f - progress_);
  // Halfway, with hiddenScale 0.92, eased is 0.75 and the scale 0.98.
  const float scale = hiddenScale + (1.0f - hiddenScale) * eased;
  GetTransform().SetLocalScale({scale, scale, 1.0f});
  if (engine::CanvasGroup* g = group.Get()) {
    g->alpha = eased;
    g->blocksRaycasts = direction_ >= 0;
  }
}

void UIMenuTransition::Finish() {
  // Read before the reset below, which would make a hide look like a show.
  const bool hidden = direction_ < 0;
  direction_ = 0;
  SetProcess(engine::Process::Update, false);
  if (engine::CanvasGroup* g = group.Get()) g->blocksRaycasts = true;
  if (!hidden) return;
  UIMenuBase* target = menu.Get();
  if (target == nullptr) target = GetComponentInParent<UIMenuBase>(true);
  if (target != nullptr) target->DisableNow();
}

}  // namespace toolkit
