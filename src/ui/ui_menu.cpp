/*
 * Stores the controller before calling OnSetup, so overrides can already use it.
 */
#include "ui/ui_menu.h"

#include "app/app_controller.h"

namespace tilerush {

void UIMenu::Setup(AppController* controller) {
  appController = controller;
  OnSetup();
}

}  // namespace tilerush
