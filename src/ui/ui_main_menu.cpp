/*
 * Fills the home screen and turns its buttons into calls on the app controller, the settings
 * screen and the leave popup. Show reads everything afresh, so a new best score or level appears
 * on each return to the menu. StartGame is guarded by the core's state machine rather than by
 * whether the menu is visible.
 */
#include "ui/ui_main_menu.h"

#include "app/app_controller.h"
#include "core/core_controller.h"
#include "platform/host/stop_signals.h"
#include "toolkit/data/version_data.h"
#include "ui/publisher.h"
#include "ui/ui_confirm_popup.h"
#include "ui/ui_settings.h"

namespace tilerush {

std::string VersionLongName() {
  // Without version data a default-constructed VersionData supplies the text, so callers get a
  // string either way.
  const std::optional<toolkit::VersionData> data = toolkit::VersionUtils::GetVersionData();
  return data ? data->GetVersionLongName() : toolkit::VersionData{}.GetVersionLongName();
}

void UIMainMenu::Show() {
  UIMenu::Show();
  if (toolkit::TextWrapper* v = version.Get()) v->SetText(VersionLongName());
  if (AppController* app = appController.Get()) {
    if (toolkit::UIIncrementableCounter* best = bestScore.Get()) best->Init(app->GetBestScore());
    if (toolkit::UIIncrementableCounter* l = level.Get()) l->Init(app->GetPlayerLevel() + 1);
  }
  Publisher::ShowGDPRBanner();
  Publisher::ShowBanner();
}

void UIMainMenu::StartGame() {
  AppController* app = appController.Get();
  if (app == nullptr) return;
  // A second tap (or one during the hide) must not start a race already running.
  const CoreController* core = app->coreGame.Get();
  // Only GS_WARMUP lets the start through. With no core there is no state to check, and Go() is
  // still called.
  if (core != nullptr && core->GameStateMachine.CurrentState() != &core->GS_WARMUP) return;
  app->Go();
}

void UIMainMenu::OpenSettings() {
  if (hasCrossPromo) Publisher::HideCrossPromo();
  if (UISettings* s = settings.Get()) s->Show();
}

}  // namespace tilerush

namespace tilerush {

bool UIMainMenu::OnBack() {
  UIConfirmPopup* popup = leavePopup.Get();
  if (popup == nullptr) return false;
  // Declining needs no work, hence the empty second callback. A repeated back key leaves the open
  // popup as it is, yet counts as used.
  if (!popup->IsShown()) popup->Show([] { engine::RequestStop(); }, [] {});
  return true;
}

}  // namespace tilerush
