/*
 * Turns pointer presses and releases into handler calls, keeping one record per pressed pointer. A
 * press hit-tests the screen, looks up its handlers from the hit object upwards and stores them;
 * the release takes that record out, then notifies the handlers. A press on a graphic without
 * handlers is still recorded, so its release also counts as taken.
 */
#include "platform/ui/ui_event_system.h"

#include <algorithm>

#include "platform/scene/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_raycaster.h"

namespace engine {
namespace {

/// The nearest enabled component implementing `Handler` on `go` or its parents.
template <class Handler>
Component* FindHandler(GameObject* go) {
  for (; go != nullptr; go = go->ParentObject())
    for (size_t i = 0; i < go->ComponentCount(); ++i) {
      Component& c = go->ComponentAt(i);
      // Disabled or inactive handlers are passed over, and the search goes on to the parents.
      if (ComponentCast<Handler>(&c) != nullptr && c.IsActiveAndEnabled()) return &c;
    }
  return nullptr;
}

PointerEventData MakeEvent(int pointerId, Vector2 position, Vector2 pressPosition, GameObject* hit) {
  PointerEventData e;
  e.pointerId = pointerId;
  e.position = position;
  e.pressPosition = pressPosition;
  e.hitObject = Ref<GameObject>(hit);
  return e;
}

}  // namespace

GameObject* UIEventSystem::HitObject(Vector2 screenPoint) const {
  Graphic* g = UIRaycaster::Raycast(scene_, screenPoint);
  return g != nullptr ? &g->GetGameObject() : nullptr;
}

UIEventSystem::Press* UIEventSystem::Find(int pointerId) {
  for (Press& p : presses_)
    if (p.pointerId == pointerId) return &p;
  return nullptr;
}

bool UIEventSystem::PointerDown(int pointerId, Vector2 screenPoint) {
  PointerCancel(pointerId);  // a press without its release: the new one replaces it
  GameObject* hit = HitObject(screenPoint);
  if (hit == nullptr) return false;
  // Each handler is looked up separately, so down, up and click may go to components on different
  // objects.
  presses_.push_back({pointerId, screenPoint, Ref<Component>(FindHandler<IPointerDownHandler>(hit)),
                      Ref<Component>(FindHandler<IPointerUpHandler>(hit)),
                      Ref<Component>(FindHandler<IPointerClickHandler>(hit))});
  // A copy is needed because a handler that changes presses_ could invalidate a reference into it.
  const Press press = presses_.back();  // handlers may press or cancel other pointers
  if (Component* down = press.downHandler.Get())
    dynamic_cast<IPointerDownHandler*>(down)->OnPointerDown(
        MakeEvent(pointerId, screenPoint, screenPoint, hit));
  return true;
}

bool UIEventSystem::PointerUp(int pointerId, Vector2 screenPoint) {
  Press* found = Find(pointerId);
  if (found == nullptr) return false;
  const Press press = *found;
  // Removed before any handler runs, so a handler that starts a new press with this id does not
  // have it erased here. The copy above outlives the record.
  std::erase_if(presses_, [&](const Press& p) { return p.pointerId == pointerId; });
  GameObject* hit = HitObject(screenPoint);
  const PointerEventData event = MakeEvent(pointerId, screenPoint, press.position, hit);
  if (Component* up = press.upHandler.Get()) dynamic_cast<IPointerUpHandler*>(up)->OnPointerUp(event);
  Component* click = press.clickHandler.Get();
  // Looked up again from the release point, so pressing a button's label and releasing on its icon
  // still clicks. The lookup follows OnPointerUp, so a handler disabled there gets no click.
  if (click != nullptr && hit != nullptr && FindHandler<IPointerClickHandler>(hit) == click)
    dynamic_cast<IPointerClickHandler*>(click)->OnPointerClick(event);
  return true;
}

void UIEventSystem::PointerCancel(int pointerId) {
  std::erase_if(presses_, [&](const Press& p) { return p.pointerId == pointerId; });
}

bool UIEventSystem::IsPointerOverUI(Vector2 screenPoint) const {
  return HitObject(screenPoint) != nullptr;
}

}  // namespace engine
