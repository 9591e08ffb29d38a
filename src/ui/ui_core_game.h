#pragma once
// UICoreGame: the race screen: level and score counters, the row of section pips,
// and a quit button guarded by a confirm popup.
//
//   OnSetup()   listens to the score controller's onScore (the score counter counts
//               to the new score); the pips' Setup
//   Show()      at each race start and after a revive: the level counts to index + 1
//               from what it showed, the score restarts at 0, the pips are rebuilt
//   TryQuit()   freezes the race (time scale 0) and asks: confirmed, an interstitial
//               has its chance with the race still frozen (no rival runs on while the
//               player waits), then the time scale comes back and AppController::Quit();
//               cancelled (also by the back key), the race goes on at time scale 1

#include "toolkit/ui/ui_incrementable_counter.h"
#include "ui/ui_confirm_popup.h"
#include "ui/ui_level_sections_progression.h"
#include "ui/ui_menu.h"

namespace tilerush {

class UICoreGame : public UIMenu {
  ENGINE_COMPONENT(UICoreGame)

 public:
  engine::Ref<toolkit::UIIncrementableCounter> level;
  engine::Ref<toolkit::UIIncrementableCounter> score;
  engine::Ref<UILevelSectionsProgression> sectionsProgression;
  engine::Ref<UIConfirmPopup> quitConfirmPopup;

  UICoreGame() = default;
  UICoreGame(const UICoreGame& other) = default;

  void OnSetup() override;
  void Show() override;
  void TryQuit();
  /// The back key in a race: the pause (quit) popup, as the pause button.
  bool OnBack() override;

 private:
  void OnScore();
};

}  // namespace tilerush
