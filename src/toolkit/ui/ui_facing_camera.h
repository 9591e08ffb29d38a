#pragma once
// Turning world-space interface panels toward the camera.
//
//   UIBillboard     before the first frame, notes the main camera's transform and its
//                   own world rotation; every physics step, its world rotation becomes
//                   the camera's rotation times that original rotation
//   FacingCamera    every frame, its world rotation becomes the main camera's rotation
//                   (an overhead counter reads straight whatever way its character
//                   turns)
//
// Without a camera neither turns; UIBillboard then costs nothing per step.
// FacingCamera only serves the picture: until something draws the scene it stays
// out of the update list (see engine::PictureWork).

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/render/render_registry.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace toolkit {

class UIBillboard : public engine::Component {
  ENGINE_COMPONENT(UIBillboard)

 public:
  engine::Ref<engine::Transform> mainCamera;
  engine::Quaternion originalRotation;

  UIBillboard() = default;
  UIBillboard(const UIBillboard& other) = default;

  void Start() override;
  void FixedUpdate() override;
};

class FacingCamera : public engine::Component, public engine::PictureWork {
  ENGINE_COMPONENT(FacingCamera)

 public:
  FacingCamera() = default;
  FacingCamera(const FacingCamera& other) = default;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FollowPicture(bool drawn) override { SetProcess(engine::Process::Update, drawn); }
};

}  // namespace toolkit
