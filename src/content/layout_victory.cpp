// The victory screen, its multiplier offer and the HUD's coins as layout component
// types, with the operations their buttons are bound to by name.

#include "content/layout_types.h"
#include "toolkit/pooling/pooled_object.h"
#include "toolkit/ui/ui_move_to_target.h"
#include "ui/ui_coins.h"
#include "ui/ui_gauge_multiply.h"
#include "ui/ui_value_for_gauge_multiply.h"
#include "ui/ui_victory.h"

namespace tilerush::content {
namespace {

/// A component type whose reader checks `fields` and then reads into a new T.
template <class T>
LayoutComponentType TypeOf(std::vector<std::string_view> fields,
                           std::function<void(LayoutBuild&, const Json&, T&)> read) {
  LayoutComponentType type;
  type.read = [fields = std::move(fields), read](LayoutBuild& build, engine::GameObject& object,
                                                 const Json& j) -> engine::Component& {
    build.Fields(j, fields);
    T& component = object.AddComponent<T>();
    if constexpr (std::is_base_of_v<toolkit::UIMenuBase, T>) ReadMenuFields(build, j, component);
    if (read) read(build, j, component);
    return component;
  };
  return type;
}

void RegisterVictory() {
  auto victory = TypeOf<UIVictory>(
      MenuFields({"scoreCounter", "levelCounter", "best", "continueCoins", "continueNoCoins",
                  "currencyMultiplierGaugeButton", "collectDuration", "result"}),
      [](LayoutBuild& b, const Json& j, UIVictory& v) {
        b.Ref(j, "scoreCounter", v.scoreCounter);
        b.Ref(j, "levelCounter", v.levelCounter);
        b.Ref(j, "best", v.best);
        b.Ref(j, "result", v.result);
        b.Ref(j, "continueCoins", v.continueCoins);
        b.Ref(j, "continueNoCoins", v.continueNoCoins);
        b.Ref(j, "currencyMultiplierGaugeButton", v.currencyMultiplierGaugeButton);
        Optional(j, "collectDuration", v.collectDuration, NonNegative());
      });
  victory.actions["Show"] = ForComponent<UIVictory>(&UIVictory::Show);
  victory.actions["Hide"] = ForComponent<UIVictory>(&UIVictory::Hide);
  victory.actions["CollectAndContinue"] = ForComponent<UIVictory>(&UIVictory::CollectAndContinue);
  victory.actions["Continue"] = ForComponent<UIVictory>(&UIVictory::Continue);
  RegisterLayoutComponent("UIVictory", std::move(victory));
}

void RegisterMultiplier() {
  auto offer = TypeOf<UIValueForGaugeMultiply>(
      {"delayStayMultiply", "gaugeMultiply", "multiplier", "counter", "button"},
      [](LayoutBuild& b, const Json& j, UIValueForGaugeMultiply& v) {
        Optional(j, "delayStayMultiply", v.delayStayMultiply, NonNegative());
        b.Ref(j, "gaugeMultiply", v.gaugeMultiply);
        b.Ref(j, "multiplier", v.multiplier);
        b.Ref(j, "counter", v.counter);
        b.Ref(j, "button", v.button);
      });
  offer.actions["ButtonTapped"] =
      ForComponent<UIValueForGaugeMultiply>(&UIValueForGaugeMultiply::ButtonTapped);
  RegisterLayoutComponent("UIValueForGaugeMultiply", std::move(offer));

  RegisterLayoutComponent(
      "UIGaugeMultiply",
      TypeOf<UIGaugeMultiply>({"cursor", "valueMultiplyWithTime", "moveDelta", "moveCurve", "moveDuration",
                               "moveRotationDuration", "rotationDelta"},
                              [](LayoutBuild& b, const Json& j, UIGaugeMultiply& g) {
                                b.Ref(j, "cursor", g.cursor);
                                Optional(j, "valueMultiplyWithTime", g.valueMultiplyWithTime, AsCurve);
                                Optional(j, "moveDelta", g.moveDelta, AsVector3);
                                Optional(j, "moveCurve", g.moveCurve, AsCurve);
                                Optional(j, "moveDuration", g.moveDuration, NonNegative());
                                Optional(j, "moveRotationDuration", g.moveRotationDuration, NonNegative());
                                Optional(j, "rotationDelta", g.rotationDelta, AsVector3);
                              }));
}

void RegisterCoins() {
  RegisterLayoutComponent(
      "UICoins",
      TypeOf<UICoins>(
          {"coinsCounter", "poppingCurrencyPrefab", "currencyTargetPos", "poppingCont", "maxPoppingCoins",
           "minPoppinCoinDT", "maxPoppingCoinGroupDuration", "maxPoppingCoinGroupDelta"},
          [](LayoutBuild& b, const Json& j, UICoins& c) {
            b.Ref(j, "coinsCounter", c.coinsCounter);
            b.Ref(j, "poppingCurrencyPrefab", c.poppingCurrencyPrefab);
            b.Ref(j, "currencyTargetPos", c.currencyTargetPos);
            b.Ref(j, "poppingCont", c.poppingCont);
            Optional(j, "maxPoppingCoins", c.maxPoppingCoins, IntInRange(0, 1000));
            Optional(j, "minPoppinCoinDT", c.minPoppinCoinDT, NonNegative());
            Optional(j, "maxPoppingCoinGroupDuration", c.maxPoppingCoinGroupDuration, NonNegative());
            Optional(j, "maxPoppingCoinGroupDelta", c.maxPoppingCoinGroupDelta, AsVector3);
          }));
  RegisterLayoutComponent(
      "UIMoveToTarget",
      TypeOf<toolkit::UIMoveToTarget>(
          {"target", "initialDelay", "animDuration", "xCurve", "yCurve", "autoStart", "destroyOnEnd"},
          [](LayoutBuild& b, const Json& j, toolkit::UIMoveToTarget& m) {
            b.Ref(j, "target", m.target);
            Optional(j, "initialDelay", m.initialDelay, NonNegative());
            Optional(j, "animDuration", m.animDuration, NonNegative());
            Optional(j, "xCurve", m.xCurve, AsCurve);
            Optional(j, "yCurve", m.yCurve, AsCurve);
            Optional(j, "autoStart", m.autoStart, AsBool);
            Optional(j, "destroyOnEnd", m.destroyOnEnd, AsBool);
          }));
  RegisterLayoutComponent("PooledObject", TypeOf<toolkit::PooledObject>({}, nullptr));
}

}  // namespace

void RegisterVictoryLayoutComponents() {
  RegisterVictory();
  RegisterMultiplier();
  RegisterCoins();
}

}  // namespace tilerush::content
