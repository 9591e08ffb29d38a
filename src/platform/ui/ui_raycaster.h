#pragma once
// The hit test of the user interface: which graphics lie under a screen point.
//
//   UIRaycaster::RaycastAll(scene, point, out)   every hit, topmost first
//   UIRaycaster::Raycast(scene, point)           the topmost hit, or nullptr
//
// A graphic is hit when the point lies inside its rect (rotation and scale included)
// and its own shape test agrees, while it is a raycast target, enabled on an active
// object, under an enabled screen-space canvas, and no canvas group above it lets
// touches through. World-space canvases take no touches. Alpha plays no part: an
// invisible graphic still catches touches.
//
// Order: higher canvas sorting order first; within one order, what is drawn later is
// on top: later siblings over earlier ones, children over parents, canvases enabled
// later over earlier ones.
//
// Screen points are pixels with the origin at the lower-left corner, y up. Results
// hold plain pointers: use them within the frame.

#include <vector>

#include "platform/math/vector.h"

namespace engine {

class Canvas;
class Graphic;
class Scene;

struct UIRaycastHit {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  ///< the nearest canvas above the graphic
  int sortingOrder = 0;
  int drawIndex = 0;  ///< position in drawing order over all canvases (higher on top)
};

class UIRaycaster {
 public:
  /// Appends the hits at `screenPoint` to `out`, topmost first.
  static void RaycastAll(const Scene& scene, Vector2 screenPoint, std::vector<UIRaycastHit>& out);
  /// The topmost graphic at `screenPoint`, or nullptr.
  static Graphic* Raycast(const Scene& scene, Vector2 screenPoint);
};

}  // namespace engine
