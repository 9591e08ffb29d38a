/*
 * Steers a computer-run character as a small state machine: idle, walking to a tile, walking to a
 * door, or walking to the win zone. Init must run before Go, since it sets the zone, the path's
 * clock and the tile-count handler. Each choice of goal stores a state and a target position, then
 * UpdatePath turns them into corners held by navPath. ManageUpdate moves the character along those
 * corners, and falls back to idle when a goal is lost or a tile walk fails. Tiles are handed in
 * through SetBestTile; doors are picked here by asking the current zone.
 */
#include "ai/ai.h"

#include <algorithm>

#include "arena/door.h"
#include "arena/tile.h"
#include "arena/win_zone.h"
#include "arena/zone.h"
#include "characters/character_layers.h"
#include "characters/special_attack.h"
#include "characters/walker.h"
#include "platform/core/while_alive.h"
#include "platform/log/log.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/physics_system.h"
#include "platform/random/random.h"
#include "platform/scene/transform.h"

namespace tilerush {

// The character must already be set, as it is dereferenced unchecked; a walker may be absent. Room
// for the longest corner list is reserved once here, ahead of the repeated path queries.
void AI::Init(Zone& startZone, int32_t id, const ColorChara& colorChara) {
  curZone = &startZone;
  path = engine::NavMeshPath();
  navPath.SetClock(&Time());
  navPath.Reserve(engine::NavMeshPath::kMaxCorners);
  const AiDef& def = Def();
  Walker* w = walker.Get();
  if (w != nullptr) w->Setup(def.maxMoveSpeed, def.moveSpeedCurve);
  Character& chara = *character;
  chara.InitChara(curZone.Get(), w, id, colorChara, false);
  chara.ai = this;
  SetDoNothing();
  chara.onHaveEnough.Add(engine::WhileAlive<&AI::HaveEnough>(this));
}

void AI::Go() {
  if (Character* chara = character.Get()) {
    chara->ActiveCharacter(true);
    if (Def().useSpecialAttack) chara->ActiveSpecialAttack(true);
  }
  idleSince_ = Time().GameTime();  // it takes in the start before its first choice
  if (Walker* w = walker.Get()) w->CanMove(true);
}

// Compares the time spent idle with the reaction delay: with a delay of 0.5 and idleness begun at
// 10.0, it turns true at 10.5.
bool AI::Reacted() const {
  return Time().GameTime() - idleSince_ >= Def().reactionDelay;
}

void AI::SetDoNothing() {
  // The idle time is stamped only on leaving another state. Repeated calls while already idle
  // therefore don't restart the reaction delay.
  if (state_ != StateAi::none) idleSince_ = Time().GameTime();
  state_ = StateAi::none;
  if (Walker* w = walker.Get()) w->StopMove();
  navPath.Reset();
}

// A null tile changes nothing, so the current goal goes on. Otherwise the aim is a random point in
// a square around the tile, at the character's own height.
void AI::SetBestTile(Tile* tile) {
  if (tile == nullptr) return;
  state_ = StateAi::goToTile;
  targetTile = tile;
  const float r = Def().maxRandomPosTileTarget;
  const engine::Vector3 tilePos = tile->GetTransform().Position();
  // Drawn in this order, x then z, from the shared source (not part of a level's replay).
  const float dx = engine::GlobalRandom::Range(-r, r);
  // Two separate statements fix the order of the draws; as arguments of one call their order would
  // be unspecified.
  const float dz = engine::GlobalRandom::Range(-r, r);
  targetPos = engine::Vector3(tilePos.x + dx, Position().y, tilePos.z + dz);
  UpdatePath();
}

// Walks in two legs: first to the door's approach point, then, once within kDoorApproachDistance
// of it, to the door itself. UpdateGoToDoor calls this again on arrival, which is how the second
// leg starts. Without a door the character goes idle.
void AI::SetGotToBestDoor() {
  Zone* zone = curZone.Get();
  Character* chara = character.Get();
  Door* door = zone != nullptr && chara != nullptr ? zone->GetBestDoor(*chara) : nullptr;
  targetDoor = door;
  if (door == nullptr) {
    SetDoNothing();
    return;
  }
  state_ = StateAi::goToDoor;
  navPath.Reset();
  const engine::GameObject* approach = door->StartDoor.Get();
  const engine::Vector3 approachPos =
      approach != nullptr ? approach->GetTransform().Position() : door->GetTransform().Position();
  targetPos = AtOwnHeight(approachPos);
  if (engine::Vector3::Distance(Position(), targetPos) < kDoorApproachDistance)
    targetPos = AtOwnHeight(door->GetTransform().Position());
  UpdatePath();
}

void AI::GoToWinZone(WinZone& winZone) {
  state_ = StateAi::goToWinZone;
  navPath.Reset();
  targetPos = AtOwnHeight(winZone.GetTransform().Position());
  UpdatePath();
}

void AI::HaveEnough(bool enough) {
  if (enough)
    SetGotToBestDoor();
  else
    SetDoNothing();
}

// Queries from the current position first. If that path isn't complete, both ends are moved to the
// nearest navigable points and the query is repeated. When no such point lies near the start, the
// first result stands; a partial path is still handed on, flagged as such.
void AI::UpdatePath() {
  path.ClearCorners();  // the holder is renewed for every query; its room is kept
  engine::NavigationWorld* nav = engine::NavigationSystem::Find(Scene());
  if (nav == nullptr) {
    // Latched so that a scene without navigation logs the error once per character, not at each
    // query.
    if (!navMissingLogged_) {
      engine::Log::Error("AI: no navigation mesh in the scene; the character cannot find its way", this);
      navMissingLogged_ = true;
    }
    navPath.SetPath({}, false);
    return;
  }
  const engine::Vector3 from = Position();
  nav->CalculatePath(from, targetPos, engine::kAllNavAreas, path);
  if (path.Status() != engine::NavMeshPathStatus::PathComplete) {
    engine::NavMeshHit fromHit;
    if (nav->SamplePosition(from, kNavSampleRadius, engine::kAllNavAreas, fromHit)) {
      engine::NavMeshHit targetHit;
      // The target itself moves onto the navigable surface.
      if (nav->SamplePosition(targetPos, kNavSampleRadius, engine::kAllNavAreas, targetHit))
        targetPos = targetHit.position;
      path.ClearCorners();
      nav->CalculatePath(fromHit.position, targetPos, engine::kAllNavAreas, path);
    }
  }
  navPath.SetPath(path.Corners(), path.Status() == engine::NavMeshPathStatus::PathPartial);
}

void AI::ManageUpdate() {
  const Character* chara = character.Get();
  // Held (while the player comes back from a revive): it waits, thinking of nothing.
  if (chara == nullptr || !chara->isActive() || !chara->isAlive() || chara->isHeld()) return;
  // Comes before the state switch, so an attack can be launched in any state, idle included.
  if (Def().useSpecialAttack) MaybeLaunch();
  switch (state_) {
    case StateAi::goToTile:
      WalkToTarget();
      break;
    case StateAi::goToDoor:
      UpdateGoToDoor();
      break;
    case StateAi::goToWinZone:
      UpdateGoToWinZone();
      break;
    case StateAi::none:
      break;
  }
}

void AI::UpdateGoToDoor() {
  const Door* door = targetDoor.Get();
  if (door == nullptr) {
    SetDoNothing();
    return;
  }
  // Once the door is in use, the tile count decides: enough tiles for the rule means choosing a
  // door again, too few means going idle.
  if (door->isUse()) {
    const Character& chara = *character;
    if (!chara.doorRule().Reached(chara.nbrTile()))
      SetDoNothing();
    else
      SetGotToBestDoor();
    return;
  }
  if (engine::Vector3::Distance(Position(), targetPos) < kArrivalDistance) {
    SetGotToBestDoor();
    return;
  }
  WalkToTarget();
}

void AI::UpdateGoToWinZone() {
  Character& chara = *character;
  // The wave flag guards the call, and while it is set the character gets no more walking input.
  if (engine::Vector3::Distance(Position(), targetPos) < kArrivalDistance && !chara.makeWaveVictory()) {
    chara.MakeWaveVictory();
    return;
  }
  if (chara.makeWaveVictory()) return;
  WalkToTarget();
}

void AI::WalkToTarget() {
  const AiDef& def = Def();
  // Only tile walks time out; a door or win zone is pursued however long it takes.
  if (navPath.Duration() > def.repathDelay && state_ == StateAi::goToTile) {
    SetDoNothing();
    return;
  }
  if (navPath.status() != NavPath::Status::Ready) {
    // Towards a door or the win zone the walker keeps its last velocity.
    if (state_ == StateAi::goToTile) SetDoNothing();
    return;
  }
  const engine::Vector3 corner = navPath.CurrentTarget();
  const float dist = engine::Vector3::Distance(Position(), corner);
  // Reaching a corner only advances the path; input towards the next corner starts with the next
  // update.
  if (dist <= def.minDistTargetTileDone) {
    navPath.GoNext();
    return;
  }
  const engine::Vector3 dir = GetDirInputToTile(corner);
  if (state_ == StateAi::goToTile && ForwardBlocked(dir)) {
    SetDoNothing();
    return;
  }
  // The walker takes ground movement in x and y, so world z goes into the second component.
  if (Walker* w = walker.Get())
    w->InputMove(engine::Vector3(dir.x, dir.z, 0.0f), RatioInput(def, dist), def.maxMoveSpeed);
}

bool AI::ForwardBlocked(const engine::Vector3& dir) const {
  const engine::Vector3 flat = dir.Normalized();
  if (flat == engine::Vector3::Zero()) return false;
  engine::PhysicsSystem* physics = Scene().GetSystem<engine::PhysicsSystem>();
  if (physics == nullptr) return false;
  const engine::Vector3 origin = Position() + engine::Vector3::Up() * kRaycastHeight;
  // The character's own layer holds only itself and the colliders of its own door,
  // which let it through: neither is a character in its way. (The bridge blocker
  // stays on the owner's layer until the owner has crossed the bridge.)
  const Character* chara = character.Get();
  const engine::LayerMask own =
      engine::LayerMask::Of(chara != nullptr ? CharacterLayer(chara->idChara()) : -1);
  // Clears the character's own bit: a mask of 0111 with own layer 0010 leaves 0101.
  const engine::LayerMask mask(layerCharacter.value & ~own.value);
  return physics->World().Raycast(origin, flat, Def().distRaycastForward, mask);
}

// A full charge launches with no rival near. From attackMinCharge up to full, a living, unstunned
// rival of the zone must be in reach.
void AI::MaybeLaunch() {
  Character& chara = *character;
  const SpecialAttack* attack = chara.specialAttack.Get();
  const Zone* zone = curZone.Get();
  if (attack == nullptr || zone == nullptr || chara.isStun() || !attack->IsActive || attack->isAttacking())
    return;
  const AiDef& def = Def();
  const float ready = attack->ReadyRatio();
  if (ready < def.attackMinCharge) return;
  bool launch = ready >= 1.0f;
  const float reach = attack->RadiusFor(ready) * def.attackReach;
  const engine::Vector3 here = Position();
  for (size_t i = 0; !launch && i < zone->listChara.size(); ++i) {
    const Character* rival = zone->listChara[i].Get();
    if (rival == nullptr || rival == &chara || !rival->isAlive() || rival->isStun()) continue;
    const engine::Vector3 d = rival->GetTransform().Position() - here;
    // Compares squares on the ground plane, ignoring height. With radius 4 and attackReach 0.5 the
    // reach is 2, so a rival at offset (1, 1) counts: 2 <= 4.
    launch = d.x * d.x + d.z * d.z <= reach * reach;
  }
  if (launch) chara.MakeSpecialAttack();
}

// Height is dropped after normalizing, so a slope shortens the result: an offset of (3, 4, 0)
// gives (0.6, 0, 0). ForwardBlocked normalizes it again for its ray.
engine::Vector3 AI::GetDirInputToTile(const engine::Vector3& point) const {
  const engine::Vector3 n = (point - Position()).Normalized();
  return engine::Vector3(n.x, 0.0f, n.z);
}

float AI::GetRatioInputToTile(float dist) const {
  return RatioInput(Def(), dist);
}

// Eases the input with distance: for distances 1 to 5 and ratios 0.2 to 1.0, a distance of 3 gives
// t = 0.5 and a ratio of 0.6. Ordering the clamp's bounds keeps them valid when the settings are
// reversed.
float AI::RatioInput(const AiDef& def, float dist) {
  const float lo = def.minDistForMinRatioInputAI;
  const float hi = def.maxDistForMaxRatioInputAI;
  const float t =
      engine::Mathf::InverseLerp(lo, hi, engine::Mathf::Clamp(dist, std::min(lo, hi), std::max(lo, hi)));
  return def.minRatioInputAI + (def.maxRatioInputAI - def.minRatioInputAI) * t;
}

engine::Vector3 AI::Position() const {
  return GetTransform().Position();
}

// Targets take the character's height so that the distance checks against them aren't inflated by
// a difference in height.
engine::Vector3 AI::AtOwnHeight(const engine::Vector3& p) const {
  return engine::Vector3(p.x, Position().y, p.z);
}

}  // namespace tilerush
