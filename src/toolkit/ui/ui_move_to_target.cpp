/*
 * StartMove launches a routine that waits, fixes its start point and distance once, then places
 * the element each frame from those values and the two curves. Positions are computed from the
 * start and not added up step by step. Without a RectTransform the routine still runs its time and
 * reports its end.
 */
#include "toolkit/ui/ui_move_to_target.h"

#include "platform/log/log.h"
#include "platform/routine/routine.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "toolkit/pooling/pools_manager.h"

namespace toolkit {

void UIMoveToTarget::Awake() {
  rectTransform = dynamic_cast<engine::RectTransform*>(&GetTransform());
  if (!rectTransform) engine::Log::Error("UIMoveToTarget needs a RectTransform on its object", this);
}

void UIMoveToTarget::Start() {
  if (autoStart) StartMove();
}

void UIMoveToTarget::StartMove() {
  StartRoutine(MoveAnim());
}

engine::Routine UIMoveToTarget::MoveAnim() {
  co_await engine::EndOfFrame{};
  co_await engine::WaitForSeconds{initialDelay};
  const engine::Ref<engine::RectTransform> own = rectTransform;
  const engine::Vector2 p0 = own ? own->AnchoredPosition() : engine::Vector2{};
  engine::Vector2 d{};
  // Read once, after the delay: a target that moves later does not bend the path.
  if (const engine::RectTransform* to = target.Get()) {
    d = engine::Vector2{to->LocalPosition().x, to->LocalPosition().y} - p0;
  } else {
    engine::Log::Warning("UIMoveToTarget has no target; the element stays where it is", this);
  }
  float remaining = animDuration;
  while (remaining > 0.0f) {
    // Time is taken off before the curves are read: 0.1 s frames of a 0.4 s move give t = 0.25,
    // 0.5, 0.75, 1.
    remaining -= Time().DeltaTime();
    const float t = 1.0f - remaining / animDuration;
    if (own) own->SetAnchoredPosition({p0.x + xCurve.Evaluate(t) * d.x, p0.y + yCurve.Evaluate(t) * d.y});
    co_await engine::EndOfFrame{};
  }
  // A move always ends, even without a target or a rect: a pooled element must come back.
  onMoveDone.Invoke();
  if (destroyOnEnd) PoolsManager::ReleaseObject(GetGameObject());
}

}  // namespace toolkit
