#pragma once
// UIMenu: a menu of the game. It knows the app controller, given by the root
// controller at creation through Setup(), and gets a set-up hook in which screens
// subscribe to the game's events.
//
//   Setup(app)   stores the controller, then OnSetup()
//   OnSetup()    nothing here; screens override it

#include "platform/core/ref.h"
#include "toolkit/ui/ui_menu_base.h"

namespace tilerush {

class AppController;

class UIMenu : public toolkit::UIMenuBase {
  ENGINE_COMPONENT(UIMenu)

 public:
  UIMenu() = default;
  UIMenu(const UIMenu& other) = default;

  void Setup(AppController* controller);
  virtual void OnSetup() {}

 protected:
  engine::Ref<AppController> appController;
};

}  // namespace tilerush
