#pragma once
// UIHud: the always-visible layer over the race and the screens; it holds the coin
// display, set up by the root controller at creation through Setup(app).

#include "platform/scene/component.h"
#include "ui/ui_coins.h"

namespace tilerush {

class AppController;

class UIHud : public engine::Component {
  ENGINE_COMPONENT(UIHud)

 public:
  engine::Ref<UICoins> uiCoins;

  UIHud() = default;
  UIHud(const UIHud& other) = default;

  /// uiCoins.Setup(app), when the HUD has a coin display.
  void Setup(AppController* app);
};

}  // namespace tilerush
