#pragma once
// Character: the model shared by the player's character and the AI characters:
// identity and colour, the zone it is in, its tile count against the zone's need
// and the have-enough state that opens its door, stuns by contact, its win and its
// defeat, and a winner's victory waves. The steering comes from outside (the
// player's joystick or the AI agent), both through the character's Walker.
//
//   InitChara(zone, walker, id, colour, isPlayer)  creation: layer 12 + id, colours,
//                                       counters at 0, then SetZone(zone)
//   SetZone(zone) / SetNextZone()       leave the current zone, enter the next
//   ForceGoNextZone()                   credit the missing tiles at once
//   IsWinningTile(tile, special)        take a tile; counted when it changed hands
//   IsWinningTile(tile, special, d)     the same, its flip shown `d` seconds later (the
//                                       wave's ring reaching it)
//   LoseTile(tile)                      a rival took one of its tiles
//   StunCharacter(stunBy)               the stun routine: frozen, then invulnerable
//   MakeSpecialAttack()                 launch the attack if allowed
//   ActiveSpecialAttack / ActiveCharacter   switches
//   WinLevelZone / WinLevel / LoseLevel once each
//   MakeWaveVictory()                   a winner's celebration: a forced wave now and
//                                       then every CharaDef.timeBetweenWaveWin seconds
//   ComeBack(terms)                     after Revive: the revive's tiles, shield, charge
//   Hold(seconds)                       stands still that long (a rival, while the
//                                       player comes back); its agent waits meanwhile
//
// Callbacks: onWin(character, winZone), onLose(), changeNbrTile(count),
// onHaveEnough(enough); for the score: onTileClaimed(tile), onStunRival(rival),
// onDoorPassed(place). Animator triggers, on the walker's animator: "Die", "Win",
// "LevelUp", "Stun", "NoStun".
//
// Contact handling runs on OnTriggerEnter: with CharaDef.canOverthrow the character
// holding fewer tiles is stunned (see CoreDef.forceStunAI), otherwise a touched tile
// of the current zone is taken. The character is in the per-frame list only while
// it is invulnerable, shielded, held or celebrating. A shielded character is stunned
// neither by contact nor by a wave.

#include <cstdint>
#include <string>

#include "base/core_behaviour.h"
#include "base/core_def.h"
#include "base/door_rule.h"
#include "platform/core/event.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"

namespace engine {
class Image;
class ParticleSystem;
}  // namespace engine

namespace toolkit {
class TextWrapper;
class UIIncrementableCounter;
}  // namespace toolkit

namespace tilerush {

class Door;
class SpecialAttack;
class Tile;
class Walker;
class WinZone;
class Zone;

/// The agent steering an AI character, as the zone and the character see it: the AI
/// agent derives from it.
class CharacterAgent : public CoreBehaviour {
 public:
  /// The zone the character is in; the character sets it each time it enters one.
  engine::Ref<Zone> curZone;

  /// Stop and wait for a new target.
  virtual void SetDoNothing() = 0;
  /// Walk to the finish and celebrate there.
  virtual void GoToWinZone(WinZone& winZone) = 0;

 protected:
  CharacterAgent() = default;
  CharacterAgent(const CharacterAgent& other) = default;
};

/// A character's run-time state: a clone starts with these values (a character
/// not yet created), never its original's.
class CharacterState : public CoreBehaviour {
 protected:
  CharacterState() = default;
  /// Copies the base only: a copy starts with the initial state.
  CharacterState(const CharacterState& other) : CoreBehaviour(other) {}

 public:
  float timeInvu = 0.0f;    ///< seconds left during which contact cannot stun
  float timeShield = 0.0f;  ///< seconds left during which nothing stuns it (a revive)
  int32_t nbrTileNeed = 0;
  bool haveEnough = false;
  engine::Ref<Zone> curZone;
  engine::Ref<CharacterAgent> ai;  ///< none for the player
  engine::Ref<Door> targetDoor;
  float timerWave = 0.0f;  ///< seconds left before the next victory wave

 protected:
  int32_t idChara_ = -1;
  ColorChara colorChara_;
  bool isWin_ = false;
  bool isActive_ = false;
  bool isAlive_ = false;
  int32_t nbrTile_ = 0;
  bool isStun_ = false;
  bool isPlayer_ = false;
  bool makeWaveVictory_ = false;
  int32_t stunCount_ = 0;  ///< rivals this character stunned in the level
  float holdTime_ = 0.0f;  ///< seconds left standing still (Hold)
};

class Character : public CharacterState {
  ENGINE_COMPONENT(Character)

 public:
  Character() = default;
  /// Clones the editor-set fields; the run-time state starts fresh (CharacterState).
  Character(const Character& other) = default;

