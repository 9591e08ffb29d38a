/*
 * Switches a graphic's object to the opposite of the toggle, once at creation and then from a
 * listener that is removed when the component is destroyed.
 */
#include "toolkit/ui/ui_toggle_off_graphic.h"

#include "platform/log/log.h"
#include "platform/scene/game_object.h"

namespace toolkit {

void UIToggleOffGraphic::Awake() {
  if (!toggle) toggle = GetComponent<engine::Toggle>();
  engine::Toggle* t = toggle.Get();
  if (t == nullptr) {
    engine::Log::Error("UIToggleOffGraphic needs a Toggle on its object", this);
    return;
  }
  listener_ = t->onValueChanged.Add([this](bool isOn) { Show(isOn); });
  listening_ = true;
  // The listener hears only later changes, so the present state is applied here.
  Show(t->IsOn());
}

void UIToggleOffGraphic::OnDestroy() {
  // When Awake found no toggle, there is no handle to remove.
  if (engine::Toggle* t = toggle.Get(); t != nullptr && listening_) t->onValueChanged.Remove(listener_);
  listening_ = false;
}

void UIToggleOffGraphic::Show(bool isOn) const {
  if (engine::Graphic* g = offGraphic.Get()) g->GetGameObject().SetActive(!isOn);
}

}  // namespace toolkit
