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

/// A menu type: its reader after the menu's own fields, and Show / Hide as actions.
template <class T>
LayoutComponentType MenuType(std::initializer_list<std::string_view> fields,
                             std::function<void(LayoutBuild&, const Json&, T&)> read) {
  LayoutComponentType type;
  const std::vector<std::string_view> known = MenuFields(fields);
  type.read = [known, read](LayoutBuild& build, engine::GameObject& object,
                            const Json& j) -> engine::Component& {
    build.Fields(j, known);
    T& menu = object.AddComponent<T>();
    ReadMenuFields(build, j, menu);
    if (read) read(build, j, menu);
    return menu;
  };
  type.actions["Show"] = ForComponent<T>(&T::Show);
  type.actions["Hide"] = ForComponent<T>(&T::Hide);
  return type;
}

/// A plain component type with its reader.
template <class T>
LayoutComponentType PlainType(std::initializer_list<std::string_view> fields,
                              std::function<void(LayoutBuild&, const Json&, T&)> read) {
  LayoutComponentType type;
  const std::vector<std::string_view> known(fields);
  type.read = [known, read](LayoutBuild& build, engine::GameObject& object,
                            const Json& j) -> engine::Component& {
    build.Fields(j, known);
    T& component = object.AddComponent<T>();
    if (read) read(build, j, component);
    return component;
  };
  return type;
}

void RegisterMenus() {
  RegisterLayoutComponent("UIMenu", MenuType<UIMenu>({}, nullptr));

  auto popup = MenuType<UIConfirmPopup>({"confirmButton", "cancelButton"},
                                        [](LayoutBuild& b, const Json& j, UIConfirmPopup& m) {
                                          b.Ref(j, "confirmButton", m.confirmButton);
                                          b.Ref(j, "cancelButton", m.cancelButton);
                                        });
  popup.actions["Show"] = [](engine::Component& c) {
    if (auto* m = dynamic_cast<UIConfirmPopup*>(&c)) m->Show();
  };
  popup.actions["Confirm"] = ForComponent<UIConfirmPopup>(&UIConfirmPopup::Confirm);
  popup.actions["Cancel"] = ForComponent<UIConfirmPopup>(&UIConfirmPopup::Cancel);
  RegisterLayoutComponent("UIConfirmPopup", std::move(popup));

  RegisterLayoutComponent("UIRootController",
                          PlainType<UIRootController>({"mainMenu", "coreGame", "gameOver", "victory", "hud"},
                                                      [](LayoutBuild& b, const Json& j, UIRootController& r) {
                                                        b.Ref(j, "mainMenu", r.mainMenu);
                                                        b.Ref(j, "coreGame", r.coreGame);
                                                        b.Ref(j, "gameOver", r.gameOver);
                                                        b.Ref(j, "victory", r.victory);
                                                        b.Ref(j, "hud", r.hud);
                                                      }));
}

void RegisterMainMenuAndSettings() {
  auto main =
      MenuType<UIMainMenu>({"version", "level", "bestScore", "hasCrossPromo", "settings", "leavePopup"},
                           [](LayoutBuild& b, const Json& j, UIMainMenu& m) {
                             b.Ref(j, "version", m.version);
                             b.Ref(j, "level", m.level);
                             b.Ref(j, "bestScore", m.bestScore);
                             Optional(j, "hasCrossPromo", m.hasCrossPromo, AsBool);
                             b.Ref(j, "settings", m.settings);
                             b.Ref(j, "leavePopup", m.leavePopup);
                           });
  main.actions["StartGame"] = ForComponent<UIMainMenu>(&UIMainMenu::StartGame);
  main.actions["OpenSettings"] = ForComponent<UIMainMenu>(&UIMainMenu::OpenSettings);
  RegisterLayoutComponent("UIMainMenu", std::move(main));

  auto settings = MenuType<UISettings>(
      {"version", "vibrationToggle", "soundsToggle", "musicToggle", "colorBlindToggle", "gdprButton"},
      [](LayoutBuild& b, const Json& j, UISettings& m) {
        b.Ref(j, "version", m.version);
        b.Ref(j, "vibrationToggle", m.vibrationToggle);
        b.Ref(j, "soundsToggle", m.soundsToggle);
        b.Ref(j, "musicToggle", m.musicToggle);
        b.Ref(j, "colorBlindToggle", m.colorBlindToggle);
        b.Ref(j, "gdprButton", m.gdprButton);
      });
  settings.actions["ShowGdpr"] = ForComponent<UISettings>(&UISettings::ShowGdpr);
  settings.toggleActions["ToggleVibrate"] = ForComponent<UISettings>(&UISettings::ToggleVibrate);
  settings.toggleActions["ToggleAudio"] = ForComponent<UISettings>(&UISettings::ToggleAudio);
  settings.toggleActions["ToggleMusic"] = ForComponent<UISettings>(&UISettings::ToggleMusic);
  settings.toggleActions["ToggleColorBlind"] = ForComponent<UISettings>(&UISettings::ToggleColorBlind);
  RegisterLayoutComponent("UISettings", std::move(settings));
}

