// The testers' debug panel as layout component types (data/layouts/debug.json):
// UIDebugToggle, UIDebug (ResetData, RestartLevel, QuitLevel, Rich, Poor, LevelUp,
// OpenLevels, OpenAbCohorts; toggle ToggleUI) and UIHoldButton.

#include "content/layout_types.h"
#include "toolkit/ui/ui_debug_toggle.h"
#include "toolkit/ui/ui_hold_button.h"
#include "ui/ui_debug.h"
#include "ui/ui_menu.h"

namespace tilerush::content {
namespace {

void RegisterToggle() {
  using T = toolkit::UIDebugToggle;
  // References left out of the layout stay empty, and values left out or null keep what the
  // component was constructed with.
  auto type = LayoutType<T>({
      RefField("debugToggle", &T::debugToggle),
      RefField("nonLockedPanel", &T::nonLockedPanel),
      RefField("lockedPanel", &T::lockedPanel),
      RefField("passwordPanel", &T::passwordPanel),
      RefField("holdUnlockButton", &T::holdUnlockButton),
      RefField("passInput", &T::passInput),
      RefField("passSumbitButton", &T::passSumbitButton),
      ValueField("lockInEditor", &T::lockInEditor, AsBool),
      ValueField("forceUnlockHideToggle", &T::forceUnlockHideToggle, AsBool),
      ValueField("tryOpenTapCount", &T::tryOpenTapCount,
                 [](const Json& v) {
                   // AsInt reads the value as an integer first; the trip through float only lets
                   // InRange do the check, and loses nothing for 1 to 20. So 5 comes back as 5,
                   // while 0 and 21 are faults that stop the read of this component.
                   return static_cast<int32_t>(
                       InRange(static_cast<float>(AsInt(v)), 1.0f, 20.0f, "tryOpenTapCount"));
                 }),
      ValueField("maxTryOpenDt", &T::maxTryOpenDt, Positive("maxTryOpenDt")),
  });
  // The keys are separate from the method names they happen to match: renaming a method leaves
  // layouts working, renaming a key does not.
  type.actions["ToggleClicked"] = ForComponent<T>(&T::ToggleClicked);
  type.actions["SubmitPassword"] = ForComponent<T>(&T::SubmitPassword);
  RegisterLayoutComponent("UIDebugToggle", std::move(type));
}

void RegisterDebug() {
  // All five are references without a fallback. A broken one is reported and left empty while the
  // remaining ones are still read, so one bad path does not cost the whole panel.
  auto type = LayoutType<UIDebug>({
      RefField("infos", &UIDebug::infos),
      RefField("ui", &UIDebug::ui),
      RefField("searchResultList", &UIDebug::searchResultList),
      RefField("searchResultMenu", &UIDebug::searchResultMenu),
      RefField("searchResultButtonPrefab", &UIDebug::searchResultButtonPrefab),
  });
  type.actions["ResetData"] = ForComponent<UIDebug>(&UIDebug::ResetData);
  type.actions["RestartLevel"] = ForComponent<UIDebug>(&UIDebug::RestartLevel);
  type.actions["QuitLevel"] = ForComponent<UIDebug>(&UIDebug::QuitLevel);
  type.actions["Rich"] = ForComponent<UIDebug>(&UIDebug::Rich);
  type.actions["Poor"] = ForComponent<UIDebug>(&UIDebug::Poor);
  type.actions["LevelUp"] = ForComponent<UIDebug>(&UIDebug::LevelUp);
  type.actions["OpenLevels"] = ForComponent<UIDebug>(&UIDebug::OpenLevels);
  type.actions["OpenAbCohorts"] = ForComponent<UIDebug>(&UIDebug::OpenAbCohorts);
  // Goes into the map for toggles, not the one for plain actions, so a lookup of "ToggleUI" in
  // type.actions finds nothing.
  type.toggleActions["ToggleUI"] = ForComponent<UIDebug>(&UIDebug::ToggleUI);
  // The move empties the local type, so new actions must be added above this line.
  RegisterLayoutComponent("UIDebug", std::move(type));
}

void RegisterHoldButton() {
  using H = toolkit::UIHoldButton;
  // Positive sets a floor of 0.0001, so a hold of 0 is refused; leaving the member out keeps the
  // button's own duration.
  RegisterLayoutComponent(
      "UIHoldButton",
      LayoutType<H>({ValueField("holdDuration", &H::holdDuration, Positive("holdDuration"))}));
}

}  // namespace

// The three helpers have internal linkage, so other source files can reach these registrations
// only through this function.
void RegisterDebugLayoutComponents() {
  RegisterToggle();
  RegisterDebug();
  RegisterHoldButton();
}

}  // namespace tilerush::content
