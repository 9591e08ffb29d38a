#pragma once
// CapturePops: the race's small moments, seen.
//
// - Every tile a character takes pops a few particles in its owner's colour (`pop`,
//   `popCount` emitters kept in a pool: a pop takes a free one and it is free again
//   once its particles are gone; with none free the pop is skipped). A tile the wave
//   takes pops when its flip shows, as the ring reaches it.
// - A door's bridge filled for its owner (the door opens at that moment) bursts in the
//   owner's colour at the door (`burst`, `burstCount` emitters), and the bridge's tiles
//   hop once more in walking order, `bridgeHopStep` seconds apart.
//
// It only serves the picture: until something draws the scene it listens and does
// nothing (see engine::PictureWork). It is in the frame list only while a pop waits
// for its tile's flip. Nothing is allocated per frame: the emitters, their particles
// and the waiting list are made at Awake.
//
//   core        the race whose characters and doors it follows
//   FreePops()  emitters of the pool not showing a pop

#include <cstdint>
#include <vector>

#include "platform/core/ref.h"
#include "platform/effects/particle_system.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/render/render_registry.h"
#include "platform/scene/component.h"

namespace tilerush {

class Character;
class CoreController;
class Door;
class Tile;

class CapturePops : public engine::Component, public engine::PictureWork {
  ENGINE_COMPONENT(CapturePops)

 public:
  /// Editor-set, before Awake.
  engine::Ref<CoreController> core;
  engine::ParticleSettings pop;    ///< one capture's particles (burstCount of them)
  int popCount = 16;               ///< emitters in the pool
  float popHeight = 0.3f;          ///< above the tile's origin
  engine::ParticleSettings burst;  ///< a door opening
  int burstCount = 4;
  float burstHeight = 1.2f;     ///< above the door's origin
  float bridgeHopStep = 0.05f;  ///< seconds between two bridge tiles' hops
  float lighten = 0.3f;         ///< particles' colour: the owner's, this share towards white
  static constexpr size_t kMaxWaiting = 256;

  CapturePops() = default;
  CapturePops(const CapturePops& other) = default;  ///< a clone makes its own pools

  /// A pop at `at` in `colour`, `delay` seconds of game time from now. False when it
  /// is skipped (nothing draws the scene, no emitter free, the waiting list full).
  bool Pop(const engine::Vector3& at, const engine::Color& colour, float delay = 0.0f);
  /// A door's burst at `at` in `colour`; false when skipped.
  bool Burst(const engine::Vector3& at, const engine::Color& colour);
  int FreePops() const;
  size_t WaitingPops() const { return run_.waiting.size(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FollowPicture(bool drawn) override;

 private:
  struct Waiting {
    double at;
    engine::Vector3 where;
    engine::Color colour;
  };
  void Follow();
  void OnCapture(Tile& tile);
  void OnBridgeFilled(Door& door);
  engine::Color Lightened(const engine::Color& c) const;
  std::vector<engine::Ref<engine::ParticleSystem>> MakePool(const char* name,
                                                            const engine::ParticleSettings& s, int count);
  static bool PlayFree(std::vector<engine::Ref<engine::ParticleSystem>>& pool, size_t& next,
                       const engine::Vector3& at, const engine::Color& colour);

  // What it runs on belongs to this object: a clone starts with none.
  struct Pools {
    std::vector<engine::Ref<engine::ParticleSystem>> pops;
    std::vector<engine::Ref<engine::ParticleSystem>> bursts;
    size_t nextPop = 0;
    size_t nextBurst = 0;
    std::vector<Waiting> waiting;
    std::vector<engine::Ref<Character>> characters;
    std::vector<engine::Ref<Door>> doors;
    Pools() = default;
    Pools(const Pools&) {}
    Pools& operator=(const Pools&) { return *this; }
  };
  Pools run_;
  bool drawn_ = false;
};

}  // namespace tilerush
