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
//   ParticleSystems()           the enabled particle systems (drawn as sprites)
//   Poses()                     the enabled InterpolatedPose components (a handful)
//   SetDrawn(true)              something draws the scene from now on (a drawer says so
//                               at its first frame); Drawn() tells
//   Join(work) / Leave(work)    an enabled PictureWork (below), told when that changes
//
// Picture work: what only the picture needs (a tile's colour change, a blink, a label
// turned to the camera, particles, the poses blended between physics steps). Until
// something draws the scene it idles, out of the update lists, so a headless run pays
// nothing for it; its component then shows its end state at once (a colour change
// writes its last colour, a play of particles emits nothing). Such a component
// derives from PictureWork, joins in OnEnable and leaves in OnDisable (O(1) each),
// asks Drawn() before starting such work, and FollowPicture(drawn) puts it back in
// (or takes it out of) the update lists when drawing starts or stops.
//
// Change tracking, for a drawer that keeps what it drew between frames (off until
// one asks, so headless runs pay nothing):
//   SetTrackChanges(true)       from now on, a renderer whose material colour,
//                               material or world pose (moved by game code) changes,
//                               or whose object or parent fires an animator trigger,
//                               is queued once
//   TakeChanged(out)            hands the queue over (swapping buffers: no allocation
//                               once both have grown)
//
// A renderer or camera joins in OnEnable and leaves in OnDisable; both are O(1).
// Main thread only.

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/scene/scene.h"

namespace engine {

class Renderer;
class Camera;
class ParticleSystem;
class InterpolatedPose;
class Transform;

class PictureWork {
 public:
  /// Drawing started (true) or stopped (false): take up the picture's work, or idle.
  virtual void FollowPicture(bool drawn) = 0;

 protected:
  PictureWork() = default;
  PictureWork(const PictureWork&) {}  // a clone starts unregistered
  PictureWork& operator=(const PictureWork&) { return *this; }
  ~PictureWork() = default;

 private:
  friend class RenderRegistry;
  int32_t pictureIndex_ = -1;
};

class RenderRegistry : public SceneSystem {
 public:
  RenderRegistry() {
    particles_.reserve(64);
    changed_.reserve(2048);
    pictureWork_.reserve(1024);  // blinks join during races
  }
  static RenderRegistry& Of(Scene& scene);
  /// The scene's registry, or nullptr when nothing made one yet.
  static RenderRegistry* Find(const Scene& scene) { return scene.GetSystem<RenderRegistry>(); }

  const std::vector<Renderer*>& Renderers() const { return renderers_; }
  const std::vector<Camera*>& Cameras() const { return cameras_; }
  uint64_t Version() const { return version_; }

  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);
  void Add(Camera& camera);
  void Remove(Camera& camera);
  const std::vector<ParticleSystem*>& ParticleSystems() const { return particles_; }
  void Add(ParticleSystem& system);
  void Remove(ParticleSystem& system);
  const std::vector<InterpolatedPose*>& Poses() const { return poses_; }
  void Add(InterpolatedPose& pose);
  void Remove(InterpolatedPose& pose);
  void SetDrawn(bool drawn);
  bool Drawn() const { return drawn_; }
  void Join(PictureWork& work);
  void Leave(PictureWork& work);
  /// Whether the registry of `scene`, if it has one, says it is drawn.
  static bool DrawnScene(const Scene& scene) {
    const RenderRegistry* registry = Find(scene);
    return registry != nullptr && registry->drawn_;
  }

  void SetTrackChanges(bool track);
  bool TracksChanges() const { return tracking_; }
  /// Whether any registry of any scene tracks changes (a cheap test before a look-up; the
  /// scene's own registry decides).
  static bool AnyTracking() { return trackingCount_ > 0; }
  /// Queues `renderer` (once until taken) when tracking.
  void MarkChanged(Renderer& renderer);
  /// Queues the renderers on `transform`'s object and on its direct children.
  void MarkChanged(const Transform& transform);
  /// Replaces `out` with the queued renderers and empties the queue.
  void TakeChanged(std::vector<Renderer*>& out);

 private:
  void Watch(Renderer& renderer, bool watch);
  void Unqueue(Renderer& renderer);

  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<ParticleSystem*> particles_;
  std::vector<InterpolatedPose*> poses_;
  std::vector<Renderer*> changed_;
  std::vector<PictureWork*> pictureWork_;
  bool tracking_ = false;
  bool drawn_ = false;
  // Across scenes (a cheap filter; each registry still checks its own switch).
  static inline std::atomic<int> trackingCount_{0};

 public:
  ~RenderRegistry() override {
    if (tracking_) --trackingCount_;
  }
  uint64_t version_ = 0;
};

/// A registry slot that a clone never inherits: copies start unregistered.
struct RegistrySlot {
  int32_t index = -1;
  int32_t changedIndex = -1;  ///< place in the change queue, -1: not queued
  bool watching = false;      ///< the renderer's object reports its moves
  int32_t drawKey = -1;       ///< kept for the drawer (Renderer::DrawKey)
  RegistrySlot() = default;
  RegistrySlot(const RegistrySlot&) {}
  RegistrySlot& operator=(const RegistrySlot&) { return *this; }
};

}  // namespace engine
