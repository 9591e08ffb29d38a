/*
 * Converts world points into canvas positions for interface elements, and tells whether the
 * interface claims a touch. Alignment goes from world point to viewport share, to canvas units, to
 * the parent's local space; each early return leaves the element unmoved. The object variant only
 * looks up the drawn position and hands it to the point variant.
 */
#include "toolkit/ui/ui_utils.h"

#include <vector>

#include "platform/render/camera.h"
#include "platform/render/interpolated_pose.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_raycaster.h"
#include "toolkit/ui/ui_input_blocker.h"

namespace toolkit::UIUtils {

void AlignToWorldPosition(const engine::Vector3& targetWorldPosition,
                          engine::RectTransform& uiObjectToAlign) {
  const engine::Camera* camera = engine::Camera::Main(uiObjectToAlign.Scene());
  if (camera == nullptr) return;
  // Over the world as drawn this frame (the camera between physics steps).
  const engine::Vector3 v = camera->RenderWorldToViewportPoint(targetWorldPosition);
  if (v.z <= 0.0f) return;
  const engine::Transform* parent = uiObjectToAlign.Parent();
  const engine::Canvas* canvas = parent != nullptr ? engine::CanvasOf(parent->GetGameObject()) : nullptr;
  const engine::RectTransform* canvasRect = canvas != nullptr ? canvas->Rect() : nullptr;
  if (canvasRect == nullptr) return;
  // Viewport shares start at the bottom-left corner, so half the size is taken off to measure from
  // the centre: on a canvas 1000 wide, v.x 0.75 gives 750 - 500 = 250.
  const engine::Vector2 s = canvasRect->Rect().Size();
  const engine::Vector3 pp = parent->Position();
  const engine::Vector3 pc = canvasRect->Position();
  const float k = canvasRect->LocalScale().x;
  // The parent's offset is divided by k below.
  if (k == 0.0f) return;
  // The canvas's horizontal scale serves both axes: canvases scale uniformly.
  uiObjectToAlign.SetLocalPosition(
      {v.x * s.x - s.x * 0.5f - (pp.x - pc.x) / k, v.y * s.y - s.y * 0.5f - (pp.y - pc.y) / k, 0.0f});
}

void AlignToWorldObject(const engine::Transform& worldObject, engine::RectTransform& uiObjectToAlign) {
  AlignToWorldPosition(engine::InterpolatedPose::RenderPositionOf(worldObject), uiObjectToAlign);
}

bool IsInputBlocked(const engine::Scene& scene, engine::Vector2 inputPos) {
  // Main thread only, like every hit test: one list serves every call.
  static thread_local std::vector<engine::UIRaycastHit> hits;
  // Drops the previous query's hits but keeps the capacity for reuse.
  hits.clear();
  engine::UIRaycaster::RaycastAll(scene, inputPos, hits);
  // Every hit counts, not just the first: a button beneath a plain image still blocks.
  for (const engine::UIRaycastHit& hit : hits) {
    if (hit.graphic == nullptr) continue;
    const engine::GameObject& go = hit.graphic->GetGameObject();
    if (go.GetComponent<engine::Button>() != nullptr || go.GetComponent<UIInputBlocker>() != nullptr)
      return true;
  }
  return false;
}

}  // namespace toolkit::UIUtils
