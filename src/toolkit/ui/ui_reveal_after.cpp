/*
 * A single clock, restarted each time the object is enabled, decides everything. Revealed turns it
 * into an alpha, and Apply also opens the group to input once the delay has passed. Update
 * advances the clock and switches itself off at full reveal.
 */
#include "toolkit/ui/ui_reveal_after.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/time/time.h"

namespace toolkit {

float UIRevealAfter::Revealed() const {
  if (elapsed_ < delay) return 0.0f;
  // Keeps a zero fade out of the division below. With delay 1.5 and fade 0.25, an elapsed time of
  // 1.6 s gives 0.4.
  if (!(fade > 0.0f)) return 1.0f;
  return std::min(1.0f, (elapsed_ - delay) / fade);
}

void UIRevealAfter::Awake() {
  if (group.Get() != nullptr) return;
  engine::CanvasGroup* own = GetComponent<engine::CanvasGroup>();
  group = own != nullptr ? own : &GetGameObject().AddComponent<engine::CanvasGroup>();
}

void UIRevealAfter::OnEnable() {
  elapsed_ = 0.0f;
  Apply();
  // With no delay and no fade the element is already revealed and needs no updates.
  SetProcess(engine::Process::Update, Revealed() < 1.0f);
}

void UIRevealAfter::Update() {
  elapsed_ += Time().UnscaledDeltaTime();
  Apply();
  if (Revealed() >= 1.0f) SetProcess(engine::Process::Update, false);
}

void UIRevealAfter::Apply() const {
  engine::CanvasGroup* g = group.Get();
  if (g == nullptr) return;
  const float shown = Revealed();
  g->alpha = shown;
  // Reachable once it can be seen at all: the fade is feedback, not a second wait.
  const bool reachable = elapsed_ >= delay;
  g->interactable = reachable;
  g->blocksRaycasts = reachable;
}

}  // namespace toolkit
