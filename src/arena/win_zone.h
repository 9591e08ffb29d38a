#pragma once
// WinZone: marks the finish of a level's final zone. Its position is the point
// the winner walks to and celebrates at.

#include "platform/scene/component.h"

namespace tilerush {

class WinZone : public engine::Component {
  ENGINE_COMPONENT(WinZone)

 public:
  WinZone() = default;
  WinZone(const WinZone& other) = default;
};

}  // namespace tilerush
