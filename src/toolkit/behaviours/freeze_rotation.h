#pragma once
// FreezeRotation: keeps the object's world orientation while its parents turn
// (a label or a shadow over a spinning character). The orientation taken at
// creation is restored in the late stage of every frame, after animation and
// movement have had their say.

#include "platform/math/quaternion.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace toolkit {

class FreezeRotation final : public engine::Component {
  ENGINE_COMPONENT(FreezeRotation)

 public:
  FreezeRotation() = default;
  FreezeRotation(const FreezeRotation&) = default;

  void Awake() override {
    startRotation = GetTransform().Rotation();
    SetProcess(engine::Process::LateUpdate, true);
  }
  void LateUpdate() override { GetTransform().SetRotation(startRotation); }

 private:
  engine::Quaternion startRotation = engine::Quaternion::Identity();
};

}  // namespace toolkit
