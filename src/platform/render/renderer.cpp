/*
 * Ties a renderer's state to the scene's registry: enabling lists it, disabling removes it, and
 * material or transform changes queue it for a drawer that tracks changes. SkinnedMeshRenderer
 * keeps entry 0 of its list in step with the base material by passing its setters on to Renderer.
 */
#include "platform/render/renderer.h"

namespace engine {

void Renderer::OnEnable() {
  RenderRegistry::Of(Scene()).Add(*this);
}
void Renderer::OnDisable() {
  RenderRegistry::Of(Scene()).Remove(*this);
}
void Renderer::OnTransformChanged() {
  Changed();
}

void Renderer::Changed() {
  // Only a registered renderer can be queued, and only when a drawer tracks changes.
  if (slot_.index < 0 || !RenderRegistry::AnyTracking()) return;
  if (RenderRegistry* registry = RenderRegistry::Find(Scene())) registry->MarkChanged(*this);
}

void Renderer::SetMaterial(const Material& material) {
  material_ = material;
  Changed();
}

void Renderer::SetMaterialColor(const Color& color) {
  // Setting the same colour again queues nothing, so callers may set it repeatedly.
  if (material_.color == color) return;
  material_.color = color;
  Changed();
}

void SkinnedMeshRenderer::SetMaterials(std::vector<Material> materials) {
  materials_ = std::move(materials);
  if (!materials_.empty()) Renderer::SetMaterial(materials_.front());
}

void SkinnedMeshRenderer::SetMaterial(const Material& material) {
  if (materials_.empty())
    materials_.push_back(material);
  else
    materials_.front() = material;
  Renderer::SetMaterial(material);
}

void SkinnedMeshRenderer::SetMaterialColor(const Color& color) {
  // The new entry starts from the base material, so its name is kept.
  if (materials_.empty()) materials_.push_back(GetMaterial());
  materials_.front().color = color;
  Renderer::SetMaterialColor(color);
}

}  // namespace engine