  // Editor-set.
  engine::Ref<engine::SkinnedMeshRenderer> mesh;       ///< the body, takes the palette material
  engine::Ref<engine::CapsuleCollider> colliderChara;  ///< its object goes to layer 12 + id
  engine::Ref<SpecialAttack> specialAttack;
  engine::Ref<engine::ParticleSystem> powerParticle;            ///< start colour := SecondColor
  engine::Ref<engine::GameObject> parentUI;                     ///< the overhead interface
  engine::Ref<toolkit::UIIncrementableCounter> counterTile;     ///< the tile count
  engine::Ref<toolkit::UIIncrementableCounter> counterMaxTile;  ///< the zone's need
  engine::Ref<engine::Image> icon;                              ///< good / notEnough
  std::string good;                                             ///< sprite while the count is enough
  std::string notEnough;                                        ///< sprite otherwise
  engine::Ref<toolkit::TextWrapper> title;                      ///< "YOU" above the player
  engine::Ref<engine::Image> gaugeFill;  ///< fills with the count against the need; may be missing

  // Read-only state.
  int32_t idChara() const { return idChara_; }
  const ColorChara& colorChara() const { return colorChara_; }
  const engine::Material& material() const { return colorChara_.material; }
  bool isWin() const { return isWin_; }
  bool isActive() const { return isActive_; }
  bool isAlive() const { return isAlive_; }
  int32_t nbrTile() const { return nbrTile_; }
  bool isStun() const { return isStun_; }
  bool isPlayer() const { return isPlayer_; }
  bool makeWaveVictory() const { return makeWaveVictory_; }
  bool isHeld() const { return holdTime_ > 0.0f; }
  bool isShielded() const { return timeShield > 0.0f; }
  /// Stuns started on this character in the level (reports and balance).
  int32_t stunCount() const { return stunCount_; }

  engine::Event<Character&, WinZone&> onWin;
  engine::Event<> onLose;
  engine::Event<int32_t> changeNbrTile;
  engine::Event<bool> onHaveEnough;
  /// A tile changed hands to this character.
  engine::Event<Tile&> onTileClaimed;
  /// This character stunned `rival` (by contact or by its wave).
  engine::Event<Character&> onStunRival;
  /// This character went through a door of its zone as the `place`-th (0 first).
  engine::Event<int32_t> onDoorPassed;

  engine::Ref<Walker> walker;

  /// Creation, in the start zone.
  void InitChara(Zone* zone, Walker* walker, int32_t id, const ColorChara& colorChara, bool isPlayer);
  /// Creation with the Walker found on the character's own object.
  void InitChara(Zone* zone, int32_t id, const ColorChara& colorChara, bool isPlayer);
  /// Leaves the current zone (if any) and enters `zone` (none: only leaves).
  void SetZone(Zone* zone);
  void SetNextZone();
  /// Credits the tiles still missing, as if walked over.
  void ForceGoNextZone();
  /// Takes `tile`; true (and counted) when it changed hands.
  bool IsWinningTile(Tile& tile, bool specialAttack, float showDelay = 0.0f);
  void LoseTile(Tile& tile);
  /// The door rule for its current zone's need.
  DoorRule doorRule() const { return DoorRule(nbrTileNeed, CoreDef().charaDef); }
  /// Starts the stun routine on this character.
  void StunCharacter(Character& stunBy);
  void MakeSpecialAttack();
  void ActiveSpecialAttack(bool active);
  void ActiveCharacter(bool active) { isActive_ = active; }
  void WinLevelZone(WinZone& winZone) { WinLevel(winZone); }
  void WinLevel(WinZone& winZone);
  void LoseLevel();
  /// Undoes LoseLevel for a revive: alive ("Revive" fired: the figure gets up), interface
  /// shown, walker released (unless a stun still holds it), and the door it was handed in
  /// its zone usable again.
  void Revive();
  /// A revived character's terms: at least `terms.tileShare` of its zone's need (its
  /// door follows the count), shielded for `terms.shieldTime`, its wave charged to
  /// `terms.charge`. Nothing for a character that is not alive.
  void ComeBack(const ReviveDef& terms);
  /// Stands still for `seconds` (a longer hold already running stays); a stun or a
  /// defeat meanwhile keeps it still after the hold too.
  void Hold(float seconds);
  void MakeWaveVictory();

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  void WinTile(bool sAttack);
  void ChangeNbrTile();
  void ChangeIconHaveEnough(bool enough);

 private:
  engine::Routine StunRoutine();
  void FireTrigger(const char* name) const;
  void FreezeWalker(bool frozen) const;
  void HideUI() const;
  void SetCounter(toolkit::UIIncrementableCounter* counter, int32_t value) const;
  void RefreshProcess();
  /// The contact rule: true when touching `other` stuns this character.
  bool StunnedByContactWith(const Character& other) const;
};

}  // namespace tilerush
