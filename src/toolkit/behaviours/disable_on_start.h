#pragma once
// DisableOnStart: deactivates its object before the object's first frame, so
// that a scene can hold it visible while it is edited and still start hidden.

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace toolkit {

class DisableOnStart final : public engine::Component {
  ENGINE_COMPONENT(DisableOnStart)

 public:
  DisableOnStart() = default;
  DisableOnStart(const DisableOnStart&) = default;

  void Start() override { GetGameObject().SetActive(false); }
};

}  // namespace toolkit
