#pragma once
// UIConfirmPopup: a yes/no popup that runs the caller's action on either answer.
//
//   Show(confirm, cancel)   keeps both actions (cancel may be empty: its button is
//                           then hidden) and shows the popup
//   Confirm() / Cancel()    the action of that answer, if any, then Hide()
//   OnBack()                Cancel(), and true even without a cancel action
//
// The buttons are bound at creation: confirmButton runs Confirm, cancelButton Cancel.
// An answer is taken once per showing: a second tap on a popup already leaving runs
// nothing, so a tap storm cannot run an action twice.

#include <functional>

#include "platform/ui/button.h"
#include "ui/ui_menu.h"

namespace tilerush {

/// The popup's answer callbacks and whether it answered: a clone has neither.
class UIConfirmPopupState : public UIMenu {
 public:
  std::function<void()> onConfirm;
  std::function<void()> onCancel;

 protected:
  UIConfirmPopupState() = default;
  /// Copies the base only: a copy starts with the initial state.
  UIConfirmPopupState(const UIConfirmPopupState& other) : UIMenu(other) {}

  bool answered_ = true;
};

class UIConfirmPopup : public UIConfirmPopupState {
  ENGINE_COMPONENT(UIConfirmPopup)

 public:
  engine::Ref<engine::Button> confirmButton;
  engine::Ref<engine::Button> cancelButton;

  UIConfirmPopup() = default;
  UIConfirmPopup(const UIConfirmPopup& other) = default;

  void Show(std::function<void()> confirm, std::function<void()> cancel);
  void Show() override { UIMenu::Show(); }
  void Confirm();
  void Cancel();
  bool OnBack() override;

  void Awake() override;

 private:
  /// The action of the answer, taken once: the popup answers only once per showing.
  void Answer(std::function<void()>& action);
};

}  // namespace tilerush
