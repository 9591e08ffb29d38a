#pragma once
// The game's inventory types: the categories of lasting counts, their key, the
// transaction units and the inventory held by the saved data.
//
//   SavedDataTUCategory     CURRENCY 0, SKIN 1, BEST_SCORE_DEFAULT 10, PLAYER_LEVEL 11
//   SavedDataTUType         the key; the three keys the game uses are its static members
//   SavedDataTU, SavedDataTUList, SavedDataInventory

#include <cstdint>
#include <string>

#include "toolkit/inventory/inventory.h"
#include "toolkit/inventory/transaction_unit.h"
#include "toolkit/inventory/tu_type_str_id.h"

namespace tilerush {

/// Stored in the save file as its integer value.
enum class SavedDataTUCategory : int32_t {
  CURRENCY = 0,
  SKIN = 1,
  BEST_SCORE_DEFAULT = 10,
  PLAYER_LEVEL = 11,
};

class SavedDataTUType : public toolkit::TUTypeStrId<SavedDataTUCategory> {
 public:
  constexpr SavedDataTUType() = default;
  SavedDataTUType(SavedDataTUCategory type_, std::string id_) : TUTypeStrId(type_, std::move(id_)) {}
  constexpr SavedDataTUType(SavedDataTUCategory type_, const char* id_) : TUTypeStrId(type_, id_) {}

  /// The player's coins.
  static const SavedDataTUType CURRENCY;
  /// The best score.
  static const SavedDataTUType BEST_SCORE_DEFAULT;
  /// The index of the next level to play: the number of levels won so far.
  static const SavedDataTUType LEVEL_IDX;
};

// Constant-initialised, so they exist before any code that could use them runs. gcc
// proves it; clang 14 cannot evaluate libstdc++'s constexpr std::string and sets them
// up before main instead, which is early enough (no static initialiser reads them).
#if defined(__clang__)
#define TILERUSH_KEY_CONSTINIT
#else
#define TILERUSH_KEY_CONSTINIT constinit
#endif
inline TILERUSH_KEY_CONSTINIT const SavedDataTUType SavedDataTUType::CURRENCY{SavedDataTUCategory::CURRENCY,
                                                                              ""};
inline TILERUSH_KEY_CONSTINIT const SavedDataTUType SavedDataTUType::BEST_SCORE_DEFAULT{
    SavedDataTUCategory::BEST_SCORE_DEFAULT, ""};
inline TILERUSH_KEY_CONSTINIT const SavedDataTUType SavedDataTUType::LEVEL_IDX{
    SavedDataTUCategory::PLAYER_LEVEL, ""};
#undef TILERUSH_KEY_CONSTINIT

class SavedDataTU : public toolkit::TransactionUnit<SavedDataTUType> {
 public:
  SavedDataTU() = default;
  /// A unit of a new key (category, id); the count is widened to 64 bits.
  SavedDataTU(SavedDataTUCategory category, std::string id, int32_t count_)
      : TransactionUnit(SavedDataTUType(category, std::move(id)), count_) {}
  SavedDataTU(SavedDataTUType type_, int32_t count_) : TransactionUnit(std::move(type_), count_) {}
};

class SavedDataTUList : public toolkit::TransactionUnitList<SavedDataTU> {};

class SavedDataInventory : public toolkit::Inventory<SavedDataTUType> {};

}  // namespace tilerush
