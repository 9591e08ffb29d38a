#pragma once
// Graphics that draw nothing.
//
//   UITouchable           catches every touch over its whole rect (its hit test always
//                         agrees): a touch area bigger than what it shows
//   UINonDrawingGraphic   draws nothing; its hit test is the plain graphic's
//
// Neither blocks game input by itself (see UIUtils::IsInputBlocked): pair them with
// a button or a UIInputBlocker for that.

#include "platform/ui/graphic.h"

namespace toolkit {

class UITouchable : public engine::Graphic {
  ENGINE_COMPONENT(UITouchable)

 public:
  UITouchable() = default;
  UITouchable(const UITouchable& other) = default;

  bool IsRaycastLocationValid(engine::Vector2 screenPoint) const override { return true; }
  bool Draws() const override { return false; }
};

class UINonDrawingGraphic : public engine::Graphic {
  ENGINE_COMPONENT(UINonDrawingGraphic)

 public:
  UINonDrawingGraphic() = default;
  UINonDrawingGraphic(const UINonDrawingGraphic& other) = default;

  bool Draws() const override { return false; }
};

}  // namespace toolkit
