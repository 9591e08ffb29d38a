#pragma once
// UIUtils: user-interface elements and the 3D world, and touches and the interface.
//
//   AlignToWorldPosition(p, element)   places an element over a world point, as the
//                                      scene's main camera sees it
//   AlignToWorldObject(object, element) the same over an object's world position
//   IsInputBlocked(scene, point)       does the user interface take a touch at `point`?
//
// Aligning: the element's local position becomes the point's place on its canvas,
// measured from the canvas's centre, less the offset of the element's parent from the
// canvas (both divided by the canvas's horizontal scale). A point behind the camera
// (or on its plane), a scene without a camera or an element outside any canvas leaves
// the element where it was.
//
// A touch is taken by the interface when one of the graphics hit at that point (see
// engine::UIRaycaster) carries a button or a UIInputBlocker; plain images, labels and
// invisible graphics let it through to the game. A scene without any user interface
// blocks nothing. This is the only place where the game asks that question.
//
// Neither allocates: the hit list is kept between calls.

#include "platform/math/vector.h"

namespace engine {
class RectTransform;
class Scene;
class Transform;
}  // namespace engine

namespace toolkit {

namespace UIUtils {
void AlignToWorldPosition(const engine::Vector3& targetWorldPosition, engine::RectTransform& uiObjectToAlign);
void AlignToWorldObject(const engine::Transform& worldObject, engine::RectTransform& uiObjectToAlign);
/// Whether the user interface takes a touch at `inputPos` (screen pixels from the
/// bottom-left corner).
bool IsInputBlocked(const engine::Scene& scene, engine::Vector2 inputPos);
}  // namespace UIUtils

}  // namespace toolkit
