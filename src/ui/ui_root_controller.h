#pragma once
// UIRootController: on the root of the user interface, beside the UIMenusController;
// decides which screen shows on which game event.
//
//   at creation   Setup(appController) on every UIMenu below (inactive ones too), the
//                 HUD's Setup, then its listeners: onGameExited (app), onGameStarted
//                 and onGameOver (core), onLevelCleared (app), onRevive (core)
//   first frame   the main menu shows
//
//   onGameExited -> mainMenu   onGameStarted -> coreGame   onGameOver -> gameOver
//   onLevelCleared -> victory  onRevive -> coreGame
//
// On each event the screen (when set) shows first, then every other menu hides, so
// the new one is on the stack when the others leave it. The victory screen follows
// the app's onLevelCleared (after the win was counted and saved), not onGameWon.

#include "platform/scene/component.h"
#include "ui/ui_core_game.h"
#include "ui/ui_game_over.h"
#include "ui/ui_hud.h"
#include "ui/ui_main_menu.h"
#include "ui/ui_menu.h"
#include "ui/ui_victory.h"

namespace tilerush {

class UIRootController : public engine::Component {
  ENGINE_COMPONENT(UIRootController)

 public:
  engine::Ref<AppController> appController;
  engine::Ref<UIMainMenu> mainMenu;
  engine::Ref<UICoreGame> coreGame;
  engine::Ref<UIGameOver> gameOver;
  engine::Ref<UIVictory> victory;
  engine::Ref<UIHud> hud;

  UIRootController() = default;
  UIRootController(const UIRootController& other) = default;

  void Awake() override;
  void Start() override;

  /// Shows `screen` (when set), then hides every other menu.
  void Switch(toolkit::UIMenuBase* screen);

 private:
  void AddListeners();
};

}  // namespace tilerush
