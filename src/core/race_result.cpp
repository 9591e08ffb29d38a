/*
 * Finds the player's place by counting from 1 the other characters ahead, without sorting. Zone
 * and tiles are compared only once a rival has won; until then every rival still alive counts as
 * ahead.
 */
#include "core/race_result.h"

#include "arena/zone.h"
#include "characters/character.h"
#include "characters/player.h"
#include "core/core_controller.h"

namespace tilerush {
namespace {

int32_t ZoneOf(const Character& c) {
  const Zone* zone = c.curZone.Get();
  // A character with no zone ranks behind zone ids of 0 and up.
  return zone != nullptr ? zone->idZone : -1;
}

/// `a` went further than `b`.
bool Ahead(const Character& a, const Character& b) {
  if (ZoneOf(a) != ZoneOf(b)) return ZoneOf(a) > ZoneOf(b);
  // Strict, so a rival level with the player on zone and tiles doesn't push the player down.
  return a.nbrTile() > b.nbrTile();
}

}  // namespace

RaceResult PlayerResult(const CoreController& core) {
  RaceResult result;
  const Player* player = core.CurrentPlayer();
  const Character* me = player != nullptr ? player->character.Get() : nullptr;
  if (me == nullptr) return result;
  for (const engine::Ref<Character>& ref : core.Characters())
    if (const Character* c = ref.Get(); c != nullptr && c != me && c->isWin()) result.winner = c;
  if (me->isWin()) {
    result.place = 1;
    return result;
  }
  result.place = 1;
  if (result.winner == nullptr) {
    // Eliminated: behind everyone still racing (and anyone who has won).
    result.eliminated = !me->isAlive();
    for (const engine::Ref<Character>& ref : core.Characters())
      if (const Character* c = ref.Get(); c != nullptr && c != me && (c->isAlive() || c->isWin()))
        ++result.place;
    return result;
  }
  // With the winner and a same-zone rival on 5 tiles against the player's 3, the place is 3.
  for (const engine::Ref<Character>& ref : core.Characters())
    if (const Character* c = ref.Get(); c != nullptr && c != me && (c->isWin() || Ahead(*c, *me)))
      ++result.place;
  return result;
}

}  // namespace tilerush
