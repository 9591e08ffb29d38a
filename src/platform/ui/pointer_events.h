#pragma once
// What a user-interface component implements to hear touches routed to it by the
// UIEventSystem (ui_event_system.h). A component implements any of the handler
// interfaces; the event goes to the nearest one on the hit object or its parents.

#include "platform/core/ref.h"
#include "platform/math/vector.h"

namespace engine {

class GameObject;

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;           ///< screen pixels, origin at the lower-left corner
  Vector2 pressPosition;      ///< where the press began
  Ref<GameObject> hitObject;  ///< the topmost graphic's object under the pointer now, if any
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& event) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  /// Sent to the handler that took the press, wherever the pointer is released.
  virtual void OnPointerUp(const PointerEventData& event) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  /// Sent when a press is released over the same handler that took it.
  virtual void OnPointerClick(const PointerEventData& event) = 0;
};

}  // namespace engine
