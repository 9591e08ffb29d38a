#pragma once
// UIHud: the always-visible layer over the race and the screens; it holds the coin
// display, set up by the root controller at creation through Setup(app).

#include "platform/scene/component.h"

namespace tilerush {

class AppController;

class UIHud : public engine::Component {
  ENGINE_COMPONENT(UIHud)

 public:
  UIHud() = default;
  UIHud(const UIHud& other) = default;

  void Setup(AppController* app);
};

}  // namespace tilerush
