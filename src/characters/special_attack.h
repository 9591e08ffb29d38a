#pragma once
// SpecialAttack: the character's charged wave.
//
//   ActiveSpecialAttack(active, chara)   switch on (fresh aim circle, charge 0) or off
//   CollectTile()                        charge for a tile taken by walking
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
// charge. Switching the attack off ends a wave still expanding, so that a later
// launch (a winner's celebration) is not refused for ever. CharaDef's
// minChargeToLaunch and launchCooldown refuse launches made with too little charge
// or too soon after the last wave (the charge is kept); at 0 they refuse nothing.
//
// The two queries write into buffers of kMaxQueryResults colliders made with the
// component, and the hit sets keep their storage: a running wave allocates nothing.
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

class SpecialAttack : public CoreBehaviour {
  ENGINE_COMPONENT(SpecialAttack)

 public:
  /// Colliders reported per query; further ones are dropped.
  static constexpr size_t kMaxQueryResults = 512;

  SpecialAttack();
  /// Copies the editor-set values; the clone gets its own buffers and no state.
  SpecialAttack(const SpecialAttack& other);

  // Editor-set.
  engine::Ref<engine::GameObject> waveFx;        ///< aim circle template (holds a WaveFX)
  engine::Ref<toolkit::FX> makeAttackFx;         ///< played at each launch
  engine::Ref<engine::Transform> waveContainer;  ///< parent of the aim circle
  engine::LayerMask TileMask;                    ///< layers of the tiles' colliders
  engine::LayerMask CharaMask;                   ///< layers of the characters' colliders
  float minRadius = 1.0f;                        ///< reach at ratio 0 (from CharaDef at start)
  float maxRadius = 4.0f;  ///< reach at ratio 1 (from CharaDef at start, then per launch)
  float growSpeed = 1.0f;  ///< aim circle growth, units per second

  bool IsActive = false;  ///< switched on

  bool isAttacking() const { return isAttacking_; }
  float CurrentPoints() const { return currentPoints_; }
  float CurrentPointsAttack() const { return currentPointsAttack_; }
  float ReadyRatio() const;
  float ReadyRatioAttack() const;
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

  bool isAttacking_ = false;
  double waveEndedAt_ = -1e9;  ///< game time the last wave ended (the launch cooldown)
  float currentPoints_ = 0.0f;
  float currentPointsAttack_ = 0.0f;
  float maxPointAttack_ = 0.0f;
  engine::Ref<engine::Transform> aimCircle_;
  float currentMaxAttackRatio_ = 0.0f;
  float currentAttackFxRatio_ = 0.0f;
  engine::Ref<Character> character_;
  bool force_ = false;
  std::vector<engine::Collider*> results;
  std::vector<engine::Collider*> resultsChara;
  HitSet alreadyHit_;
  HitSet alreadyHitChara_;
  /// Colliders met this launch that need no second look (their tile was hit, or they
  /// hold no tile it may take), so that each step only resolves the new ones.
  HitSet settledColliders_;
};

}  // namespace tilerush
