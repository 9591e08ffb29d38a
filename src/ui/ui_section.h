#pragma once
// UISection: one pip of the row of sections on the race screen.
//
//   SetLevel(level)            shows `levelCont` and writes the level in plain digits
//   Refresh(current, complete) the animator's bools "Current" and "Complete"; the pip's
//                              own marks follow them too: `completeMark` active while
//                              complete, `currentMark` while current (optional)

#include <cstdint>

#include "platform/animation/animator.h"
#include "platform/scene/component.h"
#include "toolkit/ui/text_wrapper.h"

namespace tilerush {

class UISection : public engine::Component {
  ENGINE_COMPONENT(UISection)

 public:
  engine::Ref<engine::Animator> anim;
  engine::Ref<toolkit::TextWrapper> levelTxt;
  engine::Ref<engine::GameObject> levelCont;
  engine::Ref<engine::GameObject> completeMark;
  engine::Ref<engine::GameObject> currentMark;

  UISection() = default;
  UISection(const UISection& other) = default;

  void SetLevel(int64_t level);
  void Refresh(bool current, bool complete);
};

}  // namespace tilerush
