#pragma once
// UIMenuBase: the base of every screen and popup. A menu shows and hides itself,
// with its animator's "Show" / "Hide" triggers when it has them, and answers the
// device's back key.
//
//   animator         plays the show and hide animations (optional)
//   toEnableOnShow   activated on every Show; never deactivated by the menu
//   hideOnBack       whether the back key closes the menu
//   onShow, onHide   fired with the menu object's name; onInteraction with the name
//                    and an interaction id (listeners are the scenes' business)
//   menuController   the UIMenusController that found the menu
//
//   Show()      activates the object (and toEnableOnShow), resets "Hide", sets "Show"
//               when the animator has it, fires onShow, goes on the controller's stack
//   Hide()      fires onHide, leaves the stack, resets "Show"; with a "Hide" parameter
//               the trigger is set and the object stays active until the hide
//               animation ends with DisableNow(); otherwise it is deactivated at once
//   OnBack()    hideOnBack: Hide() and true; otherwise false
//
// The animator is only asked while its own object is active (its own flag, not its
// parents'): a menu without animator, or whose animator lacks a parameter, skips
// that animation step. Whatever plays the animation (UIMenuTransition) is woken on
// each trigger, so an idle menu costs nothing per frame.

#include <optional>
#include <string>
#include <string_view>

#include "platform/animation/animator.h"
#include "platform/core/event.h"
#include "platform/scene/component.h"

namespace toolkit {

class UIMenusController;

using UIMenuEvent = engine::Event<std::string>;
using UIMenuInteractionEvent = engine::Event<std::string, std::string>;

class UIMenuBase : public engine::Component {
  ENGINE_COMPONENT(UIMenuBase)

 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::GameObject> toEnableOnShow;
  bool hideOnBack = false;
  UIMenuEvent onShow;
  UIMenuEvent onHide;
  UIMenuInteractionEvent onInteraction;
  engine::Ref<UIMenusController> menuController;

  UIMenuBase() = default;
  UIMenuBase(const UIMenuBase& other) = default;

  virtual void Show();
  virtual void Hide();
  virtual bool OnBack();

  /// Deactivates the menu's object at once (the end of a hide animation).
  void DisableNow();
  void SetMenuController(UIMenusController* controller);
  /// Whether the menu is on its controller's stack.
  bool IsShown() const;

 protected:
  /// Fires onInteraction(menu name, interactionId).
  void OnInteraction(std::string_view interactionId);
  void ResetTrigger(std::string_view id);
  /// The index of the animator's parameter named `name`, when the animator is set and
  /// its own object active; none otherwise.
  std::optional<int> GetAnimParameter(std::string_view name) const;

 private:
  /// Sets the trigger found by the probe; answers whether there was one.
  bool SetTriggerIfPresent(std::string_view name);
};

}  // namespace toolkit
