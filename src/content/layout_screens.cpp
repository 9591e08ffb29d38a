// The game's screens as layout component types: their fields (references by object
// path) and the operations their buttons and toggles are bound to by name.

#include "content/layout_types.h"
#include "ui/ui_confirm_popup.h"
#include "ui/ui_core_game.h"
#include "ui/ui_display_on_touch.h"
#include "ui/ui_game_over.h"
#include "ui/ui_hud.h"
#include "ui/ui_level_sections_progression.h"
#include "ui/ui_main_menu.h"
#include "ui/ui_race_coach.h"
#include "ui/ui_root_controller.h"
#include "ui/ui_section.h"
#include "ui/ui_settings.h"

namespace tilerush::content {
namespace {

// Layouts refer to these types by the string given at registration, so the C++ class can be
// renamed freely while a changed string breaks the layouts that use it. UIMenu adds no fields of
// its own, so the bare MenuType supplies its whole description, including the Show and Hide
// operations.
void RegisterMenus() {
  RegisterLayoutComponent("UIMenu", MenuType<UIMenu>());

  // Held in a local because the operations below are added to the finished description. They have
  // to go in before the std::move into the registry; an entry written afterwards would land in the
  // moved-from local and not in the registered type.
  auto popup = MenuType<UIConfirmPopup>({
      RefField("confirmButton", &UIConfirmPopup::confirmButton),
      RefField("cancelButton", &UIConfirmPopup::cancelButton),
  });
  // The key is what a button's layout names, and the member pointer is what runs. MenuType has
  // already stored "Show" and "Hide" in the same table, so assigning to either of those keys here
  // would replace the inherited operation instead of adding one.
  popup.actions["Confirm"] = ForComponent<UIConfirmPopup>(&UIConfirmPopup::Confirm);
  popup.actions["Cancel"] = ForComponent<UIConfirmPopup>(&UIConfirmPopup::Cancel);
  RegisterLayoutComponent("UIConfirmPopup", std::move(popup));

  using Root = UIRootController;
  // Built with LayoutType and not MenuType: the root holds references to the screens but gets no
  // menu fields and no Show or Hide operations from here.
  RegisterLayoutComponent("UIRootController", LayoutType<Root>({
                                                  RefField("mainMenu", &Root::mainMenu),
                                                  RefField("coreGame", &Root::coreGame),
                                                  RefField("gameOver", &Root::gameOver),
                                                  RefField("victory", &Root::victory),
                                                  RefField("hud", &Root::hud),
                                              }));
}

void RegisterMainMenuAndSettings() {
  // The kinds of field differ in what the layout writes: a RefField takes the path of an object,
  // while the ValueField for hasCrossPromo takes a literal, converted by AsBool.
  auto main = MenuType<UIMainMenu>({
      RefField("version", &UIMainMenu::version),
      RefField("level", &UIMainMenu::level),
      RefField("bestScore", &UIMainMenu::bestScore),
      ValueField("hasCrossPromo", &UIMainMenu::hasCrossPromo, AsBool),
      RefField("settings", &UIMainMenu::settings),
      RefField("leavePopup", &UIMainMenu::leavePopup),
  });
  main.actions["StartGame"] = ForComponent<UIMainMenu>(&UIMainMenu::StartGame);
  main.actions["OpenSettings"] = ForComponent<UIMainMenu>(&UIMainMenu::OpenSettings);
  RegisterLayoutComponent("UIMainMenu", std::move(main));

  // MenuType puts "animator", "toEnableOnShow" and "hideOnBack" ahead of this list, so a field
  // added here should not reuse one of those names.
  auto settings = MenuType<UISettings>({
      RefField("version", &UISettings::version),
      RefField("vibrationToggle", &UISettings::vibrationToggle),
      RefField("soundsToggle", &UISettings::soundsToggle),
      RefField("musicToggle", &UISettings::musicToggle),
      RefField("colorBlindToggle", &UISettings::colorBlindToggle),
      RefField("gdprButton", &UISettings::gdprButton),
  });
  settings.actions["ShowGdpr"] = ForComponent<UISettings>(&UISettings::ShowGdpr);
  // The toggle handlers go into toggleActions, a table separate from the actions that ShowGdpr
  // uses. A handler meant for a toggle has to be entered here to be found as a toggle operation;
  // the two tables do not share their entries.
  settings.toggleActions["ToggleVibrate"] = ForComponent<UISettings>(&UISettings::ToggleVibrate);
  settings.toggleActions["ToggleAudio"] = ForComponent<UISettings>(&UISettings::ToggleAudio);
  settings.toggleActions["ToggleMusic"] = ForComponent<UISettings>(&UISettings::ToggleMusic);
  settings.toggleActions["ToggleColorBlind"] = ForComponent<UISettings>(&UISettings::ToggleColorBlind);
  RegisterLayoutComponent("UISettings", std::move(settings));
}

void RegisterRaceScreens() {
  // Both screens in this group that can be shown and hidden as menus start from MenuType. The
  // widgets further down use plain LayoutType, so a layout cannot bind a button to Show or Hide on
  // them through these descriptions.
  auto race = MenuType<UICoreGame>({
      RefField("level", &UICoreGame::level),
      RefField("score", &UICoreGame::score),
      RefField("sectionsProgression", &UICoreGame::sectionsProgression),
      RefField("quitConfirmPopup", &UICoreGame::quitConfirmPopup),
  });
  race.actions["TryQuit"] = ForComponent<UICoreGame>(&UICoreGame::TryQuit);
  RegisterLayoutComponent("UICoreGame", std::move(race));

  auto over = MenuType<UIGameOver>({
      RefField("retryCont", &UIGameOver::retryCont),
      RefField("respawnCont", &UIGameOver::respawnCont),
      RefField("respawnGauge", &UIGameOver::respawnGauge),
      RefField("reason", &UIGameOver::reason),
      RefField("place", &UIGameOver::place),
  });
  over.actions["Revive"] = ForComponent<UIGameOver>(&UIGameOver::Revive);
  over.actions["NoThanks"] = ForComponent<UIGameOver>(&UIGameOver::NoThanks);
  over.actions["Quit"] = ForComponent<UIGameOver>(&UIGameOver::Quit);
  RegisterLayoutComponent("UIGameOver", std::move(over));

  // With no operations to add, the description can be passed straight to the registry as a
  // temporary.
  RegisterLayoutComponent("UIHud", LayoutType<UIHud>({RefField("uiCoins", &UIHud::uiCoins)}));
  using Pips = UILevelSectionsProgression;
  RegisterLayoutComponent("UILevelSectionsProgression",
                          LayoutType<Pips>({
                              ValueField("pipSpacing", &Pips::pipSpacing, AsFloat),
                              RefField("startSection", &Pips::startSection),
                              RefField("sectionPrefab", &Pips::sectionPrefab),
                              RefField("sectionsCont", &Pips::sectionsCont),
                          }));
  // Only "anim" has a default: left out, it resolves to the animator on the section's own object.
  // The other references carry no such default, so a layout that wants them set has to name their
  // objects.
  RegisterLayoutComponent("UISection", LayoutType<UISection>({
                                           RefField("anim", &UISection::anim, LayoutRefDefault::Own),
                                           RefField("levelTxt", &UISection::levelTxt),
                                           RefField("levelCont", &UISection::levelCont),
                                           RefField("completeMark", &UISection::completeMark),
                                           RefField("currentMark", &UISection::currentMark),
                                       }));
  // The two numbers have different lower bounds. An announceSeconds of 0 is refused by Positive,
  // while a tutorialDistance of 0 passes NonNegative.
  RegisterLayoutComponent("UIRaceCoach",
                          LayoutType<UIRaceCoach>({
                              RefField("announce", &UIRaceCoach::announce),
                              RefField("tutorial", &UIRaceCoach::tutorial),
                              RefField("tutorialHand", &UIRaceCoach::tutorialHand),
                              ValueField("announceSeconds", &UIRaceCoach::announceSeconds, Positive()),
                              ValueField("tutorialDistance", &UIRaceCoach::tutorialDistance, NonNegative()),
                          }));
  RegisterLayoutComponent("UIDisplayOnTouch", LayoutType<UIDisplayOnTouch>({
                                                  RefField("humanHandAnim", &UIDisplayOnTouch::humanHandAnim),
                                                  RefField("handImage", &UIDisplayOnTouch::handImage),
                                              }));
}

}  // namespace

// The last two calls bring in the victory and ads types, which are registered from here and not by
// RegisterBuiltinLayoutComponents. Adding them there as well would register the same names twice.
// A new group of screens needs its call in this list, or its names stay unknown to layouts.
void RegisterScreenLayoutComponents() {
  RegisterMenus();
  RegisterMainMenuAndSettings();
  RegisterRaceScreens();
  RegisterVictoryLayoutComponents();
  RegisterAdsLayoutComponents();
}

}  // namespace tilerush::content
