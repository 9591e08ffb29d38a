#pragma once
// Toggle: an on/off switch.
//
//   IsOn()                    its state
//   SetIsOn(on)               changes the state; onValueChanged(on) fires on a change
//   SetIsOnWithoutNotify(on)  changes the state silently (screens initialising)
//   Click()                   a tap: flips the state when interactable
//   graphic                   shown (enabled) exactly while on, e.g. a check mark
//
// Setting the state works whether or not the toggle is interactable; only taps are
// refused.

#include "platform/core/event.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
  ENGINE_COMPONENT(Toggle)

 public:
  Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  Toggle() = default;
  Toggle(const Toggle& other) = default;

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  /// Flips the state when interactable; answers whether it did.
  bool Click();
  void OnPointerClick(const PointerEventData& event) override { Click(); }
  void OnEnable() override { ShowGraphic(); }

 private:
  void ShowGraphic();
  bool isOn_ = true;
};

}  // namespace engine
