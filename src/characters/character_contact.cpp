// Character: what happens when it touches something, and the stun.

#include "arena/tile.h"
#include "arena/zone.h"
#include "characters/character.h"
#include "characters/walker.h"
#include "toolkit/audio/fx.h"
#include "toolkit/vibration/vibration_manager.h"

namespace tilerush {

bool Character::StunnedByContactWith(const Character& other) const {
  const bool forceStunAI = CoreDef().forceStunAI;
  if (isStun_ || timeInvu > 0.0f || isShielded()) return false;
  // With forceStunAI the player loses every contact with an AI character and never wins one.
  if (other.isPlayer_ && forceStunAI) return false;
  return nbrTile_ < other.nbrTile_ || (isPlayer_ && forceStunAI);
}

void Character::OnTriggerEnter(engine::Collider& other) {
  if (!isAlive_ || isStun_) return;
  // Tiles and characters name themselves on their colliders: no search up the parents.
  if (Tile* tile = engine::OwnerOf<Tile>(other)) {
    const Zone* zone = curZone.Get();
    if (zone != nullptr && tile->useInGameplay && tile->idChara() != idChara_ &&
        tile->idZone() == zone->idZone)
      IsWinningTile(*tile, false);
    return;
  }
  if (!CoreDef().charaDef.canOverthrow) return;
  Character* rival = engine::OwnerOf<Character>(other);
  if (rival != nullptr && rival != this && StunnedByContactWith(*rival)) StunCharacter(*rival);
}

void Character::StunCharacter(Character& stunBy) {
  if (isShielded()) return;
  ++stunCount_;
  if (isPlayer_ || stunBy.isPlayer_)
    toolkit::VibrationManager::Vibrate(toolkit::VibrationManager::VibrationType::MEDIUM);
  StartRoutine(StunRoutine());
  stunBy.onStunRival.Invoke(*this);
}

engine::Routine Character::StunRoutine() {
  FireTrigger("Stun");
  isStun_ = true;
  FreezeWalker(true);
  if (const toolkit::FX* fx = CoreDef().charaDef.prefabStunFX.Get())
    if (toolkit::FX* instance = fx->PlayInstance(&GetTransform(), &GetTransform()))
      // The template's own position is the effect's offset above the character.
      instance->GetTransform().SetLocalPosition(fx->GetTransform().LocalPosition());

  co_await engine::WaitForSeconds{CoreDef().charaDef.stunDuration};

  timeInvu = CoreDef().charaDef.timeInvuStun;
  RefreshProcess();
  FireTrigger("NoStun");
  isStun_ = false;
  if (!isHeld()) FreezeWalker(false);
}

}  // namespace tilerush
