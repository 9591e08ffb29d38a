#pragma once
// UIHoldButton: fires onHold once a press on its element has lasted longer than
// holdDuration seconds of game time.
//
//   holdDuration   seconds (editor-set)
//   onHold         fired once per press, on the first frame the press has lasted
//                  strictly longer than holdDuration
//   holdTime       game clock at the press; -1 while not pressed
//
// Releasing (anywhere) ends the press; holding on after onHold fired fires no more.
// The button is called every frame only while pressed.

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_events.h"

namespace toolkit {

class UIHoldButton : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler {
  ENGINE_COMPONENT(UIHoldButton)

 public:
  float holdDuration = 1.0f;
  engine::Event<> onHold;
  double holdTime = -1.0;

  UIHoldButton() = default;
  UIHoldButton(const UIHoldButton& other) = default;

  void OnPointerDown(const engine::PointerEventData& event) override;
  void OnPointerUp(const engine::PointerEventData& event) override;
  void Update() override;
  void OnDisable() override;
};

}  // namespace toolkit
