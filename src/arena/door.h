#pragma once
// Door: a zone's exit, owned by one character at a time. It takes its owner's
// colour, builds its bridge of tiles as the owner's count grows, opens when the
// owner has enough tiles (the barrier moves onto the owner's physics layer, which
// blocks everyone else) and, once gone through, stays used.
//
// Layout (built by the section content, door-local +z is the walking direction):
// approach point (StartDoor) in front, the barrier (colliderChara[0]) across the
// entrance, the door's own trigger just past it, the bridge tiles (listTileAnim,
// in walking order) with the moving blocker (colliderChara[1]) on them, and the
// ResetColliderLayer trigger further on.
//
//   DisableForNav(disable)        disableForNav hidden / stayDisable shown during the bake
//   Setup(zone)                   belongs to `zone`, usable, need copied
//   SetupChara(chara, zone)       handed to `chara`: colour, owner, follows its tile count
//   CharaHaveEnoughTile(signal, blink)  open / close ("OpenDoor" / "CloseDoor", barrier
//                                 layer); BridgeBlink::Follow also starts / stops the
//                                 bridge's blink (the player's door)
//   DisableCharaZone(chara, zone) stops following the owner's count
//   DisableDoor()                 unusable: its owner (now or later) loses
//   Reopen()                      usable again for its owner (a revive)
//   Recycle()                     no longer in use (gone through and closed again behind
//                                 its owner, or disabled with its owner out): free to hand
//                                 to a late arrival, bridge and layers reset
//
// The bridge: when the owner's count colours several bridge tiles at once (a wave's
// sweep), they fill in walking order, `bridgeFillStep` seconds apart, where the race
// is drawn. onBridgeFilled fires when its last tile is coloured, once per owner (a
// bridge that shrinks and fills again does not fire again; Recycle re-arms it).
//
// Going through: when the owner enters the door's trigger (on the door's own object)
// holding enough tiles, in the door's zone, the door is used: every blocking collider
// moves onto the owner's layer, the zone counts the passage and the owner enters the
// next zone. A used door ignores further contacts; its ResetColliderLayer puts the
// colliders back on layer 0 once the owner has gone past.

#include <cstdint>
#include <vector>

#include "base/core_behaviour.h"
#include "base/door_rule.h"
#include "platform/animation/animator.h"
#include "platform/core/event.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"

namespace tilerush {

class Character;
class ResetColliderLayer;
class Tile;
class Zone;

class Door : public CoreBehaviour {
  ENGINE_COMPONENT(Door)

 public:
  Door() = default;
  Door(const Door& other) = default;

  // Editor-set.
  std::vector<engine::Ref<engine::GameObject>> disableForNav;   ///< hidden during the bake
  std::vector<engine::Ref<engine::GameObject>> stayDisable;     ///< shown only during the bake
  std::vector<engine::Ref<engine::MeshRenderer>> doors;         ///< visible parts, in the owner's colour
  engine::Ref<engine::Animator> anim;                           ///< "OpenDoor", "CloseDoor"
  std::vector<engine::Ref<Tile>> listTileAnim;                  ///< the bridge, in walking order
  std::vector<engine::Ref<engine::BoxCollider>> colliderChara;  ///< [0] barrier, [1] bridge blocker
  engine::Ref<ResetColliderLayer> resetColliderLayer;
  engine::Ref<engine::GameObject> StartDoor;  ///< the approach point
  float bridgeFillStep = 0.0f;                ///< seconds between bridge tiles filled at once
  engine::Event<Door&> onBridgeFilled;

  bool isUse() const { return isUse_; }
  Character* character() const;
  bool CanBeUse = false;
  bool blink = false;
  int32_t nbrNeed = 0;
  engine::Ref<Zone> curZone;
  int32_t nbrMaxTile = 0;
  int32_t nbrTileReverse = 0;

  void DisableForNav(bool disable);
  void Setup(Zone& zone);
  void SetupChara(Character& chara, Zone& zone);
  void CharaHaveEnoughTile(DoorSignal signal, BridgeBlink blinkBridge);
  void DisableCharaZone(Character& chara, Zone& zone);
  void DisableDoor();
  void Reopen() { CanBeUse = true; }
  /// Whether Recycle may take it: gone through, or disabled with its owner out.
  bool Recyclable() const;
  void Recycle();
  /// From its ResetColliderLayer: the owner is past, the way closed again.
  void ColliderLayerReset();
  /// The bridge follows `nbrTile` as it follows the owner's count.
  void FollowCount(int32_t nbrTile) { CharacterChangeNbrTile(nbrTile); }

  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  /// The bridge follows the owner's tile count.
  void CharacterChangeNbrTile(int32_t nbrTile);
  void MoveBlockerTo(int32_t bridgeIndex);
  void SetColliderLayer(size_t index, int layer);
  /// The contact rule: true when `chara` is the owner, alive, in the door's zone and
  /// the door rule lets it through.
  bool CanGoThrough(const Character& chara) const;
  void ActiveDoor(Character& chara);

  bool isUse_ = false;
  bool bridgeFilled_ = false;
  engine::Ref<Character> character_;
  engine::ListenerHandle countListener_;
};

}  // namespace tilerush
