#include "platform/ui/ui_raycaster.h"

#include <algorithm>

#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace engine {
namespace {

struct WalkState {
  Canvas* canvas;
  int sortingOrder;
  bool blocks;  ///< the canvas groups above let graphics here catch touches
};

class Walker {
 public:
  Walker(Vector2 point, std::vector<UIRaycastHit>& out) : point_(point), out_(out) {}

  void Walk(const GameObject& go, WalkState state, bool isRoot) {
    if (!go.ActiveInHierarchy()) return;
    // Canvases and groups on an object apply to its own graphics as well.
    for (size_t i = 0; i < go.ComponentCount(); ++i) {
      Component& c = go.ComponentAt(i);
      if (!c.Enabled()) continue;
      if (auto* canvas = ComponentCast<Canvas>(&c); canvas != nullptr && !isRoot) {
        state.canvas = canvas;
        if (canvas->overrideSorting) state.sortingOrder = canvas->sortingOrder;
      } else if (auto* group = ComponentCast<CanvasGroup>(&c)) {
        state.blocks =
            group->ignoreParentGroups ? group->blocksRaycasts : state.blocks && group->blocksRaycasts;
      }
    }
    for (size_t i = 0; i < go.ComponentCount(); ++i)
      if (auto* g = ComponentCast<Graphic>(&go.ComponentAt(i))) Test(*g, state);
    const Transform& t = go.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) Walk(t.GetChild(i)->GetGameObject(), state, false);
  }

 private:
  void Test(Graphic& g, const WalkState& state) {
    const int drawIndex = nextDrawIndex_++;
    if (!state.blocks || !g.raycastTarget || !g.Enabled()) return;
    const RectTransform* rect = g.Rect();
    if (rect == nullptr || !rect->ContainsWorldPoint({point_.x, point_.y, 0})) return;
    if (!g.IsRaycastLocationValid(point_)) return;
    out_.push_back({&g, state.canvas, state.sortingOrder, drawIndex});
  }

  Vector2 point_;
  std::vector<UIRaycastHit>& out_;
  int nextDrawIndex_ = 0;
};

}  // namespace

void UIRaycaster::RaycastAll(const Scene& scene, Vector2 screenPoint, std::vector<UIRaycastHit>& out) {
  // One list of canvases per thread serves every call, and hits go straight to the
  // end of `out`, so a touch allocates nothing.
  static thread_local std::vector<Canvas*> canvases = [] {
    std::vector<Canvas*> room;
    room.reserve(16);
    return room;
  }();
  canvases.clear();
  Canvas::EnabledCanvases(scene, canvases);
  const auto first = static_cast<std::ptrdiff_t>(out.size());
  Walker walker(screenPoint, out);
  for (Canvas* canvas : canvases) {
    if (canvas->renderMode != CanvasRenderMode::ScreenSpaceOverlay || !canvas->IsRootCanvas()) continue;
    const GameObject& go = canvas->GetGameObject();
    const GameObject* parent = go.ParentObject();
    const bool blocks = parent == nullptr || CanvasGroup::GroupsBlockRaycasts(*parent);
    walker.Walk(go, {canvas, canvas->sortingOrder, blocks}, true);
  }
  // Draw indices are unique, so the order is total: a plain sort needs no buffer.
  std::sort(out.begin() + first, out.end(), [](const UIRaycastHit& a, const UIRaycastHit& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    return a.drawIndex > b.drawIndex;
  });
}

Graphic* UIRaycaster::Raycast(const Scene& scene, Vector2 screenPoint) {
  std::vector<UIRaycastHit> hits;
  RaycastAll(scene, screenPoint, hits);
  return hits.empty() ? nullptr : hits.front().graphic;
}

}  // namespace engine
