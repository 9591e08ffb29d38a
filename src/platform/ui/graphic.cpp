/*
 * Answers a graphic's layout, canvas and opacity questions from its object and ancestors at each
 * call, so reparenting leaves no stored result to update.
 */
#include "platform/ui/graphic.h"

#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::Rect() const {
  return ComponentCast<RectTransform>(&GetTransform());
}

Canvas* Graphic::GetCanvas() const {
  return CanvasOf(GetGameObject());
}

float Graphic::EffectiveAlpha() const {
  return Mathf::Clamp01(color.a) * CanvasGroup::GroupAlpha(GetGameObject());
}

}  // namespace engine
