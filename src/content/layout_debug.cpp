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

// Builds a component type from its list of allowed fields and a typed `read`, so callers write
// only the part that differs. The component is added before `read` runs, so a fault thrown by
// `read` leaves it on the object with the fields set so far. The lambda keeps copies of both
// arguments, but the fields are string_views: pass string literals or other text that outlives the
// registry.
template <class T>
LayoutComponentType Type(std::vector<std::string_view> fields,
                         std::function<void(LayoutBuild&, const Json&, T&)> read) {
  LayoutComponentType type;
  type.read = [fields, read](LayoutBuild& build, engine::GameObject& object,
                             const Json& j) -> engine::Component& {
    build.Fields(j, fields);
    T& component = object.AddComponent<T>();
    read(build, j, component);
    return component;
  };
  return type;
}

// Registers the toggle with its references, options and two button operations. References go
// through the build, which can look up other objects of the layout, while plain values are read
// straight from the JSON.
void RegisterToggle() {
  auto type = Type<toolkit::UIDebugToggle>(
      {"debugToggle", "nonLockedPanel", "lockedPanel", "lockInEditor", "tryOpenTapCount", "maxTryOpenDt",
       "passwordPanel", "holdUnlockButton", "passInput", "passSumbitButton", "forceUnlockHideToggle"},
      [](LayoutBuild& b, const Json& j, toolkit::UIDebugToggle& t) {
        b.Ref(j, "debugToggle", t.debugToggle);
        b.Ref(j, "nonLockedPanel", t.nonLockedPanel);
        b.Ref(j, "lockedPanel", t.lockedPanel);
        b.Ref(j, "passwordPanel", t.passwordPanel);
        b.Ref(j, "holdUnlockButton", t.holdUnlockButton);
        b.Ref(j, "passInput", t.passInput);
        b.Ref(j, "passSumbitButton", t.passSumbitButton);
        Optional(j, "lockInEditor", t.lockInEditor, AsBool);
        Optional(j, "forceUnlockHideToggle", t.forceUnlockHideToggle, AsBool);
        // The count goes through float only to reuse InRange: 3 passes as 3.0 and comes back as 3,
        // while 0 and 21 are refused. Values in 1-20 are exact in float, so the cast back loses
        // nothing.
        Optional(j, "tryOpenTapCount", t.tryOpenTapCount, [](const Json& v) {
          return static_cast<int32_t>(InRange(static_cast<float>(AsInt(v)), 1.0f, 20.0f, "tryOpenTapCount"));
        });
        // Zero is refused here, as Positive starts at 1e-4.
        Optional(j, "maxTryOpenDt", t.maxTryOpenDt, Positive("maxTryOpenDt"));
      });
  type.actions["ToggleClicked"] =
      ForComponent<toolkit::UIDebugToggle>(&toolkit::UIDebugToggle::ToggleClicked);
  type.actions["SubmitPassword"] =
      ForComponent<toolkit::UIDebugToggle>(&toolkit::UIDebugToggle::SubmitPassword);
  RegisterLayoutComponent("UIDebugToggle", std::move(type));
}

void RegisterDebug() {
  auto type =
      Type<UIDebug>({"infos", "ui", "searchResultList", "searchResultMenu", "searchResultButtonPrefab"},
                    [](LayoutBuild& b, const Json& j, UIDebug& d) {
                      b.Ref(j, "infos", d.infos);
                      b.Ref(j, "ui", d.ui);
                      b.Ref(j, "searchResultList", d.searchResultList);
                      b.Ref(j, "searchResultMenu", d.searchResultMenu);
                      b.Ref(j, "searchResultButtonPrefab", d.searchResultButtonPrefab);
                    });
  // These names are what a layout's button writes as its "action", so renaming one breaks the
  // layouts that use it.
  type.actions["ResetData"] = ForComponent<UIDebug>(&UIDebug::ResetData);
  type.actions["RestartLevel"] = ForComponent<UIDebug>(&UIDebug::RestartLevel);
  type.actions["QuitLevel"] = ForComponent<UIDebug>(&UIDebug::QuitLevel);
  type.actions["Rich"] = ForComponent<UIDebug>(&UIDebug::Rich);
  type.actions["Poor"] = ForComponent<UIDebug>(&UIDebug::Poor);
  type.actions["LevelUp"] = ForComponent<UIDebug>(&UIDebug::LevelUp);
  type.actions["OpenLevels"] = ForComponent<UIDebug>(&UIDebug::OpenLevels);
  type.actions["OpenAbCohorts"] = ForComponent<UIDebug>(&UIDebug::OpenAbCohorts);
  // Toggle operations live in their own map because they also take the new on/off value. A button
  // asking for "ToggleUI" does not find it, nor does a toggle asking for "Rich".
  type.toggleActions["ToggleUI"] = ForComponent<UIDebug>(&UIDebug::ToggleUI);
  RegisterLayoutComponent("UIDebug", std::move(type));
}

// Has no operations of its own; when "holdDuration" is absent the component's default stays.
void RegisterHoldButton() {
  RegisterLayoutComponent("UIHoldButton",
                          Type<toolkit::UIHoldButton>(
                              {"holdDuration"}, [](LayoutBuild&, const Json& j, toolkit::UIHoldButton& h) {
                                Optional(j, "holdDuration", h.holdDuration, Positive("holdDuration"));
                              }));
}

}  // namespace

void RegisterDebugLayoutComponents() {
  RegisterToggle();
  RegisterDebug();
  RegisterHoldButton();
}

}  // namespace tilerush::content
