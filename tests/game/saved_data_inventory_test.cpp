// The game's inventory keys and units.

#include "app/saved_data_inventory.h"

#include <gtest/gtest.h>

namespace tilerush {
namespace {

// Pins how inventory entries are identified and counted: a key is a category plus an id, so
// CURRENCY with an empty id and CURRENCY with "gold" are separate entries. The category numbers
// are checked because the save text stores a category as its number, such as "type":11 for the
// level, and renumbering would turn stored entries into other items.
TEST(SavedDataInventoryTest, StaticKeysAreTheDocumentedCategoriesWithEmptyIds) {
  EXPECT_EQ(SavedDataTUType::CURRENCY, SavedDataTUType(SavedDataTUCategory::CURRENCY, std::string()));
  EXPECT_EQ(SavedDataTUType::BEST_SCORE_DEFAULT,
            SavedDataTUType(SavedDataTUCategory::BEST_SCORE_DEFAULT, ""));
  EXPECT_EQ(SavedDataTUType::LEVEL_IDX, SavedDataTUType(SavedDataTUCategory::PLAYER_LEVEL, ""));
  EXPECT_NE(SavedDataTUType::CURRENCY, SavedDataTUType(SavedDataTUCategory::CURRENCY, "gold"));
  EXPECT_EQ(static_cast<int>(SavedDataTUCategory::SKIN), 1);
  EXPECT_EQ(static_cast<int>(SavedDataTUCategory::BEST_SCORE_DEFAULT), 10);
  EXPECT_EQ(static_cast<int>(SavedDataTUCategory::PLAYER_LEVEL), 11);
}

TEST(SavedDataInventoryTest, UnitsBuildTheirKeyAndPayCosts) {
  SavedDataInventory inventory;
  inventory.AddReward(SavedDataTU(SavedDataTUCategory::CURRENCY, "", 50));
  const SavedDataTU price(SavedDataTUType::CURRENCY, 50);
  // A balance equal to the price is enough: 50 held against 50 leaves 0, so the same payment is
  // then refused.
  EXPECT_TRUE(inventory.HasCost(price));
  EXPECT_TRUE(inventory.PayCost(price));
  EXPECT_EQ(inventory.GetCount(SavedDataTUType::CURRENCY), 0);
  EXPECT_FALSE(inventory.PayCost(price));

  SavedDataTUList rewards;
  rewards.content = {SavedDataTU(SavedDataTUType::LEVEL_IDX, 1),
                     SavedDataTU(SavedDataTUCategory::SKIN, "cap", 1)};
  inventory.AddRewards(rewards);
  EXPECT_EQ(inventory.GetCount(SavedDataTUType::LEVEL_IDX), 1);
  EXPECT_EQ(inventory.GetCount(SavedDataTUType(SavedDataTUCategory::SKIN, "cap")), 1);
}

}  // namespace
}  // namespace tilerush
