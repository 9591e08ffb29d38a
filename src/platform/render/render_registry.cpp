#include "platform/render/render_registry.h"

#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace engine {

RenderRegistry& RenderRegistry::Of(Scene& scene) {
  if (auto* existing = scene.GetSystem<RenderRegistry>()) return *existing;
  return scene.AddSystem<RenderRegistry>();
}

namespace {
// Swap-and-pop removal with the moved entry's slot kept up to date.
template <class T>
void AddTo(std::vector<T*>& list, T& item, RegistrySlot& slot) {
  if (slot.index >= 0) return;
  slot.index = static_cast<int32_t>(list.size());
  list.push_back(&item);
}
}  // namespace

void RenderRegistry::Add(Renderer& renderer) {
  AddTo(renderers_, renderer, renderer.slot_);
  ++version_;
}

void RenderRegistry::Remove(Renderer& renderer) {
  const int32_t i = renderer.slot_.index;
  if (i < 0 || static_cast<size_t>(i) >= renderers_.size() || renderers_[static_cast<size_t>(i)] != &renderer)
    return;
  Renderer* last = renderers_.back();
  renderers_[static_cast<size_t>(i)] = last;
  last->slot_.index = i;
  renderers_.pop_back();
  renderer.slot_.index = -1;
  ++version_;
}

void RenderRegistry::Add(Camera& camera) {
  AddTo(cameras_, camera, camera.slot_);
  ++version_;
}

void RenderRegistry::Remove(Camera& camera) {
  // Cameras keep their order (the first enabled one is the main camera); there are few.
  for (size_t i = 0; i < cameras_.size(); ++i) {
    if (cameras_[i] != &camera) continue;
    cameras_.erase(cameras_.begin() + static_cast<std::ptrdiff_t>(i));
    for (size_t j = i; j < cameras_.size(); ++j) cameras_[j]->slot_.index = static_cast<int32_t>(j);
    camera.slot_.index = -1;
    ++version_;
    return;
  }
}

}  // namespace engine
