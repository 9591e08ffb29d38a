/*
 * Connects game events to screens. Awake passes the app controller to the menus and the HUD before
 * it subscribes, and each event then ends in Switch, which shows one screen and hides the others.
 */
#include "ui/ui_root_controller.h"

#include <vector>

#include "app/app_controller.h"
#include "core/core_controller.h"
#include "platform/core/while_alive.h"
#include "platform/log/log.h"
#include "toolkit/ui/ui_menus_controller.h"

namespace tilerush {

void UIRootController::Awake() {
  std::vector<UIMenu*> menus;
  GetGameObject().GetComponentsInChildren(menus, true);
  for (UIMenu* menu : menus) menu->Setup(appController.Get());
  if (UIHud* h = hud.Get()) {
    h->Setup(appController.Get());
    // The victory screen stays up until the coins it pays have landed on the HUD.
    if (UIVictory* v = victory.Get()) v->coinsDisplay = h->uiCoins;
  }
  AddListeners();
}

void UIRootController::Start() {
  if (UIMainMenu* menu = mainMenu.Get()) menu->Show();
}

// A null `screen` shows nothing but still reaches HideAllExcept, so an unset reference does not
// skip the hiding step.
void UIRootController::Switch(toolkit::UIMenuBase* screen) {
  if (screen != nullptr) screen->Show();
  if (auto* menus = GetComponent<toolkit::UIMenusController>())
    menus->HideAllExcept(screen);
  else
    engine::Log::Error("UIRootController has no UIMenusController beside it", this);
}

// Without an app controller no event is followed; without a core game only the two app events are.
void UIRootController::AddListeners() {
  AppController* app = appController.Get();
  if (app == nullptr) {
    engine::Log::Error("UIRootController has no app controller: the screens will not follow the game", this);
    return;
  }
  // `pick` runs when the event fires, not when it is added, so each event uses the screen
  // reference as it stands then. WhileAlive ties the listener to this controller's lifetime.
  const auto on = [this](auto pick) {
    return engine::WhileAlive(this, [pick](UIRootController& root) { root.Switch(pick(root)); });
  };
  app->onGameExited.Add(on([](UIRootController& r) -> toolkit::UIMenuBase* { return r.mainMenu.Get(); }));
  CoreController* core = app->coreGame.Get();
  if (core != nullptr) {
    core->onGameStarted.Add(on([](UIRootController& r) -> toolkit::UIMenuBase* { return r.coreGame.Get(); }));
    core->onGameOver.Add(on([](UIRootController& r) -> toolkit::UIMenuBase* { return r.gameOver.Get(); }));
  }
  app->onLevelCleared.Add(on([](UIRootController& r) -> toolkit::UIMenuBase* { return r.victory.Get(); }));
  if (core != nullptr)
    core->onRevive.Add(on([](UIRootController& r) -> toolkit::UIMenuBase* { return r.coreGame.Get(); }));
}

}  // namespace tilerush
