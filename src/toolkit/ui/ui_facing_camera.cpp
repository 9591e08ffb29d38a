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

void FacingCamera::OnEnable() {
  engine::RenderRegistry& registry = engine::RenderRegistry::Of(Scene());
  registry.Join(*this);
  FollowPicture(registry.Drawn());
}

void FacingCamera::OnDisable() {
  if (engine::RenderRegistry* registry = engine::RenderRegistry::Find(Scene())) registry->Leave(*this);
}

void FacingCamera::Update() {
  const engine::Camera* camera = engine::Camera::Main(Scene());
  if (camera == nullptr) return;
  const engine::Quaternion rotation = camera->GetTransform().Rotation();
  engine::Transform& own = GetTransform();
  // Compared where SetRotation would write, in the parent's frame: the world rotation
  // worked out again from the parents rarely matches the camera's to the last bit, and
  // the object's own world pose (lost whenever its character moves) is not needed.
  // An unchanged rotation is not written: the subtree's world poses stay kept.
  const engine::Transform* parent = own.Parent();
  const engine::Quaternion local = parent != nullptr
                                       ? (parent->Rotation().Inverse() * rotation.Normalized()).Normalized()
                                       : rotation.Normalized();
  if (!(own.LocalRotation() == local)) own.SetRotation(rotation);
}

}  // namespace toolkit
