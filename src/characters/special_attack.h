#pragma once
// SpecialAttack: the character's charged wave.
//
//   ActiveSpecialAttack(active, chara)   switch on (fresh aim circle, charge 0) or off
//   CollectTile()                        charge for a tile taken by walking
//   ChargeTo(ratio)                      at least that charge at once (a revive)
//   MakeSpecialAttack(force)             launch a wave; forced waves (a winner's
//                                        celebration) are full size and reach the
//                                        decorative tiles too
//   UpdateRatio(ratio)                   the aim circle grows towards the reach of a
//                                        launch at `ratio`, and shrinks at once
//
// While switched on, the charge grows with time and walked tiles and the aim circle
// shows the reach. A launched wave grows from the character every physics step,
// claims each tile of the character's zone it reaches and stuns each other
// character it reaches, each at most once per launch, then ends at the launch
// charge. Where the race is drawn, a tile's flip shows when the ring reaches the
// tile's centre (it is claimed at its edge): the tiles turn in a ripple, nearest
// first. Switching the attack off ends a wave still expanding, so that a later
// launch (a winner's celebration) is not refused for ever. CharaDef's
// minChargeToLaunch and launchCooldown refuse launches made with too little charge
// or too soon after the last wave (the charge is kept); at 0 they refuse nothing.
//
// The wave tests the tiles of the owner's zone it has not reached yet (listed at
// launch), each step, against the tile colliders' shapes, as the sphere query would;
// the character query writes into a buffer of kMaxQueryResults colliders made with
// the component, and the lists keep their storage: a running wave allocates nothing.
// The component is in the physics-step list only while switched on.

#include <cstddef>
#include <vector>

#include "base/core_behaviour.h"
#include "characters/hit_set.h"
#include "platform/math/vector.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_matrix.h"
#include "platform/scene/game_object.h"

namespace toolkit {
class FX;
}

namespace tilerush {

class Character;
class Tile;
class Zone;

/// A special attack's run-time state and buffers: a clone gets its own buffers and
/// no state.
class SpecialAttackState : public CoreBehaviour {
 public:
  /// Colliders reported per query; further ones are dropped.
  static constexpr size_t kMaxQueryResults = 512;

  bool IsActive = false;  ///< switched on

 protected:
  /// Enough for the tiles one wave reaches in a large zone; grows only beyond that.
  static constexpr size_t kHitSetCapacity = 1024;
  static constexpr size_t kHitCharaCapacity = 32;

  SpecialAttackState() = default;
  /// Copies the base only: a copy gets its own buffers and no state.
  SpecialAttackState(const SpecialAttackState& other) : CoreBehaviour(other) {}

  bool isAttacking_ = false;
  int32_t launches_ = 0;
  double waveEndedAt_ = -1e9;  ///< game time the last wave ended (the launch cooldown)
  float currentPoints_ = 0.0f;
  float currentPointsAttack_ = 0.0f;
  float maxPointAttack_ = 0.0f;
  engine::Ref<engine::Transform> aimCircle_;
  float currentMaxAttackRatio_ = 0.0f;
  float currentAttackFxRatio_ = 0.0f;
  engine::Ref<Character> character_;
  bool force_ = false;
  std::vector<engine::Collider*> results = std::vector<engine::Collider*>(kMaxQueryResults, nullptr);
  std::vector<engine::Collider*> resultsChara = std::vector<engine::Collider*>(kMaxQueryResults, nullptr);
  HitSet alreadyHit_{kHitSetCapacity};
  HitSet alreadyHitChara_{kHitCharaCapacity};
  /// The tiles of the owner's zone the wave has not reached yet, with their shapes:
  /// each step tests only these (a reached tile leaves the list), and no other zone's
  /// tile is looked at. Made at launch, and again when the owner changes zone.
  /// `reach` (FlatReach of the shape) turns away at once the tiles clearly beyond
  /// the wave's edge, most of them in most steps.
  struct WaveTile {
    Tile* tile;
    engine::PlacedShape shape;
    float reach;
  };
  std::vector<WaveTile> pending_ = Reserved<WaveTile>(kHitSetCapacity);
  /// Beside `pending_`, in the same order: each tile's centre on the plane and its
  /// reach, packed so that the step's pass over the far tiles reads only these.
  std::vector<float> pendingX_ = Reserved<float>(kHitSetCapacity);
  std::vector<float> pendingZ_ = Reserved<float>(kHitSetCapacity);
  std::vector<float> pendingReach_ = Reserved<float>(kHitSetCapacity);
  const Zone* pendingZone_ = nullptr;

