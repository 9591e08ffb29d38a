#pragma once
// DoorRule: "enough tiles opens the door", in one place. A character has enough once
// its tile count reaches its zone's need. What losing tiles does after that is the
// definitions' choice (CharaDef::canLoseTileIfBridgeComplete):
//
//   BridgeRule::StaysComplete   once enough, enough for the rest of the zone: the count
//                               shown, the bridge and the open door stand still, and the
//                               door lets its owner through whatever it holds by then
//   BridgeRule::FollowsCount    falling below the need closes the door again, until the
//                               need is reached once more
//
// Character keeps the count and the have-enough state and asks the rule what a gain or
// a loss does; Door asks the rule whether its owner may go through; Zone only relays
// the opening and closing (DoorSignal) to the door.

#include <cstdint>

#include "base/core_def.h"

namespace tilerush {

enum class BridgeRule { StaysComplete, FollowsCount };

/// What a zone tells a character's door.
enum class DoorSignal { Open, Close };

/// Whether opening or closing a door starts or stops its bridge's blink (the player's
/// door blinks while open; an AI's door does not).
enum class BridgeBlink { Follow, Leave };

class DoorRule {
 public:
  static BridgeRule FromDef(const CharaDef& def) {
    return def.canLoseTileIfBridgeComplete ? BridgeRule::FollowsCount : BridgeRule::StaysComplete;
  }

  DoorRule(int32_t need, BridgeRule bridge) : need_(need), bridge_(bridge) {}
  DoorRule(int32_t need, const CharaDef& def) : DoorRule(need, FromDef(def)) {}

  int32_t Need() const { return need_; }
  /// The count alone is enough.
  bool Reached(int32_t count) const { return count >= need_; }
  /// Having had enough holds the door open whatever the count does now.
  bool Holds(bool haveEnough) const { return haveEnough && bridge_ == BridgeRule::StaysComplete; }
  /// The owner may go through its door.
  bool MayGoThrough(int32_t count, bool haveEnough) const { return Reached(count) || Holds(haveEnough); }
  /// The owner had enough and has lost it: its door closes again.
  bool Closes(int32_t count, bool haveEnough) const {
    return haveEnough && bridge_ == BridgeRule::FollowsCount && !Reached(count);
  }

 private:
  int32_t need_;
  BridgeRule bridge_;
};

}  // namespace tilerush
