#pragma once
// UIUtils: the questions the game asks of the user interface about touches.
//
//   IsInputBlocked(scene, point)   does the user interface take a touch at `point`?
//
// A touch is taken by the interface when one of the graphics hit at that point (see
// engine::UIRaycaster) carries a button or a UIInputBlocker; plain images, labels and
// invisible graphics let it through to the game. A scene without any user interface
// blocks nothing. This is the only place where the game asks that question.
//
// The hit list is kept between calls, so asking allocates nothing once it has grown.

#include "platform/math/vector.h"

namespace engine {
class Scene;
}

namespace tilerush {

namespace UIUtils {
/// Whether the user interface takes a touch at `inputPos` (screen pixels from the
/// bottom-left corner).
bool IsInputBlocked(const engine::Scene& scene, engine::Vector2 inputPos);
}  // namespace UIUtils

}  // namespace tilerush
