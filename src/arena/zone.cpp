/*
 * Runs one area of the race from spawning its tiles to a character leaving it. Setup makes the
 * tiles before it prepares the doors; each arrival is then paired with a door, and that pairing,
 * read back through DoorOf, steers the open and close signals. idDoorActive walks the door list
 * once, while nbrDoorActive falls as doors are gone through and rises when a used one is recycled.
 * When no listed door is left, a late arrival gets a recycled door, a rival's door, or a place in
 * waitingForDoor_, which OfferDoorToLateArrival serves later.
 */
#include "arena/zone.h"

#include <string>

#include "arena/blink_color.h"
#include "arena/door.h"
#include "arena/generate_tile.h"
#include "arena/tile.h"
#include "arena/win_zone.h"
#include "characters/character.h"
#include "platform/log/log.h"
#include "platform/random/random.h"

namespace tilerush {

void Zone::DisableForNav(bool disable) {
  for (const auto& door : doors)
    if (Door* d = door.Get()) d->DisableForNav(disable);
  if (engine::GameObject* hidden = disableForNav.Get()) hidden->SetActive(!disable);
}

void Zone::Setup() {
  SpawnTiles();
  // Starts equal to the list size, so DoorsUsed() reads 0 until DoorIsPass lowers it.
  nbrDoorActive = static_cast<int32_t>(doors.size());
  // Room for everyone who can come in (one per door, and the last one left behind),
  // so that a character entering during the race allocates nothing.
  listChara.reserve(doors.size() + 1);
  for (const auto& door : doors)
    if (Door* d = door.Get()) d->Setup(*this);
}

void Zone::SpawnTiles() {
  listAllTiles.clear();
  engine::GameObject* parent = parentGenerateTiles.Get();
  if (parent == nullptr) return;
  std::vector<GenerateTile*> generators;
  parent->GetComponentsInChildren(generators, false);
  for (GenerateTile* generator : generators) {
    generator->Spawn(*this);
    listAllTiles.insert(listAllTiles.end(), generator->tiles.begin(), generator->tiles.end());
  }
}

void Zone::SetupCharaOnZone(Character& chara) {
  // The branches run from cheapest to most disruptive. With three doors, arrivals 0 to 2 take
  // doors 0 to 2; the fourth finds idDoorActive at 3, fails the bounds test and goes on to the
  // late-arrival branches.
  if (!doors.empty()) {
    if (idDoorActive < static_cast<int32_t>(doors.size()) && doors[static_cast<size_t>(idDoorActive)]) {
      doors[static_cast<size_t>(idDoorActive)]->SetupChara(chara, *this);
    } else if (Door* late = RecycleDoor()) {
      HandLateDoor(*late, chara);
    } else if (Character* behind =
                   chara.isPlayer() && CoreDef().revive.takeDoor ? RearmostHolder(chara) : nullptr) {
      // Safe to dereference: RearmostHolder returns only characters for whom DoorOf found a door.
      Door& door = *DoorOf(*behind);
      door.Recycle();
      HandLateDoor(door, chara);
      behind->targetDoor.Reset();
      if (CharacterAgent* agent = behind->ai.Get()) agent->SetDoNothing();
      waitingForDoor_ = behind;
    } else {
      // More characters than doors: a late arrival (a revive), or a content fault the
      // validator reports. The character waits for a door to come free.
      engine::Log::Info("Zone " + std::to_string(idZone) + " has no free door for character " +
                            std::to_string(chara.idChara()) + " yet",
                        this);
      chara.targetDoor.Reset();
      waitingForDoor_ = &chara;
    }
    // Advances on every branch, so once the list has run out the index stays past its end and
    // later arrivals keep to the late branches.
    ++idDoorActive;
  }
  listChara.emplace_back(chara);
}

Door* Zone::DoorOf(const Character& chara) const {
  for (const auto& door : doors)
    if (Door* d = door.Get(); d != nullptr && d->character() == &chara) return d;
  return nullptr;
}

BridgeBlink Zone::BlinkOf(const Character& chara) {
  return chara.isPlayer() ? BridgeBlink::Follow : BridgeBlink::Leave;
}

// Changes state as well as searching: the door returned is already recycled, so call it only with
// someone to give it to. A disabled door wins at once, wherever it stands in the list; a used one
// is kept as second choice, and taking it adds 1 to nbrDoorActive to undo the decrement made in
// DoorIsPass.
Door* Zone::RecycleDoor() {
  Door* used = nullptr;
  for (const auto& ref : doors) {
    Door* d = ref.Get();
    if (d == nullptr || !d->Recyclable()) continue;
    if (!d->isUse()) {  // disabled, its owner out: still counted as not gone through
      d->Recycle();
      return d;
    }
    if (used == nullptr) used = d;
  }
  if (used == nullptr) return nullptr;
  used->Recycle();
  ++nbrDoorActive;
  return used;
}

void Zone::HandLateDoor(Door& door, Character& chara) {
  door.SetupChara(chara, *this);
  // What the door missed while the character had none.
  door.FollowCount(chara.nbrTile());
  // While the character had no door, CharaHaveEnoughTile found none to signal, so an Open sent
  // then is replayed here, after SetupChara has tied the two together.
  if (!chara.haveEnough) return;
  door.CharaHaveEnoughTile(DoorSignal::Open, BlinkOf(chara));
  // An AI character heard of its tiles before it had a door to go to.
  if (!chara.isPlayer()) chara.onHaveEnough.Invoke(true);
}

Character* Zone::RearmostHolder(const Character& late) const {
  Character* behind = nullptr;
  for (const engine::Ref<Character>& ref : listChara) {
    Character* c = ref.Get();
    const Door* door = c != nullptr && c != &late && c->isAlive() ? DoorOf(*c) : nullptr;
    if (door == nullptr || door->isUse() || !door->CanBeUse) continue;
    // The <= lets a later entry of listChara win a tie: counts of 5, 3 and 3 pick the third
    // character.
    if (behind == nullptr || c->nbrTile() <= behind->nbrTile()) behind = c;
  }
  return behind;
}

void Zone::OfferDoorToLateArrival() {
  Character* chara = waitingForDoor_.Get();
  // A waiter who is out or now in another zone is dropped before RecycleDoor is called, since that
  // call would recycle a door for nobody. If no door is free, the waiter keeps its place.
  if (chara == nullptr || !chara->isAlive() || chara->curZone.Get() != this) {
    waitingForDoor_.Reset();
    return;
  }
  if (Door* door = RecycleDoor()) {
    waitingForDoor_.Reset();
    HandLateDoor(*door, *chara);
  }
}

Door* Zone::GetBestDoor(const Character& chara) const {
  return DoorOf(chara);
}

void Zone::BlinkTilesOf(Character& chara, bool active) {
  // Tiles taken while others already blink must join in step, so the phase and time are copied
  // from the first blinking tile of this character. When none blinks, the blink starts at time 0
  // with the phase true.
  bool phaseBlink = true;
  float phaseTime = 0.0f;
  for (const auto& ref : listAllTiles) {
    const Tile* tile = ref.Get();
    if (tile == nullptr || tile->idChara() != chara.idChara()) continue;
    if (const BlinkColor* b = tile->blinkColor.Get(); b != nullptr && b->isActive()) {
      phaseBlink = b->blink();
      phaseTime = b->elapsedTime();
      break;
    }
  }
  for (const auto& ref : listAllTiles) {
    Tile* tile = ref.Get();
    if (tile == nullptr || tile->idChara() != chara.idChara()) continue;
    if (BlinkColor* b = tile->blinkColor.Get())
      b->ActiveBlink(active, chara.material().color, chara.colorChara().hightLight, phaseTime, phaseBlink);
  }
}

void Zone::CharaHaveEnoughTile(DoorSignal signal, Character& chara) {
  if (Door* door = DoorOf(chara)) door->CharaHaveEnoughTile(signal, BlinkOf(chara));
  if (chara.isPlayer() && CoreDef().playerDef.blink) BlinkTilesOf(chara, signal == DoorSignal::Open);
}

void Zone::CharaPassOnNextZone(Character& chara) {
  // The leaver goes first, along with empty references, so the random pick below can only fall on
  // someone left behind.
  std::erase_if(listChara, [&](const engine::Ref<Character>& c) { return c.Get() == &chara || !c; });
  if (chara.isPlayer()) {
    for (const auto& ref : listAllTiles)
      if (Tile* tile = ref.Get()) tile->ActivateAnimator(false);
    if (!listChara.empty()) {
      // Not the level's seeded generator: who is pushed on is not part of a replay.
      const int pick = engine::GlobalRandom::Range(0, static_cast<int>(listChara.size()));
      if (Character* other = listChara[static_cast<size_t>(pick)].Get()) other->ForceGoNextZone();
    }
  }
  if (chara.curZone && !doors.empty())
    if (Door* target = chara.targetDoor.Get()) target->DisableCharaZone(chara, *this);
  // Whoever owned it, its bridge stops blinking.
  if (Door* door = DoorOf(chara)) door->CharaHaveEnoughTile(DoorSignal::Close, BridgeBlink::Follow);

  const bool blink = chara.isPlayer() && CoreDef().playerDef.blink;
  for (const auto& ref : listAllTiles) {
    Tile* tile = ref.Get();
    if (tile == nullptr || tile->idChara() != chara.idChara()) continue;
    if (blink)
      if (BlinkColor* b = tile->blinkColor.Get())
        b->ActiveBlink(false, chara.material().color, chara.colorChara().hightLight, 0.0f, false);
    // Clearing with nullptr does not call LoseTile, so the character's own count is not touched
    // from here. Where the scene is drawn, the flip switches the animator back on, which is why
    // the loop that switches all of them off comes earlier.
    tile->CharaSetTile(nullptr, false);
  }

  // The finish is looked up on the zone being entered, not on this one: leaving towards a zone
  // that has a winZone is what wins the level.
  Zone* next = nextZone.Get();
  WinZone* finish = next != nullptr ? next->winZone.Get() : nullptr;
  if (finish != nullptr)
    if (engine::GameObject* ui = chara.parentUI.Get()) ui->SetActive(false);
  if (!chara.isPlayer()) {
    CharacterAgent* agent = chara.ai.Get();
    if (finish != nullptr) {
      chara.WinLevelZone(*finish);
      if (agent != nullptr) agent->GoToWinZone(*finish);
    } else if (agent != nullptr) {
      agent->SetDoNothing();
    }
  } else if (finish != nullptr) {
    chara.WinLevelZone(*finish);
  }
}

void Zone::DoorIsPass(Door& door) {
  const int32_t n = nbrDoorActive;
  nbrDoorActive = n - 1;
  // n is the count before this passage, so 2 means one door remains. With three doors, the first
  // passage goes from 3 to 2 and returns; the second goes from 2 to 1 and disables those still
  // unused.
  if (n != 2) return;
  for (const auto& ref : doors)
    if (Door* d = ref.Get(); d != nullptr && !d->isUse()) d->DisableDoor();
  OfferDoorToLateArrival();  // a door just disabled may serve one
}

}  // namespace tilerush
