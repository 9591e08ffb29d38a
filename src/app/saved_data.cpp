/*
 * Writes the player's record as JSON and reads it back. Reading checks that the value is an
 * object, fills the members one by one, and then brings impossible counts back into range. That
 * last step acts only while JsonRepairs is active; otherwise counts stay as read.
 */
#include "app/saved_data.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/data/json_read.h"
#include "toolkit/inventory/inventory_json.h"

namespace tilerush {

void to_json(toolkit::OrderedJson& j, const SavedData& data) {
  j = toolkit::OrderedJson::object();
  to_json(j["inventory"], static_cast<const toolkit::Inventory<SavedDataTUType>&>(data.inventory));
  j["vibrationEnabled"] = data.vibrationEnabled;
  j["audioEnabled"] = data.audioEnabled;
}

namespace {

/// Counts no play can reach (a negative level, coins below zero, a level whose next
/// one overflows) are damage: each is brought back into its range and noted.
void RepairOutOfRange(SavedDataInventory& inventory) {
  if (!toolkit::JsonRepairs::Active()) return;
  // Corrections are gathered first and applied after the loop, so the inventory is not changed
  // while it is being iterated.
  std::vector<std::pair<SavedDataTUType, int64_t>> repaired;
  size_t index = 0;
  for (const auto& [type, count] : inventory) {
    // The limit depends on the key: 2,000,000,000 is cut to 1,000,000,000 as a level but kept as a
    // coin count, and -3 becomes 0 for either.
    const int64_t max = type == SavedDataTUType::LEVEL_IDX ? kMaxSavedLevel : kMaxSavedCount;
    const int64_t kept = std::clamp<int64_t>(count, 0, max);
    if (kept != count) {
      // These steps name the place of the damage for the note; index also counts the intact
      // entries, so it gives the entry's position.
      const toolkit::JsonRepairs::Step inventoryStep("inventory"), values("values"), at(index);
      toolkit::JsonRepairs::Note((type == SavedDataTUType::LEVEL_IDX ? "level " : "count ") +
                                 std::to_string(count) + " is outside 0.." + std::to_string(max) +
                                 "; read as " + std::to_string(kept));
      repaired.emplace_back(type, kept);
    }
    ++index;
  }
  for (const auto& [type, kept] : repaired) inventory.SetCount(type, kept);
}

}  // namespace

void ReadJson(const toolkit::OrderedJson& j, SavedData& data) {
  toolkit::RequireObject(j);
  toolkit::ReadMember(j, "inventory", data.inventory);
  toolkit::ReadMember(j, "vibrationEnabled", data.vibrationEnabled);
  toolkit::ReadMember(j, "audioEnabled", data.audioEnabled);
  RepairOutOfRange(data.inventory);
}

}  // namespace tilerush
