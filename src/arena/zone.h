#pragma once
// Zone: an area of floor tiles with the doors that lead to the next zone.
//
//   DisableForNav(disable)        hide (or show again) what the navigation bake must not see
//   Setup()                       spawn the tiles of its grids, set the doors up
//   SetupCharaOnZone(chara)       a character arrives: it gets the next door of the list
//   CharaHaveEnoughTile(signal, c) relay Open / Close to c's door; the player's tiles blink
//   CharaPassOnNextZone(chara)    a character leaves: its tiles turn neutral, its door closes;
//                                 entering the final zone wins
//   DoorIsPass(door)              a door was gone through; with one door left, the others
//                                 still unused are disabled (their characters lose)
//   GetBestDoor(chara)            the door handed to `chara`, or nullptr
//
// Every arriving character takes the next door of the list, so a zone with doors
// needs at least as many doors as characters can enter it (the content validator
// checks it). With as many doors as characters, the last one left is eliminated.
// A late arrival (a player back from a revive) finding no free door takes one no
// longer in use: a disabled door whose owner is out, else one gone through and
// closed again (which counts as not gone through again). Finding none, and with
// CoreDef::revive.takeDoor, the player takes the door of the rival furthest behind
// (the fewest tiles) among those still before their door, and that rival waits for
// a door in its place. Otherwise it waits: the next door to come free is handed to
// it, its bridge and opening brought in line with the tiles it holds by then (an AI
// character that already holds enough heads for it).

#include <cstdint>
#include <vector>

#include "base/core_behaviour.h"
#include "base/door_rule.h"
#include "platform/scene/game_object.h"

namespace tilerush {

class Character;
class Door;
class Tile;
class WinZone;

class Zone : public CoreBehaviour {
  ENGINE_COMPONENT(Zone)

 public:
  Zone() = default;
  Zone(const Zone& other) = default;

  // Editor-set.
  engine::Ref<engine::GameObject> disableForNav;        ///< hidden during the navigation bake
  int32_t idZone = 0;                                   ///< distinct within a section
  int32_t nbrTileNeed = 0;                              ///< tiles a character needs for its door
  engine::Ref<engine::GameObject> parentGenerateTiles;  ///< parent of the grid generators
  std::vector<engine::Ref<Door>> doors;                 ///< exits, handed out in this order
  engine::Ref<Zone> nextZone;                           ///< reached through the doors
  engine::Ref<WinZone> winZone;                         ///< on the final zone only

  std::vector<engine::Ref<Character>> listChara;  ///< characters present, in arrival order
  std::vector<engine::Ref<Tile>> listAllTiles;    ///< every tile of the zone, in spawn order
  int32_t idDoorActive = 0;                       ///< next door to hand out
  int32_t nbrDoorActive = 0;                      ///< doors not yet gone through

  void DisableForNav(bool disable);
  void Setup();
  void SetupCharaOnZone(Character& chara);
  void CharaHaveEnoughTile(DoorSignal signal, Character& chara);
  void CharaPassOnNextZone(Character& chara);
  void DoorIsPass(Door& door);
  /// Doors gone through since the zone was set up.
  int32_t DoorsUsed() const { return static_cast<int32_t>(doors.size()) - nbrDoorActive; }
  Door* GetBestDoor(const Character& chara) const;
  /// A door came free (gone through and closed, or disabled): a waiting late
  /// arrival gets it.
  void OfferDoorToLateArrival();

 private:
  void SpawnTiles();
  Door* DoorOf(const Character& chara) const;
  /// The player's door blinks its bridge while open; an AI's does not.
  static BridgeBlink BlinkOf(const Character& chara);
  /// A door no longer in use, made free for a late arrival; nullptr when none is.
  Door* RecycleDoor();
  void HandLateDoor(Door& door, Character& chara);
  /// The rival furthest behind still before its door (fewest tiles, the later arrival
  /// on a tie), whose door a late player takes; nullptr when there is none.
  Character* RearmostHolder(const Character& late) const;

  engine::Ref<Character> waitingForDoor_;  ///< a late arrival still without a door
  void BlinkTilesOf(Character& chara, bool active);
};

}  // namespace tilerush
