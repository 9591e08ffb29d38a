#include "platform/render/renderer.h"

namespace engine {

void Renderer::OnEnable() {
  RenderRegistry::Of(Scene()).Add(*this);
}
void Renderer::OnDisable() {
  RenderRegistry::Of(Scene()).Remove(*this);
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
  if (materials_.empty()) materials_.push_back(GetMaterial());
  materials_.front().color = color;
  Renderer::SetMaterialColor(color);
}

}  // namespace engine
