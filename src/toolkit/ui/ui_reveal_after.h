#pragma once
// UIRevealAfter: keeps an element out of sight and out of reach for a moment each
// time it is shown, then fades it in (a "No thanks" that appears after the offer
// had a chance to be seen).
//
//   delay   unscaled seconds after the element becomes active before it fades in
//   fade    unscaled seconds of the fade (0: it appears at once)
//   group   the canvas group it drives, found on its object (and added there when
//           missing) at creation
//
// While waiting the group is transparent and neither interactable nor hit by touches,
// so a tap meant for what used to be there cannot land on it. It runs only from its
// showing until the fade ends: a revealed element costs nothing per frame.

#include "platform/scene/component.h"
#include "platform/ui/canvas_group.h"

namespace toolkit {

class UIRevealAfter : public engine::Component {
  ENGINE_COMPONENT(UIRevealAfter)

 public:
  float delay = 1.5f;
  float fade = 0.25f;
  engine::Ref<engine::CanvasGroup> group;

  UIRevealAfter() = default;

  /// 0 hidden ... 1 fully shown.
  float Revealed() const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Apply() const;

 public:
  static constexpr auto Fields() {
    return engine::FieldsOf<UIRevealAfter>(engine::Designer<&UIRevealAfter::delay>("delay"),
                                           engine::Designer<&UIRevealAfter::fade>("fade"),
                                           engine::Reference<&UIRevealAfter::group>("group"),
                                           engine::RunTime<&UIRevealAfter::elapsed_>("elapsed"));
  }

 protected:
  float elapsed_ = 0.0f;  ///< unscaled seconds since the element was shown
};

}  // namespace toolkit
