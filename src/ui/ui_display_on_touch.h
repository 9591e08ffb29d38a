#pragma once
// UIDisplayOnTouch: a hand image that follows the finger while it touches the
// screen, when the definitions ask for it (CoreDef.showHumanHand, the tutorial hand).
//
//   before the first frame   hidden: "IsVisible" false
//   every frame              pressed := showHumanHand and the primary pointer held; the
//                            hand moves to the pointer; a change of pressed sets
//                            "IsVisible" (and shows or hides `handImage`)
//
// Switching the definitions' flag off while the finger is down hides the hand on
// the next frame.

#include <memory>

#include "base/core_def.h"
#include "platform/animation/animator.h"
#include "platform/scene/component.h"
#include "platform/ui/image.h"

namespace tilerush {

class UIDisplayOnTouch : public engine::Component {
  ENGINE_COMPONENT(UIDisplayOnTouch)

 public:
  std::shared_ptr<tilerush::CoreDef> CoreDef;
  engine::Ref<engine::Animator> humanHandAnim;
  bool isShown = false;
  /// The hand's image, shown while the hand is (optional).
  engine::Ref<engine::Image> handImage;

  UIDisplayOnTouch() = default;
  UIDisplayOnTouch(const UIDisplayOnTouch& other) = default;

  void Start() override;
  void Update() override;

 private:
  void SetShown(bool shown);
};

}  // namespace tilerush
