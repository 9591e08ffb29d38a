#pragma once
// A screen-space canvas over a 1080 x 1920 screen, and helpers to hang elements on it.

#include <memory>
#include <string>

#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace engine::uitest {

inline RectTransform& AddElement(Scene& scene, Transform& parent, std::string name, Vector2 anchoredPosition,
                                 Vector2 size) {
  GameObject& go = scene.CreateGameObject(std::move(name), &parent, std::make_unique<RectTransform>());
  auto& rect = static_cast<RectTransform&>(go.GetTransform());
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(anchoredPosition);
  return rect;
}

inline Canvas& AddCanvas(Scene& scene, std::string name, int sortingOrder = 0) {
  GameObject& go = scene.CreateGameObject(std::move(name), nullptr, std::make_unique<RectTransform>());
  go.SetActive(false);  // fields first, then the canvas lays itself out when enabled
  Canvas& canvas = go.AddComponent<Canvas>();
  canvas.sortingOrder = sortingOrder;
  go.SetActive(true);
  return canvas;
}

}  // namespace engine::uitest
