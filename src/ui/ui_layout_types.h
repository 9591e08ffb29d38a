#pragma once
// The game's screens and popups as layout component types (content/layout_registry.h):
// their fields, read by object path, and the operations their buttons and toggles
// are bound to by name:
//
//   UIMenu, UIConfirmPopup (Confirm, Cancel), UIRootController
//   UIMainMenu (StartGame, OpenSettings), UISettings (ShowGdpr; toggles ToggleVibrate,
//   ToggleAudio), UICoreGame (TryQuit), UIGameOver (Revive, NoThanks, Quit), UIHud,
//   UILevelSectionsProgression, UISection, UIDisplayOnTouch
//
// Every menu type also has Show and Hide. Called once before any layout of the game
// is built or checked (the app scene, --validate-data); calling it again is harmless.

namespace tilerush {

void RegisterScreenLayoutComponents();
/// UIVictory (CollectAndContinue, Continue), UIValueForGaugeMultiply (ButtonTapped),
/// UIGaugeMultiply, UICoins, UIMoveToTarget, PooledObject (ui_victory_layout_types.cpp).
void RegisterVictoryLayoutComponents();

}  // namespace tilerush
