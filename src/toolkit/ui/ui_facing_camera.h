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

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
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

class FacingCamera : public engine::Component {
  ENGINE_COMPONENT(FacingCamera)

 public:
  FacingCamera() = default;
  FacingCamera(const FacingCamera& other) = default;

  void Awake() override { SetProcess(engine::Process::Update, true); }
  void Update() override;
};

}  // namespace toolkit
