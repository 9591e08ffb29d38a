#pragma once
// UIOverheadLayout: the labels over the characters give way instead of overlapping.
//
// Every frame, each character's overhead label is measured where the camera shows it
// (a rectangle in viewport units, from the label canvas's size and scale). The
// player's label always shows; a rival's label fades out while it would cover the
// player's, a nearer rival's, or the interface's band at the top of the screen
// (`hudTop`, a share of the screen's height), and fades back once it is clear.
//
//   core        the race whose characters are laid out
//   hudTop      the top band the interface keeps (0.28: the section pips and score)
//   fadeSpeed   alpha per second of the fades

#include <vector>

#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace engine {
class CanvasGroup;
}

namespace tilerush {

class CoreController;

class UIOverheadLayout : public engine::Component {
  ENGINE_COMPONENT(UIOverheadLayout)

 public:
  engine::Ref<CoreController> core;
  float hudTop = 0.28f;
  float fadeSpeed = 8.0f;

  UIOverheadLayout() = default;
  UIOverheadLayout(const UIOverheadLayout& other) = default;

  void Awake() override;
  void LateUpdate() override;

  /// A label's place on screen, in viewport units.
  struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  };

 private:
  struct Label {
    engine::CanvasGroup* group;
    Box box;
    float depth;
    bool player;
  };
  // Scratch lists kept between frames so that laying out the labels allocates nothing once
  // they have room for the race's characters.
  std::vector<Label> labels_;
  std::vector<Box> shown_;
};

}  // namespace tilerush
