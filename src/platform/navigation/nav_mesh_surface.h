#pragma once
// NavMeshSurface: a navigation mesh baked from the physics colliders under an object
// (a section root), placed in its scene's navigation world while enabled.
//
//   SetLayerMask(mask)          which colliders' layers are baked
//   SetCollectObjects(kind)     Children: this object and everything under it (the
//                               default); All: every live object of the scene
//   SetBuildSettings(s)         the tuning (nav_build_settings.h); the default suits the
//                               game's characters
//   BuildNavMesh()              bakes now, synchronously; true when a mesh came out
//   HasMesh(), Mesh()           the baked mesh (shared with every surface baked alike)
//
// What is baked: every enabled collider on an active object whose layer is in the mask.
// Objects deactivated for the bake (a door's "DisableForNav" parts) are left out. The
// shape counts by its bounds, in the frame of this object; a collider whose top is at
// most the agent's climb above this object's height is floor, a taller one an obstacle.
// Triggers block nothing, so a low trigger is floor and a tall one is left out.
//
// The mesh is kept in this object's frame and follows its position and yaw (not its
// scale). Baking the same geometry again (another instance of the same section) takes
// the mesh from NavMeshCache::Shared() at once. Clones of a baked surface share its mesh.

#include <memory>

#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/layer_matrix.h"
#include "platform/scene/component.h"

namespace engine {

enum class NavCollectObjects : uint8_t { Children, All };

class NavMeshSurface final : public Component {
  ENGINE_COMPONENT(NavMeshSurface)

 public:
  NavMeshSurface() = default;

  LayerMask GetLayerMask() const { return layerMask_; }
  void SetLayerMask(LayerMask mask) { layerMask_ = mask; }
  NavCollectObjects CollectObjects() const { return collectObjects_; }
  void SetCollectObjects(NavCollectObjects kind) { collectObjects_ = kind; }
  const NavBuildSettings& BuildSettings() const { return settings_; }
  void SetBuildSettings(const NavBuildSettings& settings) { settings_ = settings; }

  /// Bakes from the colliders found now. On failure the error is logged (naming this
  /// object), the previous mesh is dropped and false returned.
  bool BuildNavMesh();
  /// The boxes a bake would use now, in this object's frame.
  NavBakeInput CollectGeometry() const;
  bool HasMesh() const { return mesh_ != nullptr; }
  const std::shared_ptr<const NavMeshData>& Mesh() const { return mesh_; }
  /// The surface's place in the navigation world; empty while disabled or unbaked.
  NavSurfaceId SurfaceId() const { return surface_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformChanged() override;

  /// A clone has the settings and shares the baked mesh; it joins a navigation world
  /// when enabled.
  static constexpr auto Fields() {
    return FieldsOf<NavMeshSurface>(
        Designer<&NavMeshSurface::layerMask_>("layerMask"),
        Designer<&NavMeshSurface::collectObjects_>("collectObjects"),
        Designer<&NavMeshSurface::settings_>("settings"), Designer<&NavMeshSurface::mesh_>("mesh"),
        RunTime<&NavMeshSurface::world_>("world"), RunTime<&NavMeshSurface::surface_>("surface"),
        RunTime<&NavMeshSurface::watching_>("watching"));
  }

 private:
  void Place();
  void Unplace();

  LayerMask layerMask_ = LayerMask::All();
  NavCollectObjects collectObjects_ = NavCollectObjects::Children;
  NavBuildSettings settings_;
  std::shared_ptr<const NavMeshData> mesh_;
  NavigationWorld* world_ = nullptr;
  NavSurfaceId surface_;
  bool watching_ = false;
};

}  // namespace engine
