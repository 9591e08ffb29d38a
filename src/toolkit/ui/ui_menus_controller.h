#pragma once
// UIMenusController: on the root object of the user interface. At creation it finds
// every menu below it (inactive ones included) and from then on keeps the stack of
// shown menus, oldest first, and hands each back-key press to the topmost menu
// willing to take it.
//
//   defaultMenu      shown at creation, every other menu hidden (none: all hidden)
//   AllSubMenus()    every menu found at creation, in hierarchy order
//   popupStack       shown menus, one entry per Show not yet followed by a Hide
//   HideAll(), HideAllExcept(menu)   Hide() on every menu (but `menu`), in array order
//   PushPopup(menu), PopPopup(menu)  the stack's own operations (PopPopup removes
//                                    every entry of the menu)
//
// Back key (Escape, the phone's back button), once per frame: a copy of the stack is
// walked from the top, asking OnBack() of each menu until one answers true; menus
// that refuse are passed over. The walk runs over a copy because the menus it asks
// take themselves off the real stack. The copy's room is kept, so a press
// allocates nothing once the stack has been that deep.

#include <vector>

#include "platform/scene/component.h"
#include "toolkit/ui/ui_menu_base.h"

namespace toolkit {

class UIMenusController : public engine::Component {
  ENGINE_COMPONENT(UIMenusController)

 public:
  engine::Ref<UIMenuBase> defaultMenu;

  UIMenusController() = default;

  const std::vector<engine::Ref<UIMenuBase>>& AllSubMenus() const { return allSubMenus_; }
  void HideAll();
  /// With no `except`, hides every menu.
  void HideAllExcept(const UIMenuBase* except);
  void PushPopup(UIMenuBase* popup);
  void PopPopup(const UIMenuBase* popup);
  /// What a release of the back key does (also called by the frame when Escape is released).
  void Back();
  /// The topmost menu of the stack, or nullptr.
  UIMenuBase* Top() const;

  void Awake() override;
  void Update() override;

 protected:
  /// Called once for every menu found at creation.
  virtual void InitSubMenu(UIMenuBase& menu);

 public:
  static constexpr auto Fields() {
    return engine::FieldsOf<UIMenusController>(
        engine::Reference<&UIMenusController::defaultMenu>("defaultMenu"),
        engine::RunTime<&UIMenusController::popupStack>("popupStack"),
        engine::RunTime<&UIMenusController::allSubMenus_>("allSubMenus"),
        engine::RunTime<&UIMenusController::walk_>("walk"));
  }

 public:
  std::vector<engine::Ref<UIMenuBase>> popupStack;

 protected:
  std::vector<engine::Ref<UIMenuBase>> allSubMenus_;
  std::vector<engine::Ref<UIMenuBase>> walk_;
};

}  // namespace toolkit
