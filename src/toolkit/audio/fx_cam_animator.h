#pragma once
// FXCamAnimator: the camera's animator, which effects send their camera trigger
// to (a shake, a flash). It sits on the main camera; being the only object that
// carries one, it is how effects recognise the main camera.

#include <string_view>

#include "platform/animation/animator.h"
#include "platform/scene/component.h"

namespace engine {
class Scene;
}

namespace toolkit {

class FXCamAnimator : public engine::Component {
  ENGINE_COMPONENT(FXCamAnimator)

 public:
  /// The camera's animator (set in the editor).
  engine::Ref<engine::Animator> animator;

  FXCamAnimator() = default;

  /// Sets `trigger` on the animator, when one is set.
  void Trigger(std::string_view trigger);
  /// The main camera's FXCamAnimator in `scene`, or nullptr.
  static FXCamAnimator* Main(const engine::Scene& scene);
};

}  // namespace toolkit
