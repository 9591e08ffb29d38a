#pragma once
// UIMainMenu: the home screen: level, best score, version, the start control and
// the settings button.
//
//   Show()           the version's long name, the best score and the level number
//                    (index + 1) shown at once; then the privacy banner and the banner
//   StartGame()      AppController::Go() (bound to the start control)
//   OpenSettings()   hides the cross promotion when `hasCrossPromo`, shows `settings`
//   OnBack()         the back key asks whether to leave (`leavePopup`); yes closes the game
//
// Empty references are skipped. A start tapped again while the race already runs
// does nothing: only a level prepared behind the menu starts.

#include "toolkit/ui/text_wrapper.h"
#include "toolkit/ui/ui_incrementable_counter.h"
#include "ui/ui_menu.h"

namespace tilerush {

class UISettings;
class UIConfirmPopup;

/// The build's version as the screens show it ("1.4.27").
std::string VersionLongName();

class UIMainMenu : public UIMenu {
  ENGINE_COMPONENT(UIMainMenu)

 public:
  engine::Ref<toolkit::TextWrapper> version;
  engine::Ref<toolkit::UIIncrementableCounter> level;
  engine::Ref<toolkit::UIIncrementableCounter> bestScore;
  bool hasCrossPromo = false;
  engine::Ref<UISettings> settings;
  engine::Ref<UIConfirmPopup> leavePopup;  ///< may be missing: the back key then does nothing

  UIMainMenu() = default;
  UIMainMenu(const UIMainMenu& other) = default;

  void Show() override;
  void StartGame();
  void OpenSettings();
  bool OnBack() override;
};

}  // namespace tilerush
