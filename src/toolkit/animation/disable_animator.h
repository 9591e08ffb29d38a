#pragma once
// DisableAnimator: DisableAnimatorFct() switches an animator off, for an
// animation event that ends its own animator (a one-time intro pose).

#include "platform/animation/animator.h"
#include "platform/log/log.h"
#include "platform/scene/component.h"

namespace toolkit {

class DisableAnimator final : public engine::Component {
  ENGINE_COMPONENT(DisableAnimator)

 public:
  /// Editor-set: the animator to stop.
  engine::Ref<engine::Animator> anim;

  DisableAnimator() = default;
  DisableAnimator(const DisableAnimator&) = default;

  /// Disables `anim`; an error when none is set.
  void DisableAnimatorFct() {
    if (engine::Animator* a = anim.Get()) {
      a->SetEnabled(false);
    } else {
      engine::Log::Error("DisableAnimator has no animator to disable", this);
    }
  }
};

}  // namespace toolkit
