#pragma once
// UIToggleOffGraphic: shows a graphic while the toggle on its object is off (a
// crossed-out speaker over the sound toggle).
//
//   offGraphic   the graphic whose object is active exactly while the toggle is off
//   toggle       the Toggle on the same object, found at creation when not set; a
//                missing toggle is logged as an error and the component does nothing

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/toggle.h"

namespace toolkit {

class UIToggleOffGraphic : public engine::Component {
  ENGINE_COMPONENT(UIToggleOffGraphic)

 public:
  engine::Ref<engine::Graphic> offGraphic;

  UIToggleOffGraphic() = default;

  void Awake() override;
  void OnDestroy() override;

 private:
  void Show(bool isOn) const;

 public:
  static constexpr auto Fields() {
    return engine::FieldsOf<UIToggleOffGraphic>(
        engine::Reference<&UIToggleOffGraphic::offGraphic>("offGraphic"),
        engine::RunTime<&UIToggleOffGraphic::toggle>("toggle"),
        engine::RunTime<&UIToggleOffGraphic::listener_>("listener"),
        engine::RunTime<&UIToggleOffGraphic::listening_>("listening"));
  }

 public:
  engine::Ref<engine::Toggle> toggle;

 protected:
  engine::ListenerHandle listener_{};
  bool listening_ = false;
};

}  // namespace toolkit
