/*
 * Runs the caller's action for a confirmed or cancelled popup, at most once per showing. Show
 * stores both actions and clears answered_; the buttons and the back key lead to Answer, which
 * sets the flag, empties both actions and runs the chosen one, and then the popup hides.
 */
#include "ui/ui_confirm_popup.h"

#include "platform/core/while_alive.h"
#include "platform/scene/game_object.h"

namespace tilerush {

void UIConfirmPopup::Awake() {
  if (engine::Button* b = confirmButton.Get())
    b->onClick.Add(engine::WhileAlive<&UIConfirmPopup::Confirm>(this));
  if (engine::Button* b = cancelButton.Get())
    b->onClick.Add(engine::WhileAlive<&UIConfirmPopup::Cancel>(this));
}

void UIConfirmPopup::Show(std::function<void()> confirm, std::function<void()> cancel) {
  onConfirm = std::move(confirm);
  onCancel = std::move(cancel);
  answered_ = false;
  if (engine::Button* b = cancelButton.Get()) b->GetGameObject().SetActive(static_cast<bool>(onCancel));
  UIMenu::Show();
}

void UIConfirmPopup::Answer(std::function<void()>& action) {
  // The flag is also true before the first Show, so an early tap runs no action.
  if (answered_) return;
  answered_ = true;
  // Taken out first: the action may show the popup again with new actions.
  std::function<void()> run = std::move(action);
  onConfirm = nullptr;
  onCancel = nullptr;
  if (run) run();
}

void UIConfirmPopup::Confirm() {
  Answer(onConfirm);
  Hide();
}

void UIConfirmPopup::Cancel() {
  Answer(onCancel);
  Hide();
}

bool UIConfirmPopup::OnBack() {
  Cancel();
  return true;
}

}  // namespace tilerush
