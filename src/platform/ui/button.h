#pragma once
// Button: fires onClick when tapped.
//
//   onClick     listeners run in the order added
//   Click()     a tap, as the event system or a test delivers it: nothing happens
//               unless the button is interactable (see selectable.h)
//   IsPressed() a finger is down on it (while interactable): the drawing moves the
//               button's face and content down by pressOffset design units

#include "platform/core/event.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"

namespace engine {

class Button : public Selectable,
               public IPointerClickHandler,
               public IPointerDownHandler,
               public IPointerUpHandler {
  ENGINE_COMPONENT(Button)

 public:
  Event<> onClick;
  float pressOffset = 8.0f;

  Button() = default;
  Button(const Button& other) = default;

  /// Fires onClick when the button is interactable; answers whether it fired.
  bool Click();
  void OnPointerClick(const PointerEventData& event) override { Click(); }
  void OnPointerDown(const PointerEventData& event) override { pressed_ = true; }
  void OnPointerUp(const PointerEventData& event) override { pressed_ = false; }
  bool IsPressed() const { return pressed_ && IsInteractable(); }
  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

}  // namespace engine
