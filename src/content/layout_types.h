#pragma once
// What the readers of layout component types (layout_registry.h, layout_fields.h)
// share for every menu and widget: the fields of UIMenuBase, and the toolkit widgets.
//
//   MenuType<T>({...})   a menu type: the menu's own fields ("animator", "toEnableOnShow",
//                        "hideOnBack") before T's, and the operations Show and Hide;
//                        "animator" defaults to the object's own animator (the one a
//                        "transition" adds)
//
// Built-in types (registered at the first look-up): TextWrapper,
// UIIncrementableCounter, UIIncrementableGauge, UIMenuBase, UIMenusController, and
// the game's screens (layout_screens.cpp):
//
//   UIMenu, UIConfirmPopup (Confirm, Cancel), UIRootController
//   UIMainMenu (StartGame, OpenSettings), UISettings (ShowGdpr; toggles ToggleVibrate,
//   ToggleAudio), UICoreGame (TryQuit), UIGameOver (Revive, NoThanks, Quit), UIHud,
//   UILevelSectionsProgression, UISection, UIDisplayOnTouch
//
// Every menu type also has the operations Show and Hide.

#include <vector>

#include "content/layout_fields.h"
#include "content/layout_registry.h"
#include "toolkit/ui/ui_menu_base.h"

namespace tilerush::content {

/// The fields every menu has, read before its own.
std::vector<LayoutField<toolkit::UIMenuBase>> MenuFields();

template <class T>
LayoutComponentType MenuType(std::initializer_list<LayoutField<T>> own = {}) {
  std::vector<LayoutField<T>> fields;
  for (LayoutField<toolkit::UIMenuBase>& f : MenuFields()) fields.emplace_back(std::move(f));
  fields.insert(fields.end(), own.begin(), own.end());
  LayoutComponentType type = LayoutType<T>(std::move(fields));
  type.actions["Show"] = ForComponent<T>(&T::Show);
  type.actions["Hide"] = ForComponent<T>(&T::Hide);
  return type;
}

/// The game's screens and popups (layout_screens.cpp).
void RegisterScreenLayoutComponents();
/// The testers' debug panel: UIDebugToggle, UIDebug, UIHoldButton (layout_debug.cpp).
void RegisterDebugLayoutComponents();
/// UIVictory (CollectAndContinue, Continue), UIValueForGaugeMultiply (ButtonTapped),
/// UIGaugeMultiply, UICoins, UIMoveToTarget, PooledObject (layout_victory.cpp); called by
/// RegisterScreenLayoutComponents.
void RegisterVictoryLayoutComponents();
/// AdsController, FakeAdsProvider, UIFakeVideoAd (Finish, Skip) (layout_ads.cpp); called by
/// RegisterScreenLayoutComponents.
void RegisterAdsLayoutComponents();

}  // namespace tilerush::content
