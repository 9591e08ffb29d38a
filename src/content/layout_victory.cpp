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

// Describes the victory menu. The counters, containers and button are references to other objects
// in the layout; only collectDuration is a plain number, and 0 is accepted for it.
void RegisterVictory() {
  auto victory = MenuType<UIVictory>({
      RefField("scoreCounter", &UIVictory::scoreCounter),
      RefField("levelCounter", &UIVictory::levelCounter),
      RefField("best", &UIVictory::best),
      RefField("result", &UIVictory::result),
      RefField("continueCoins", &UIVictory::continueCoins),
      RefField("continueNoCoins", &UIVictory::continueNoCoins),
      RefField("currencyMultiplierGaugeButton", &UIVictory::currencyMultiplierGaugeButton),
      ValueField("collectDuration", &UIVictory::collectDuration, NonNegative()),
  });
  // These two keys join the Show and Hide entries that MenuType has already made. They must be in
  // place before the description is moved into the registry on the next statement but one.
  victory.actions["CollectAndContinue"] = ForComponent<UIVictory>(&UIVictory::CollectAndContinue);
  victory.actions["Continue"] = ForComponent<UIVictory>(&UIVictory::Continue);
  RegisterLayoutComponent("UIVictory", std::move(victory));
}

// Registers the offer and the gauge it points to as two separate types. The offer reaches its
// gauge through the "gaugeMultiply" reference, so a layout places each component on an object and
// links them by path.
void RegisterMultiplier() {
  using Offer = UIValueForGaugeMultiply;
  // Built with LayoutType, so the offer has ButtonTapped as its one operation here and cannot be
  // shown or hidden by name as a menu can.
  auto offer = LayoutType<Offer>({
      ValueField("delayStayMultiply", &Offer::delayStayMultiply, NonNegative()),
      RefField("gaugeMultiply", &Offer::gaugeMultiply),
      RefField("multiplier", &Offer::multiplier),
      RefField("counter", &Offer::counter),
      RefField("button", &Offer::button),
  });
  offer.actions["ButtonTapped"] = ForComponent<Offer>(&Offer::ButtonTapped);
  RegisterLayoutComponent("UIValueForGaugeMultiply", std::move(offer));

  using G = UIGaugeMultiply;
  // Curves and vectors are written inline in the layout and converted by AsCurve and AsVector3;
  // the cursor is the only reference. Both durations may be 0 but not negative.
  RegisterLayoutComponent("UIGaugeMultiply",
                          LayoutType<G>({
                              RefField("cursor", &G::cursor),
                              ValueField("valueMultiplyWithTime", &G::valueMultiplyWithTime, AsCurve),
                              ValueField("moveDelta", &G::moveDelta, AsVector3),
                              ValueField("moveCurve", &G::moveCurve, AsCurve),
                              ValueField("moveDuration", &G::moveDuration, NonNegative()),
                              ValueField("moveRotationDuration", &G::moveRotationDuration, NonNegative()),
                              ValueField("rotationDelta", &G::rotationDelta, AsVector3),
                          }));
}

void RegisterCoins() {
  // maxPoppingCoins is the one value here with an upper bound: 5000 is refused, as is -1. The time
  // values are only kept from being negative, and the group delta is a vector whose components may
  // have either sign.
  RegisterLayoutComponent(
      "UICoins",
      LayoutType<UICoins>({
          RefField("coinsCounter", &UICoins::coinsCounter),
          RefField("poppingCurrencyPrefab", &UICoins::poppingCurrencyPrefab),
          RefField("currencyTargetPos", &UICoins::currencyTargetPos),
          RefField("poppingCont", &UICoins::poppingCont),
          ValueField("maxPoppingCoins", &UICoins::maxPoppingCoins, IntInRange(0, 1000)),
          ValueField("minPoppinCoinDT", &UICoins::minPoppinCoinDT, NonNegative()),
          ValueField("maxPoppingCoinGroupDuration", &UICoins::maxPoppingCoinGroupDuration, NonNegative()),
          ValueField("maxPoppingCoinGroupDelta", &UICoins::maxPoppingCoinGroupDelta, AsVector3),
      }));
  using M = toolkit::UIMoveToTarget;
  // Unlike the references, the two flags and the curves need no other object to exist, so they can
  // be read from the component's own JSON alone.
  RegisterLayoutComponent("UIMoveToTarget", LayoutType<M>({
                                                RefField("target", &M::target),
                                                ValueField("initialDelay", &M::initialDelay, NonNegative()),
                                                ValueField("animDuration", &M::animDuration, NonNegative()),
                                                ValueField("xCurve", &M::xCurve, AsCurve),
                                                ValueField("yCurve", &M::yCurve, AsCurve),
                                                ValueField("autoStart", &M::autoStart, AsBool),
                                                ValueField("destroyOnEnd", &M::destroyOnEnd, AsBool),
                                            }));
  // The empty list means there is nothing to configure. The registration still matters, because it
  // is what lets a layout put the component on an object by name.
  RegisterLayoutComponent("PooledObject", LayoutType<toolkit::PooledObject>({}));
}

}  // namespace

// Called from RegisterScreenLayoutComponents. A new helper in the unnamed namespace above takes
// effect only once it is called here.
void RegisterVictoryLayoutComponents() {
  RegisterVictory();
  RegisterMultiplier();
  RegisterCoins();
}

}  // namespace tilerush::content