 private:
  template <class T>
  static std::vector<T> Reserved(size_t n) {
    std::vector<T> v;
    v.reserve(n);
    return v;
  }
};

class SpecialAttack : public SpecialAttackState {
  ENGINE_COMPONENT(SpecialAttack)

 public:
  SpecialAttack() = default;
  /// Clones the editor-set fields; the run-time state starts fresh (SpecialAttackState).
  SpecialAttack(const SpecialAttack& other) = default;

  // Editor-set.
  engine::Ref<engine::GameObject> waveFx;        ///< aim circle template (holds a WaveFX)
  engine::Ref<toolkit::FX> makeAttackFx;         ///< played at each launch
  engine::Ref<engine::Transform> waveContainer;  ///< parent of the aim circle
  engine::LayerMask TileMask;                    ///< layers of the tiles' colliders
  engine::LayerMask CharaMask;                   ///< layers of the characters' colliders
  float minRadius = 1.0f;                        ///< reach at ratio 0 (from CharaDef at start)
  float maxRadius = 4.0f;  ///< reach at ratio 1 (from CharaDef at start, then per launch)
  float growSpeed = 1.0f;  ///< aim circle growth, units per second

  bool isAttacking() const { return isAttacking_; }
  /// Waves launched since the component was made (however short they were).
  int32_t Launches() const { return launches_; }
  float CurrentPoints() const { return currentPoints_; }
  float CurrentPointsAttack() const { return currentPointsAttack_; }
  float ReadyRatio() const;
  float ReadyRatioAttack() const;
  /// The charge becomes at least `ratio` (0-1) of a full one (a revive's terms).
  void ChargeTo(float ratio);
  /// The reach of a launch at charge ratio `ratio`.
  float RadiusFor(float ratio) const { return minRadius + (maxRadius - minRadius) * ratio; }
  bool force() const { return force_; }
  float maxPointAttack() const { return maxPointAttack_; }
  float currentMaxAttackRatio() const { return currentMaxAttackRatio_; }
  float currentAttackFxRatio() const { return currentAttackFxRatio_; }
  engine::Transform* aimCircle() const { return aimCircle_.Get(); }
  Character* character() const { return character_.Get(); }
  const HitSet& alreadyHit() const { return alreadyHit_; }
  const HitSet& alreadyHitChara() const { return alreadyHitChara_; }

  /// Switches the attack on or off for `chara`.
  void ActiveSpecialAttack(bool active, Character& chara);
  /// Launches a wave; returns whether it did.
  bool MakeSpecialAttack(bool force);
  /// Charge for a walked tile.
  void CollectTile();
  /// Resizes the aim circle towards the reach of `ratio`.
  void UpdateRatio(float ratio);

  void Start() override;
  void FixedUpdate() override;

 private:
  /// The tap guard refuses a launch now.
  bool LaunchGuarded() const;
  void SetActive(bool active);
  void ShowContainer(bool show);
  void PlayAttackFx(float launchRadius);
  void ExpandWave(float dt);
  void ClaimTiles(const engine::Vector3& centre, float radius);
  void StunCharacters(const engine::Vector3& centre, float radius);
  void EndWave();
  void BuildPending(const Zone& zone);
  /// The first pending tile from `from` on whose centre lies within its reach plus
  /// `radius` (and the margin) of `centre` on the plane; the count when none does.
  size_t NextPendingNear(size_t from, const engine::Vector3& centre, float radius) const;
};

}  // namespace tilerush
