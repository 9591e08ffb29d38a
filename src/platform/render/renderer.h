#pragma once
// Renderers: the visible side of an object, as data. Drawing reads them later;
// nothing here runs per frame.
//
//   Renderer              base: one material (name and colour) and the on/off switch
//     GetMaterial / SetMaterial, MaterialColor / SetMaterialColor
//     sortingLayerName, sortingOrder   draw order among overlapping flat things
//   MeshRenderer          a primitive mesh of unit size, scaled by its object's transform
//   SkinnedMeshRenderer   a character body: a list of materials (entry 0 is the main one)
//                         and the figure it is drawn as (by name, see figure.h)
//   SpriteRenderer        a flat picture tinted by a colour
//
// Look renderers up by the base type (GetComponent<engine::Renderer>()) when any kind will do.
// While enabled on an active object, a renderer is listed in its scene's RenderRegistry
// (render_registry.h): drawing walks that list and never searches the scene.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/render_registry.h"
#include "platform/scene/component.h"

namespace engine {

/// The unit meshes a MeshRenderer can show (a box is 1 x 1 x 1 centred on its origin).
enum class PrimitiveMesh : uint8_t { Box, Cylinder, Sphere, Capsule, Quad };

class Renderer : public Component {
 public:
  const Material& GetMaterial() const { return material_; }
  /// Takes a copy of `material` (the renderer's own instance).
  virtual void SetMaterial(const Material& material);
  const Color& MaterialColor() const { return material_.color; }
  /// Changes the colour of this renderer's own material only.
  virtual void SetMaterialColor(const Color& color);

  /// The named layer this renderer is sorted in, then its order inside the layer.
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  void OnEnable() final;
  void OnDisable() final;
  void OnTransformChanged() override;

  /// A number the scene's drawer keeps on the renderer (its place in the drawer's
  /// lists); -1 until one sets it. Not copied to clones.
  int32_t DrawKey() const { return slot_.drawKey; }
  void SetDrawKey(int32_t key) { slot_.drawKey = key; }

 protected:
  Renderer() = default;
  Renderer(const Renderer& other) = default;

 private:
  friend class RenderRegistry;
  void Changed();

  Material material_;
  RegistrySlot slot_;
};

class MeshRenderer : public Renderer {
  ENGINE_COMPONENT(MeshRenderer)

 public:
  MeshRenderer() = default;
  explicit MeshRenderer(PrimitiveMesh m) : mesh(m) {}
  MeshRenderer(const MeshRenderer& other) = default;

  PrimitiveMesh mesh = PrimitiveMesh::Box;
  /// A box that is cut down to a low rim where it stands between the camera and a
  /// character (walls, door posts), so that nobody is hidden behind it.
  bool cutAway = false;
};

class SkinnedMeshRenderer : public Renderer {
  ENGINE_COMPONENT(SkinnedMeshRenderer)

 public:
  SkinnedMeshRenderer() = default;
  SkinnedMeshRenderer(const SkinnedMeshRenderer& other) = default;

  const std::vector<Material>& Materials() const { return materials_; }
  /// Replaces every material; the first one becomes the main material.
  void SetMaterials(std::vector<Material> materials);
  /// Sets the main material (entry 0, created when the list is empty).
  void SetMaterial(const Material& material) override;
  void SetMaterialColor(const Color& color) override;

  /// The figure it shows, by name (RenderStyle::figures); none or an unknown one: a plain capsule.
  std::string figure;

 private:
  std::vector<Material> materials_;
};

class SpriteRenderer : public Renderer {
  ENGINE_COMPONENT(SpriteRenderer)

 public:
  SpriteRenderer() = default;
  SpriteRenderer(const SpriteRenderer& other) = default;

  std::string sprite;            ///< the picture's name
  Color color = Color::White();  ///< the tint
};

}  // namespace engine
