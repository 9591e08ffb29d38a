#pragma once
// Graphic: the base of everything a canvas draws and a touch can hit (images,
// labels, custom graphics).
//
//   color                       tint, multiplied by the canvas groups' alpha when drawn
//   raycastTarget               whether touches can hit it at all
//   Rect()                      its RectTransform (nullptr on a plain Transform: never hit)
//   GetCanvas()                 the nearest enabled canvas above it
//   EffectiveAlpha()            color.a times the canvas groups' alpha
//   IsRaycastLocationValid(p)   custom hit shapes: asked for screen points already
//                               inside the rect (true by default)
//   Draws()                     false for graphics that only catch touches
//
// A graphic is hit where its rect covers the point, while it is enabled on an active
// object under an active screen-space canvas and no canvas group above lets touches
// through (see ui_raycaster.h).

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/scene/component.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  RectTransform* Rect() const;
  Canvas* GetCanvas() const;
  float EffectiveAlpha() const;
  virtual bool IsRaycastLocationValid(Vector2 screenPoint) const { return true; }
  virtual bool Draws() const { return true; }

 protected:
  Graphic() = default;
  Graphic(const Graphic& other) = default;
};

}  // namespace engine
