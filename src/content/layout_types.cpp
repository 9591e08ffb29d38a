/*
 * Fills the registry with the component types that layouts can name, and supplies the fields that
 * menu types share. RegisterBuiltinLayoutComponents is the entry point: it registers the toolkit
 * widgets here, then hands over to the screen and debug groups. MenuFields feeds the MenuType
 * template, which puts these fields before a menu's own.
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

// Returns a new vector on each call, which lets MenuType move the fields out and convert them to
// fields of the derived menu. A field added here therefore appears in every type built with
// MenuType.
std::vector<LayoutField<toolkit::UIMenuBase>> MenuFields() {
  using M = toolkit::UIMenuBase;
  return {
      RefField("animator", &M::animator, LayoutRefDefault::Own),
      RefField("toEnableOnShow", &M::toEnableOnShow),
      ValueField("hideOnBack", &M::hideOnBack, AsBool),
  };
}

namespace {

void RegisterToolkitTypes() {
  using toolkit::TextWrapper;
  RegisterLayoutComponent("TextWrapper",
                          LayoutType<TextWrapper>({ValueField("autoFind", &TextWrapper::autoFind, AsBool)}));

  using Counter = toolkit::UIIncrementableCounter;
  // LayoutType takes a second argument here, a check that looks at the counter as a whole, for a
  // rule that spans two fields.
  RegisterLayoutComponent(
      "UIIncrementableCounter",
      LayoutType<Counter>(
          {
              ValueField("delay", &Counter::delay, NonNegative("delay")),
              ValueField("incDuration", &Counter::incDuration, NonNegative("incDuration")),
              RefField("animator", &Counter::animator),
              // The text defaults to a wrapper on the counter's own object, made when missing.
              RefField("text", &Counter::text, LayoutRefDefault::OwnOrAdded),
              ValueField("localized", &Counter::localized, AsBool),
              ValueField("strFormat", &Counter::strFormat, AsString),
          },
          [](LayoutBuild& build, Counter& counter) {
            // strFormat is a text key only when localized is true; otherwise it is a literal
            // format and looking it up as a key would be wrong. The check depends on both fields
            // already holding the layout's values.
            if (counter.localized) build.CheckTextKey("strFormat", counter.strFormat);
          }));

  using Gauge = toolkit::UIIncrementableGauge;
  // Speeds have only a lower bound of zero, while imageMaxFillRatio goes through Ratio because it
  // is a share of the image's fill.
  RegisterLayoutComponent(
      "UIIncrementableGauge",
      LayoutType<Gauge>({
          ValueField("incSpeed", &Gauge::incSpeed, NonNegative("incSpeed")),
          ValueField("decSpeed", &Gauge::decSpeed, NonNegative("decSpeed")),
          ValueField("levelincSpeed", &Gauge::levelincSpeed, NonNegative("levelincSpeed")),
          RefField("gaugeRect", &Gauge::gaugeRect),
          RefField("gaugeImage", &Gauge::gaugeImage),
          ValueField("imageMaxFillRatio", &Gauge::imageMaxFillRatio, Ratio("imageMaxFillRatio")),
          ValueField("x", &Gauge::x, AsBool),
          ValueField("y", &Gauge::y, AsBool),
          ValueField("smoothLevelUp", &Gauge::smoothLevelUp, AsBool),
          ValueField("smoothLevelDown", &Gauge::smoothLevelDown, AsBool),
      }));

  RegisterLayoutComponent("UIMenuBase", MenuType<toolkit::UIMenuBase>());

  using Controller = toolkit::UIMenusController;
  // Kept in a local so that Back can be added before the move. The controller is not a menu itself
  // and so gets no Show or Hide.
  auto controller = LayoutType<Controller>({RefField("defaultMenu", &Controller::defaultMenu)});
  controller.actions["Back"] = ForComponent<Controller>(&Controller::Back);
  RegisterLayoutComponent("UIMenusController", std::move(controller));

  using Reveal = toolkit::UIRevealAfter;
  RegisterLayoutComponent("UIRevealAfter", LayoutType<Reveal>({
                                               ValueField("delay", &Reveal::delay, NonNegative("delay")),
                                               ValueField("fade", &Reveal::fade, NonNegative("fade")),
                                           }));

  using Off = toolkit::UIToggleOffGraphic;
  RegisterLayoutComponent("UIToggleOffGraphic", LayoutType<Off>({RefField("offGraphic", &Off::offGraphic)}));
}

}  // namespace

/// Every type the game's layouts may name. The screens of another room register
/// theirs with one line here.
void RegisterBuiltinLayoutComponents() {
  // A type has to be registered through one of these three calls to count as built in.
  RegisterToolkitTypes();
  RegisterScreenLayoutComponents();
  RegisterDebugLayoutComponents();
}

}  // namespace tilerush::content
