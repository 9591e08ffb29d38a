/*
 * Turns an object path into a press and release on screen. Find resolves the path, CanTap tells
 * whether the object would respond, and Tap sends the events and reports whether they landed on
 * it. Tap does not call CanTap itself, so callers check first.
 */
#include "scenes/autoplay/screen_tapper.h"

#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_raycaster.h"

namespace tilerush {

engine::GameObject* ScreenTapper::Find(engine::GameObject& root, std::string_view path) {
  engine::GameObject* at = &root;
  while (!path.empty() && at != nullptr) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    // "Revive/Button" gives the name "Revive" and leaves "Button"; the last name leaves an empty
    // path, which ends the loop. An empty path from the start returns the root.
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    engine::GameObject* next = nullptr;
    for (int i = 0; i < at->ChildCount() && next == nullptr; ++i)
      if (at->ChildAt(i).Name() == name) next = &at->ChildAt(i);
    at = next;
  }
  return at;
}

bool ScreenTapper::CanTap(const engine::GameObject* object) {
  if (object == nullptr || !object->ActiveInHierarchy()) return false;
  // An object with both controls is judged by its button alone.
  if (const auto* button = object->GetComponent<engine::Button>()) return button->IsInteractable();
  if (const auto* toggle = object->GetComponent<engine::Toggle>()) return toggle->IsInteractable();
  return false;
}

bool ScreenTapper::Tap(const engine::GameObject& object) {
  const auto* rect = dynamic_cast<const engine::RectTransform*>(&object.GetTransform());
  if (rect == nullptr) return false;
  engine::Vector3 corners[4];
  rect->WorldCorners(corners);
  // Corners 0 and 2 are opposite: (10, 20) and (110, 60) give the centre (60, 40).
  const engine::Vector2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
  // What a finger there really touches: the target, or something covering it.
  const engine::Graphic* top = engine::UIRaycaster::Raycast(scene_, centre);
  bool reaches = false;
  // The topmost graphic is often a child of the button, such as its label, so the parents are
  // searched too.
  for (const engine::GameObject* at = top != nullptr ? &top->GetGameObject() : nullptr;
       at != nullptr && !reaches; at = at->ParentObject())
    reaches = at == &object;
  // Sent even when the target is covered; the covering object then gets the tap and the answer is
  // false.
  events_.PointerDown(kPointerId, centre);
  events_.PointerUp(kPointerId, centre);
  return reaches;
}

}  // namespace tilerush
