#pragma once
// RenderRegistry: the scene's enabled renderers and cameras, so that drawing walks
// a list instead of searching the scene.
//
//   RenderRegistry::Of(scene)   the scene's registry (made on first use)
//   Renderers()                 every enabled renderer on an object active in the hierarchy,
//                               in no particular order
//   Cameras()                   the enabled cameras, in the order they were enabled
//   Version()                   moves on whenever either list changes, so a drawer can
//                               keep sorted or grouped copies until it moves
//
// A renderer or camera joins in OnEnable and leaves in OnDisable; both are O(1).
// Main thread only.

#include <cstdint>
#include <vector>

#include "platform/scene/scene.h"

namespace engine {

class Renderer;
class Camera;

class RenderRegistry : public SceneSystem {
 public:
  static RenderRegistry& Of(Scene& scene);

  const std::vector<Renderer*>& Renderers() const { return renderers_; }
  const std::vector<Camera*>& Cameras() const { return cameras_; }
  uint64_t Version() const { return version_; }

  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);
  void Add(Camera& camera);
  void Remove(Camera& camera);

 private:
  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
  uint64_t version_ = 0;
};

/// A registry slot that a clone never inherits: copies start unregistered.
struct RegistrySlot {
  int32_t index = -1;
  RegistrySlot() = default;
  RegistrySlot(const RegistrySlot&) {}
  RegistrySlot& operator=(const RegistrySlot&) { return *this; }
};

}  // namespace engine
