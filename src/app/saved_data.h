#pragma once
// SavedData: the player's progress and settings, the whole content of the save file.
//
// File image, one line of compact JSON in field order:
//   {"inventory":{"keys":[{"type":11,"id":""}],"values":[1]},"vibrationEnabled":true,"audioEnabled":false}
// A file that lacks a member keeps the value of a new record for it.

#include <cstdint>

#include "app/saved_data_inventory.h"
#include "toolkit/data/json_fwd.h"

namespace tilerush {

/// The highest level index a save may hold (a level takes about a minute: this is
/// two thousand years of play). Loading repairs a level outside [0, kMaxSavedLevel].
inline constexpr int64_t kMaxSavedLevel = 1'000'000'000;
/// The highest coin, best score or other count a save may hold; loading repairs one
/// outside [0, kMaxSavedCount].
inline constexpr int64_t kMaxSavedCount = 1'000'000'000'000'000;

struct SavedData {
  /// Coins, best score, level index.
  SavedDataInventory inventory;
  bool vibrationEnabled = true;
  /// Sound effects and music; a new player starts with them off.
  bool audioEnabled = false;
};

void to_json(toolkit::OrderedJson& j, const SavedData& data);
/// Throws toolkit::JsonError naming the faulty member. While toolkit::JsonRepairs is
/// active (the load of the player's file), a count outside its range is repaired to
/// the nearest end of it and noted, like any other repairable damage.
void ReadJson(const toolkit::OrderedJson& j, SavedData& data);

}  // namespace tilerush
