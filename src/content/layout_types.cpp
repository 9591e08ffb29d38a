/*
 * Registers the toolkit's widgets as layout component types and gathers all built-in registrations
 * into one call. Each type gets a reader that reports unknown members, adds the component to the
 * node's object, then fills its fields from JSON; members left out keep the component's own
 * defaults. The field names and reading shared by all menus are kept in two helpers, which the
 * screen types use too. Since the component is added before its values are read, a value that
 * throws cuts the reading short at that field.
 */
#include "content/layout_types.h"

#include "platform/animation/animator.h"
#include "toolkit/ui/text_wrapper.h"
#include "toolkit/ui/ui_incrementable_counter.h"
#include "toolkit/ui/ui_incrementable_gauge.h"
#include "toolkit/ui/ui_menus_controller.h"
#include "toolkit/ui/ui_reveal_after.h"
#include "toolkit/ui/ui_toggle_off_graphic.h"

namespace tilerush::content {

// The result holds views, not copies, and readers keep it for as long as their type is registered.
// Pass string literals, never the contents of a temporary string.
std::vector<std::string_view> MenuFields(std::initializer_list<std::string_view> more) {
  std::vector<std::string_view> fields{"animator", "toEnableOnShow", "hideOnBack"};
  fields.insert(fields.end(), more.begin(), more.end());
  return fields;
}

void ReadMenuFields(LayoutBuild& build, const Json& fields, toolkit::UIMenuBase& menu) {
  // Without a usable "animator" reference the menu takes the Animator on its own object, so a node
  // that carries one need not name it. The result may still be empty.
  if (!build.Ref(fields, "animator", menu.animator)) menu.animator = menu.GetComponent<engine::Animator>();
  build.Ref(fields, "toEnableOnShow", menu.toEnableOnShow);
  Optional(fields, "hideOnBack", menu.hideOnBack, AsBool);
}

namespace {

void RegisterTextWrapper() {
  LayoutComponentType type;
  type.read = [](LayoutBuild& build, engine::GameObject& object, const Json& fields) -> engine::Component& {
    build.Fields(fields, {"autoFind"});
    auto& wrapper = object.AddComponent<toolkit::TextWrapper>();
    Optional(fields, "autoFind", wrapper.autoFind, AsBool);
    return wrapper;
  };
  RegisterLayoutComponent("TextWrapper", std::move(type));
}

void RegisterCounter() {
  LayoutComponentType type;
  type.read = [](LayoutBuild& build, engine::GameObject& object, const Json& fields) -> engine::Component& {
    build.Fields(fields, {"delay", "incDuration", "animator", "text", "localized", "strFormat"});
    auto& counter = object.AddComponent<toolkit::UIIncrementableCounter>();
    Optional(fields, "delay", counter.delay, NonNegative("delay"));
    Optional(fields, "incDuration", counter.incDuration, NonNegative("incDuration"));
    build.Ref(fields, "animator", counter.animator);
    // The text defaults to a wrapper on the counter's own object, made when missing.
    if (!build.Ref(fields, "text", counter.text)) {
      // Only a wrapper that is already on the object when this runs is reused. Otherwise one is
      // added here, so `text` is set whichever way the reference failed.
      auto* wrapper = object.GetComponent<toolkit::TextWrapper>();
      counter.text = wrapper != nullptr ? wrapper : &object.AddComponent<toolkit::TextWrapper>();
    }
    Optional(fields, "localized", counter.localized, AsBool);
    Optional(fields, "strFormat", counter.strFormat, AsString);
    // Checked after both fields are read, since only a localized counter uses the format as a text
    // key. With "strFormat" left out, the component's default is what gets checked.
    if (counter.localized) build.CheckTextKey("strFormat", counter.strFormat);
    return counter;
  };
  RegisterLayoutComponent("UIIncrementableCounter", std::move(type));
}

void RegisterGauge() {
  LayoutComponentType type;
  type.read = [](LayoutBuild& build, engine::GameObject& object, const Json& fields) -> engine::Component& {
    // Names are matched exactly, including the lower-case "inc" in "levelincSpeed";
    // "levelIncSpeed" would be reported as unknown and have no effect.
    build.Fields(fields, {"incSpeed", "decSpeed", "levelincSpeed", "gaugeRect", "gaugeImage",
                          "imageMaxFillRatio", "x", "y", "smoothLevelUp", "smoothLevelDown"});
    auto& gauge = object.AddComponent<toolkit::UIIncrementableGauge>();
    Optional(fields, "incSpeed", gauge.incSpeed, NonNegative("incSpeed"));
    Optional(fields, "decSpeed", gauge.decSpeed, NonNegative("decSpeed"));
    Optional(fields, "levelincSpeed", gauge.levelincSpeed, NonNegative("levelincSpeed"));
    // Both references are optional and independent, so a gauge may name a rect, an image, both or
    // neither.
    build.Ref(fields, "gaugeRect", gauge.gaugeRect);
    build.Ref(fields, "gaugeImage", gauge.gaugeImage);
    Optional(fields, "imageMaxFillRatio", gauge.imageMaxFillRatio, Ratio("imageMaxFillRatio"));
    Optional(fields, "x", gauge.x, AsBool);
    Optional(fields, "y", gauge.y, AsBool);
    Optional(fields, "smoothLevelUp", gauge.smoothLevelUp, AsBool);
    Optional(fields, "smoothLevelDown", gauge.smoothLevelDown, AsBool);
    return gauge;
  };
  RegisterLayoutComponent("UIIncrementableGauge", std::move(type));
}

void RegisterMenus() {
  LayoutComponentType menu;
  menu.read = [](LayoutBuild& build, engine::GameObject& object, const Json& fields) -> engine::Component& {
    // Called without extra names, this allows just the three shared menu fields.
    build.Fields(fields, MenuFields());
    auto& m = object.AddComponent<toolkit::UIMenuBase>();
    ReadMenuFields(build, fields, m);
    return m;
  };
  // The action casts to UIMenuBase, so it would also work on any class derived from it.
  menu.actions["Show"] = ForComponent<toolkit::UIMenuBase>(&toolkit::UIMenuBase::Show);
  menu.actions["Hide"] = ForComponent<toolkit::UIMenuBase>(&toolkit::UIMenuBase::Hide);
  RegisterLayoutComponent("UIMenuBase", std::move(menu));

  LayoutComponentType controller;
  controller.read = [](LayoutBuild& build, engine::GameObject& object,
                       const Json& fields) -> engine::Component& {
    build.Fields(fields, {"defaultMenu"});
    auto& c = object.AddComponent<toolkit::UIMenusController>();
    build.Ref(fields, "defaultMenu", c.defaultMenu);
    return c;
  };
  // The controller offers "Back" alone; showing or hiding a given menu is bound to that menu's own
  // component.
  controller.actions["Back"] = ForComponent<toolkit::UIMenusController>(&toolkit::UIMenusController::Back);
  RegisterLayoutComponent("UIMenusController", std::move(controller));
}

void RegisterReveal() {
  LayoutComponentType type;
  type.read = [](LayoutBuild& build, engine::GameObject& object, const Json& fields) -> engine::Component& {
    build.Fields(fields, {"delay", "fade"});
    auto& reveal = object.AddComponent<toolkit::UIRevealAfter>();
    Optional(fields, "delay", reveal.delay, NonNegative("delay"));
    Optional(fields, "fade", reveal.fade, NonNegative("fade"));
    return reveal;
  };
  RegisterLayoutComponent("UIRevealAfter", std::move(type));
}

void RegisterToggleOffGraphic() {
  LayoutComponentType type;
  type.read = [](LayoutBuild& build, engine::GameObject& object, const Json& fields) -> engine::Component& {
    build.Fields(fields, {"offGraphic"});
    auto& off = object.AddComponent<toolkit::UIToggleOffGraphic>();
    // Has no fallback: left out, the reference stays as the component set it, and no fault is
    // raised.
    build.Ref(fields, "offGraphic", off.offGraphic);
    return off;
  };
  RegisterLayoutComponent("UIToggleOffGraphic", std::move(type));
}

}  // namespace

/// Every type the game's layouts may name. The screens of another room register
/// theirs with one line here.
void RegisterBuiltinLayoutComponents() {
  // Called once, by the first look-up. A type registered earlier under one of these names is
  // replaced here, so an override has to be registered after that look-up.
  RegisterTextWrapper();
  RegisterCounter();
  RegisterGauge();
  RegisterMenus();
  RegisterReveal();
  RegisterToggleOffGraphic();
  RegisterScreenLayoutComponents();
  RegisterDebugLayoutComponents();
}

}  // namespace tilerush::content
