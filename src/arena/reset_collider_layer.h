#pragma once
// ResetColliderLayer: the trigger beyond a door's bridge. Once the door's owner
// has gone through (SetChara), the owner reaching this trigger puts the door's
// colliders back on layer 0, which blocks every character again. It acts once.

#include <cstdint>
#include <vector>

#include "platform/physics/primitive_colliders.h"
#include "platform/scene/component.h"

namespace tilerush {

class Character;
class Door;

class ResetColliderLayer : public engine::Component {
  ENGINE_COMPONENT(ResetColliderLayer)

 public:
  ResetColliderLayer() = default;
  ResetColliderLayer(const ResetColliderLayer& other) = default;

  std::vector<engine::Ref<engine::BoxCollider>> colliderChara;  ///< editor-set: put back on layer 0
  engine::Ref<Door> door;  ///< told once the way is closed again (set by the door's Setup)

  bool isReset() const { return isReset_; }
  int32_t idCharaWait() const { return idCharaWait_; }
  /// The character to wait for.
  void SetChara(const Character& chara);
  /// Waits for nobody again (its door is handed to someone new).
  void Rearm() {
    isReset_ = false;
    idCharaWait_ = -1;
  }

  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  bool isReset_ = false;
  int32_t idCharaWait_ = -1;
};

}  // namespace tilerush
