#include "toolkit/ui/ui_facing_camera.h"

#include "platform/render/camera.h"

namespace toolkit {

void UIBillboard::Start() {
  if (engine::Camera* camera = engine::Camera::Main(Scene())) mainCamera = &camera->GetTransform();
  originalRotation = GetTransform().Rotation();
  SetProcess(engine::Process::FixedUpdate, static_cast<bool>(mainCamera));
}

void UIBillboard::FixedUpdate() {
  const engine::Transform* camera = mainCamera.Get();
  if (camera == nullptr) {
    SetProcess(engine::Process::FixedUpdate, false);
    return;
  }
  GetTransform().SetRotation(camera->Rotation() * originalRotation);
}

void FacingCamera::Update() {
  if (const engine::Camera* camera = engine::Camera::Main(Scene())) {
    const engine::Quaternion rotation = camera->GetTransform().Rotation();
    // An unchanged rotation is not written: the subtree's world poses stay kept.
    if (!(GetTransform().Rotation() == rotation)) GetTransform().SetRotation(rotation);
  }
}

}  // namespace toolkit
