#pragma once
// AI: the brain of one computer-controlled character. A small state machine over
// StateAi (idle, walking to a tile, to its door, to the win zone); each target is
// reached by following the corners of one navigation path, feeding the walker the
// same kind of input the player's joystick gives: a flat direction and a ratio
// that grows with the distance to the next corner.
//
//   Init(zone, id, colour)   creation at spawn point `id` (the core controller)
//   Go()                     the race starts: active character, walker released
//   SetBestTile(tile)        the AI manager hands a tile (nullptr: nothing changes)
//   SetDoNothing()           idle, walker stopped (also the zone, on a zone change)
//   GoToWinZone(winZone)     the character entered the final zone
//   ManageUpdate()           one steering step, every frame, from the AI manager
//   HaveEnough(enough)       listener of the character's onHaveEnough
//   UseDef(def)              before Init: the level's AI rules (CoreDef::AiFor); by
//                            default CoreDef().ai
//
// With AiDef::useSpecialAttack the character charges its wave as the player does and
// launches it once the charge reaches attackMinCharge with a rival within attackReach
// of the wave's radius (or at full charge, whatever is in reach).
//
// Paths are asked only when a target is set, never per frame; a partial path is
// never followed. Per frame the agent does a distance test, at most one short ray
// and one walker input, and touches no heap.

#include <cstdint>

#include "ai/nav_path.h"
#include "base/core_def.h"
#include "characters/character.h"
#include "platform/math/vector.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/layer_matrix.h"

namespace tilerush {

class Door;
class Tile;
class Walker;
class WinZone;
class Zone;

enum class StateAi : int { none = 0, goToTile = 1, goToDoor = 2, goToWinZone = 3 };

class AI : public CharacterAgent {
  ENGINE_COMPONENT(AI)

 public:
  /// Nearer than this to a door's approach point, the door itself is the target.
  static constexpr float kDoorApproachDistance = 1.1f;
  /// Arrival distance at a door target and at the win zone.
  static constexpr float kArrivalDistance = 1.0f;
  /// Search radius of the nearest-navigable-point queries.
  static constexpr float kNavSampleRadius = 25.0f;
  /// Height above the character's position of the forward ray.
  static constexpr float kRaycastHeight = 1.0f;

  AI() = default;
  AI(const AI& other) = default;

  // Editor-set.
  engine::LayerMask layerCharacter;  ///< layers the forward ray looks for characters on
  bool debug = false;                ///< editor flag; nothing in play depends on it
  engine::Ref<Character> character;
  engine::Ref<Walker> walker;

  NavPath navPath;
  // curZone (the zone the character is in) comes with CharacterAgent.
  engine::Ref<Tile> targetTile;
  engine::Vector3 targetPos;
  engine::NavMeshPath path;  ///< result holder of the last path query
  engine::Ref<Door> targetDoor;

  StateAi state() const { return state_; }
  /// The AI rules this character plays by.
  const AiDef& Def() const { return def_ != nullptr ? *def_ : CoreDef().ai; }
  /// Must outlive the AI (a record of the definitions asset).
  void UseDef(const AiDef& def) { def_ = &def; }
  /// Idle for at least reactionDelay: ready for a new tile target.
  bool Reacted() const;

  void Init(Zone& startZone, int32_t id, const ColorChara& colorChara);
  void Go();
  void SetDoNothing() override;
  void SetBestTile(Tile* tile);
  void GoToWinZone(WinZone& winZone) override;
  void ManageUpdate();
  void HaveEnough(bool enough);

  /// Flat steering direction towards `point`: the unit vector there with y dropped
  /// (not scaled back to unit length; the walker normalises it).
  engine::Vector3 GetDirInputToTile(const engine::Vector3& point) const;
  /// Input ratio for a corner `dist` away: minRatioInputAI at minDistForMinRatioInputAI
  /// or nearer, maxRatioInputAI at maxDistForMaxRatioInputAI or farther, linear between.
  float GetRatioInputToTile(float dist) const;
  /// The same rule over explicit tuning values.
  static float RatioInput(const AiDef& def, float dist);

 private:
  void SetGotToBestDoor();
  void UpdatePath();
  void WalkToTarget();
  void UpdateGoToDoor();
  void UpdateGoToWinZone();
  bool ForwardBlocked(const engine::Vector3& dir) const;
  void MaybeLaunch();
  engine::Vector3 Position() const;
  engine::Vector3 AtOwnHeight(const engine::Vector3& p) const;

  StateAi state_ = StateAi::none;
  bool navMissingLogged_ = false;
  const AiDef* def_ = nullptr;
  double idleSince_ = 0.0;  ///< game time the AI last went idle
};

}  // namespace tilerush
