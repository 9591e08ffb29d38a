/*
 * Looks the renderer up anew on each call and overwrites its layer and order; without one it logs
 * an error and changes nothing.
 */
#include "toolkit/behaviours/sorting_layer.h"

#include "platform/log/log.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"

namespace toolkit {

void SortingLayer::Apply() {
  engine::MeshRenderer* renderer = GetGameObject().GetComponent<engine::MeshRenderer>();
  if (renderer == nullptr) {
    engine::Log::Error("SortingLayer needs a MeshRenderer on the same object", this);
    return;
  }
  renderer->sortingLayerName = SortingLayerName;
  renderer->sortingOrder = SortingOrder;
}

}  // namespace toolkit
