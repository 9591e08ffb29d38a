#pragma once
// SavedData: the player's progress and settings, the whole content of the save file.
//
// File image, one line of compact JSON in field order:
//   {"inventory":{"keys":[{"type":11,"id":""}],"values":[1]},"vibrationEnabled":true,"audioEnabled":false}
// A file that lacks a member keeps the value of a new record for it.

#include "app/saved_data_inventory.h"
#include "toolkit/data/json_read.h"

namespace tilerush {

struct SavedData {
  /// Coins, best score, level index.
  SavedDataInventory inventory;
  bool vibrationEnabled = true;
  /// Sound effects and music; a new player starts with them off.
  bool audioEnabled = false;
};

void to_json(toolkit::OrderedJson& j, const SavedData& data);
/// Throws toolkit::JsonError naming the faulty member.
void ReadJson(const toolkit::OrderedJson& j, SavedData& data);

}  // namespace tilerush
