#pragma once
// UIInputBlocker: a marker. A touch over a graphic of an object that carries it
// belongs to the user interface, not to the game (UIUtils::IsInputBlocked), even
// when the graphic is not a button: a panel behind the buttons, a banner.

#include "platform/scene/component.h"

namespace toolkit {

class UIInputBlocker : public engine::Component {
  ENGINE_COMPONENT(UIInputBlocker)

 public:
  UIInputBlocker() = default;
  UIInputBlocker(const UIInputBlocker& other) = default;
};

}  // namespace toolkit
