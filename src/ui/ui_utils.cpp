/*
 * Asks the raycaster what lies under a point and stops at the first hit whose object carries one
 * of the two blocking components.
 */
#include "ui/ui_utils.h"

#include <vector>

#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_raycaster.h"
#include "ui/ui_input_blocker.h"

namespace tilerush::UIUtils {

bool IsInputBlocked(const engine::Scene& scene, engine::Vector2 inputPos) {
  // Main thread only, like every hit test: one list serves every call.
  static std::vector<engine::UIRaycastHit> hits;
  hits.clear();
  engine::UIRaycaster::RaycastAll(scene, inputPos, hits);
  for (const engine::UIRaycastHit& hit : hits) {
    if (hit.graphic == nullptr) continue;
    const engine::GameObject& go = hit.graphic->GetGameObject();
    // The button's presence decides; its interactable flag is not read, so a button switched off
    // still takes the touch.
    if (go.GetComponent<engine::Button>() != nullptr || go.GetComponent<UIInputBlocker>() != nullptr)
      return true;
  }
  return false;
}

}  // namespace tilerush::UIUtils
