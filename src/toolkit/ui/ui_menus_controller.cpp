/*
 * Awake gathers the menus, gives each its controller and settles which one starts shown.
 * Afterwards menus enter and leave popupStack through PushPopup and PopPopup, and its last entry
 * is the topmost. Update polls the key, and Back offers the press down the stack until a menu
 * accepts.
 */
#include "toolkit/ui/ui_menus_controller.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace toolkit {

void UIMenusController::Awake() {
  std::vector<UIMenuBase*> found;
  GetGameObject().GetComponentsInChildren(found, true);
  allSubMenus_.assign(found.begin(), found.end());
  // Done before any Show or Hide here: a menu reaches the stack through its controller.
  for (UIMenuBase* menu : found) InitSubMenu(*menu);
  if (UIMenuBase* menu = defaultMenu.Get()) {
    menu->Show();
    HideAllExcept(menu);
  } else {
    HideAll();
  }
  SetProcess(engine::Process::Update, true);
}

void UIMenusController::InitSubMenu(UIMenuBase& menu) {
  menu.SetMenuController(this);
}

void UIMenusController::HideAll() {
  HideAllExcept(nullptr);
}

void UIMenusController::HideAllExcept(const UIMenuBase* except) {
  // Runs over allSubMenus_, not the stack, because Hide takes menus off the stack during the loop.
  for (const engine::Ref<UIMenuBase>& ref : allSubMenus_)
    if (UIMenuBase* menu = ref.Get(); menu != nullptr && menu != except) menu->Hide();
}

void UIMenusController::PushPopup(UIMenuBase* popup) {
  popupStack.emplace_back(popup);
}

void UIMenusController::PopPopup(const UIMenuBase* popup) {
  std::erase_if(popupStack, [popup](const engine::Ref<UIMenuBase>& entry) { return entry.Get() == popup; });
}

UIMenuBase* UIMenusController::Top() const {
  return popupStack.empty() ? nullptr : popupStack.back().Get();
}

void UIMenusController::Update() {
  const engine::Input* input = Scene().GetSystem<engine::Input>();
  if (input != nullptr && input->GetKeyUp(engine::Key::Escape)) Back();
}

void UIMenusController::Back() {
  walk_.assign(popupStack.begin(), popupStack.end());
  // With three menus on the stack and the newest refusing, the second is asked next; if it
  // accepts, the oldest is not asked.
  for (auto it = walk_.rbegin(); it != walk_.rend(); ++it)
    if (UIMenuBase* menu = it->Get(); menu != nullptr && menu->OnBack()) break;
  walk_.clear();
}

}  // namespace toolkit
