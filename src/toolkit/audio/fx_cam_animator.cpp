#include "toolkit/audio/fx_cam_animator.h"

#include "platform/scene/scene.h"

namespace toolkit {

void FXCamAnimator::Trigger(std::string_view trigger) {
  if (animator) animator->SetTrigger(trigger);
}

FXCamAnimator* FXCamAnimator::Main(const engine::Scene& scene) {
  // Effects ask on every play; the search of the scene runs only when the camera changed.
  static thread_local engine::Ref<FXCamAnimator> cached;
  if (FXCamAnimator* cam = cached.Get();
      cam != nullptr && &cam->Scene() == &scene && cam->GetGameObject().ActiveInHierarchy())
    return cam;
  FXCamAnimator* found = scene.FindObjectOfType<FXCamAnimator>();
  cached = engine::Ref<FXCamAnimator>(found);
  return found;
}

}  // namespace toolkit
