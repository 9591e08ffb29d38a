#pragma once
// RaceResult: how the race went for the player, as the end screens tell it.
//
//   PlayerResult(core)   the player's place among the characters, and why a lost race
//                        was lost: eliminated (left behind at a zone's last door) or a
//                        rival reached the final zone first (`winner`)
//
// Places: the winner is 1st; the others rank by the zone they reached (a later zone
// first), then by the tiles they hold. An eliminated player's place is one after
// everyone still in the race when it went out.

#include <cstdint>

namespace tilerush {

class Character;
class CoreController;

struct RaceResult {
  int32_t place = 0;                  ///< 1 for the winner; 0 when there is no player
  bool eliminated = false;            ///< left behind, not beaten to the finish
  const Character* winner = nullptr;  ///< the rival who won (lost races that were not eliminations)
};

RaceResult PlayerResult(const CoreController& core);

}  // namespace tilerush
