/*
 * Passes the root controller's set-up call on; the HUD itself keeps no reference to the app.
 */
#include "ui/ui_hud.h"

namespace tilerush {

void UIHud::Setup(AppController* app) {
  if (UICoins* coins = uiCoins.Get()) coins->Setup(app);
}

}  // namespace tilerush
