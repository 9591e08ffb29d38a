/*
 * Opens and closes a menu by keeping its active object, its place on the controller's popup stack
 * and its animator triggers in step. Animator parameters are optional throughout: a missing one is
 * skipped, and Hide then deactivates the object itself.
 */
#include "toolkit/ui/ui_menu_base.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "toolkit/ui/ui_menu_transition.h"
#include "toolkit/ui/ui_menus_controller.h"

namespace toolkit {

void UIMenuBase::Show() {
  engine::GameObject& self = GetGameObject();
  // Comes before the triggers, because GetAnimParameter finds nothing while the animator's object
  // is inactive.
  self.SetActive(true);
  if (engine::GameObject* extra = toEnableOnShow.Get()) extra->SetActive(true);
  // Clears a Hide still set from an earlier close, so it cannot compete with Show.
  ResetTrigger("Hide");
  SetTriggerIfPresent("Show");
  // Listeners run before the push, so IsShown() is still false for them unless the menu was
  // already stacked.
  onShow.Invoke(self.Name());
  if (UIMenusController* controller = menuController.Get())
    controller->PushPopup(this);
  else
    engine::Log::Error("UIMenuBase.Show: the menu " + self.Name() + " has no menu controller", this);
}

void UIMenuBase::Hide() {
  engine::GameObject& self = GetGameObject();
  // Listeners run before the pop, so a stacked menu still answers true to IsShown() here.
  onHide.Invoke(self.Name());
  if (UIMenusController* controller = menuController.Get())
    controller->PopPopup(this);
  else
    engine::Log::Error("UIMenuBase.Hide: the menu " + self.Name() + " has no menu controller", this);
  ResetTrigger("Show");
  if (!SetTriggerIfPresent("Hide")) self.SetActive(false);
}

bool UIMenuBase::OnBack() {
  if (!hideOnBack) return false;
  Hide();
  return true;
}

void UIMenuBase::SetMenuController(UIMenusController* controller) {
  menuController = controller;
}

void UIMenuBase::DisableNow() {
  GetGameObject().SetActive(false);
}

bool UIMenuBase::IsShown() const {
  const UIMenusController* controller = menuController.Get();
  if (controller == nullptr) return false;
  const auto& stack = controller->popupStack;
  // Any place in the stack counts, so a menu covered by another is still shown; whether the object
  // is active plays no part.
  return std::find(stack.begin(), stack.end(), this) != stack.end();
}

void UIMenuBase::OnInteraction(std::string_view interactionId) {
  onInteraction.Invoke(GetGameObject().Name(), std::string(interactionId));
}

std::optional<int> UIMenuBase::GetAnimParameter(std::string_view name) const {
  const engine::Animator* a = animator.Get();
  if (a == nullptr || !a->GetGameObject().ActiveSelf()) return std::nullopt;
  const int index = a->ParameterIndex(name);
  // A negative index means no such parameter; 0 is a valid one, which is why absence is an empty
  // optional.
  if (index < 0) return std::nullopt;
  return index;
}

void UIMenuBase::ResetTrigger(std::string_view id) {
  // An index is returned only with a live animator, so the dereference needs no null check.
  if (const auto index = GetAnimParameter(id)) animator->ResetTrigger(animator->ParameterAt(*index).name);
}

bool UIMenuBase::SetTriggerIfPresent(std::string_view name) {
  const auto index = GetAnimParameter(name);
  if (!index) return false;
  engine::Animator& a = *animator;
  a.SetTrigger(a.ParameterAt(*index).name);
  if (auto* transition = a.GetComponent<UIMenuTransition>()) transition->Wake();
  return true;
}

}  // namespace toolkit
