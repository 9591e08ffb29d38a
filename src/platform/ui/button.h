#pragma once
// Button: fires onClick when tapped.
//
//   onClick     listeners run in the order added
//   Click()     a tap, as the event system or a test delivers it: nothing happens
//               unless the button is interactable (see selectable.h)

#include "platform/core/event.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  ENGINE_COMPONENT(Button)

 public:
  Event<> onClick;

  Button() = default;
  Button(const Button& other) = default;

  /// Fires onClick when the button is interactable; answers whether it fired.
  bool Click();
  void OnPointerClick(const PointerEventData& event) override { Click(); }
};

}  // namespace engine
