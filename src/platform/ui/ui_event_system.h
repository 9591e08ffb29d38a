#pragma once
// UIEventSystem: routes presses and releases of pointers (fingers, the mouse) to the
// user interface of one scene.
//
//   PointerDown(id, point)   hit test at `point`; the nearest IPointerDownHandler on the
//                            topmost hit's object or its parents hears OnPointerDown,
//                            and the nearest IPointerClickHandler is remembered
//   PointerUp(id, point)     the handler that took the press hears OnPointerUp; when the
//                            release is over the same click handler, OnPointerClick
//   PointerCancel(id)        forgets the press (no up, no click)
//   IsPointerOverUI(point)   whether any graphic is hit there
//
// Answers whether a press or release was taken by the interface, so that input code
// can leave it out of the game. Handlers are kept by handle: a handler destroyed
// between press and release is simply skipped.

#include <vector>

#include "platform/core/ref.h"
#include "platform/math/vector.h"
#include "platform/ui/pointer_events.h"

namespace engine {

class Component;
class Scene;

class UIEventSystem {
 public:
  explicit UIEventSystem(Scene& scene) : scene_(scene) {}

  /// Answers whether a graphic was hit.
  bool PointerDown(int pointerId, Vector2 screenPoint);
  /// Answers whether the press had been taken by the interface.
  bool PointerUp(int pointerId, Vector2 screenPoint);
  void PointerCancel(int pointerId);
  bool IsPointerOverUI(Vector2 screenPoint) const;

 private:
  struct Press {
    int pointerId;
    Vector2 position;
    Ref<Component> downHandler;
    Ref<Component> upHandler;
    Ref<Component> clickHandler;
  };
  Press* Find(int pointerId);
  GameObject* HitObject(Vector2 screenPoint) const;

  Scene& scene_;
  std::vector<Press> presses_;
};

}  // namespace engine
