#pragma once
// Helpers for the readers of layout component types (layout_registry.h) shared by
// every menu and widget: the fields of UIMenuBase, and the toolkit widgets.
//
//   MenuFields({...})        the menu's own members ("animator", "toEnableOnShow",
//                            "hideOnBack") followed by `more`, for LayoutBuild::Fields
//   ReadMenuFields(b, j, m)  reads them; "animator" defaults to the object's own
//                            animator (the one a "transition" adds)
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

#include <string_view>
#include <vector>

#include "content/layout_registry.h"
#include "toolkit/ui/ui_menu_base.h"

namespace tilerush::content {

std::vector<std::string_view> MenuFields(std::initializer_list<std::string_view> more = {});
void ReadMenuFields(LayoutBuild& build, const Json& fields, toolkit::UIMenuBase& menu);

/// The game's screens and popups (layout_screens.cpp).
void RegisterScreenLayoutComponents();
/// UIVictory (CollectAndContinue, Continue), UIValueForGaugeMultiply (ButtonTapped),
/// UIGaugeMultiply, UICoins, UIMoveToTarget, PooledObject (layout_victory.cpp); called by
/// RegisterScreenLayoutComponents.
void RegisterVictoryLayoutComponents();
/// AdsController, FakeAdsProvider, UIFakeVideoAd (Finish, Skip) (layout_ads.cpp); called by
/// RegisterScreenLayoutComponents.
void RegisterAdsLayoutComponents();

}  // namespace tilerush::content