void RegisterRaceScreens() {
  auto race = MenuType<UICoreGame>({"level", "score", "sectionsProgression", "quitConfirmPopup"},
                                   [](LayoutBuild& b, const Json& j, UICoreGame& m) {
                                     b.Ref(j, "level", m.level);
                                     b.Ref(j, "score", m.score);
                                     b.Ref(j, "sectionsProgression", m.sectionsProgression);
                                     b.Ref(j, "quitConfirmPopup", m.quitConfirmPopup);
                                   });
  race.actions["TryQuit"] = ForComponent<UICoreGame>(&UICoreGame::TryQuit);
  RegisterLayoutComponent("UICoreGame", std::move(race));

  auto over = MenuType<UIGameOver>({"retryCont", "respawnCont", "respawnGauge", "reason", "place"},
                                   [](LayoutBuild& b, const Json& j, UIGameOver& m) {
                                     b.Ref(j, "retryCont", m.retryCont);
                                     b.Ref(j, "respawnCont", m.respawnCont);
                                     b.Ref(j, "respawnGauge", m.respawnGauge);
                                     b.Ref(j, "reason", m.reason);
                                     b.Ref(j, "place", m.place);
                                   });
  over.actions["Revive"] = ForComponent<UIGameOver>(&UIGameOver::Revive);
  over.actions["NoThanks"] = ForComponent<UIGameOver>(&UIGameOver::NoThanks);
  over.actions["Quit"] = ForComponent<UIGameOver>(&UIGameOver::Quit);
  RegisterLayoutComponent("UIGameOver", std::move(over));

  RegisterLayoutComponent("UIHud", PlainType<UIHud>({"uiCoins"}, [](LayoutBuild& b, const Json& j, UIHud& h) {
                            b.Ref(j, "uiCoins", h.uiCoins);
                          }));
  RegisterLayoutComponent(
      "UILevelSectionsProgression",
      PlainType<UILevelSectionsProgression>({"startSection", "sectionPrefab", "sectionsCont", "pipSpacing"},
                                            [](LayoutBuild& b, const Json& j, UILevelSectionsProgression& p) {
                                              Optional(j, "pipSpacing", p.pipSpacing, AsFloat);
                                              b.Ref(j, "startSection", p.startSection);
                                              b.Ref(j, "sectionPrefab", p.sectionPrefab);
                                              b.Ref(j, "sectionsCont", p.sectionsCont);
                                            }));
  RegisterLayoutComponent(
      "UISection", PlainType<UISection>({"anim", "levelTxt", "levelCont", "completeMark", "currentMark"},
                                        [](LayoutBuild& b, const Json& j, UISection& s) {
                                          if (!b.Ref(j, "anim", s.anim))
                                            s.anim = s.GetComponent<engine::Animator>();
                                          b.Ref(j, "levelTxt", s.levelTxt);
                                          b.Ref(j, "levelCont", s.levelCont);
                                          b.Ref(j, "completeMark", s.completeMark);
                                          b.Ref(j, "currentMark", s.currentMark);
                                        }));
  RegisterLayoutComponent(
      "UIRaceCoach",
      PlainType<UIRaceCoach>({"announce", "tutorial", "tutorialHand", "announceSeconds", "tutorialDistance"},
                             [](LayoutBuild& b, const Json& j, UIRaceCoach& c) {
                               b.Ref(j, "announce", c.announce);
                               b.Ref(j, "tutorial", c.tutorial);
                               b.Ref(j, "tutorialHand", c.tutorialHand);
                               Optional(j, "announceSeconds", c.announceSeconds, Positive());
                               Optional(j, "tutorialDistance", c.tutorialDistance, NonNegative());
                             }));
  RegisterLayoutComponent("UIDisplayOnTouch",
                          PlainType<UIDisplayOnTouch>({"humanHandAnim", "handImage"},
                                                      [](LayoutBuild& b, const Json& j, UIDisplayOnTouch& d) {
                                                        b.Ref(j, "humanHandAnim", d.humanHandAnim);
                                                        b.Ref(j, "handImage", d.handImage);
                                                      }));
}

}  // namespace

void RegisterScreenLayoutComponents() {
  RegisterMenus();
  RegisterMainMenuAndSettings();
  RegisterRaceScreens();
  RegisterVictoryLayoutComponents();
  RegisterAdsLayoutComponents();
}

}  // namespace tilerush::content
