// Inventory counts, transaction units and the two-list image of the dictionary.

#include "toolkit/inventory/inventory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "toolkit/data/json_read.h"
#include "toolkit/inventory/inventory_json.h"
#include "toolkit/inventory/transaction_unit.h"
#include "toolkit/inventory/tu_type_str_id.h"

namespace {

// The numbers are what the JSON image stores, so renumbering a kind would change the meaning of
// saved data. Level is 11 and not 2, which shows that the value is written and not the position in
// the list.
enum class Kind : int32_t { Coins = 0, Skin = 1, Level = 11 };
using Key = toolkit::TUTypeStrId<Kind>;
using Unit = toolkit::TransactionUnit<Key>;
using Units = toolkit::TransactionUnitList<Unit>;
using Bag = toolkit::Inventory<Key>;

const Key kCoins{Kind::Coins, ""};
const Key kLevel{Kind::Level, ""};

// OrderedJson keeps members in the order they were written, so the tests can compare whole
// strings.
std::string Dump(const Bag& bag) {
  toolkit::OrderedJson j;
  to_json(j, bag);
  return j.dump();
}

// Parsing and reading both happen in here, so a caller sees the JsonError of either step.
Bag Parse(std::string_view text) {
  Bag bag;
  ReadJson(toolkit::ParseJsonStrict(text), bag);
  return bag;
}

TEST(TUTypeStrIdTest, EqualityAndHashFollowCategoryAndId) {
  EXPECT_EQ(Key(Kind::Coins, std::string()), kCoins);
  EXPECT_EQ(Key(Kind::Coins, "").Hash(), kCoins.Hash());
  EXPECT_NE(Key(Kind::Coins, "gold"), kCoins);
  EXPECT_NE(Key(Kind::Skin, ""), kCoins);
  EXPECT_NE(Key(Kind::Skin, "Red"), Key(Kind::Skin, "red"));  // ids are case-sensitive

  Bag bag;
  bag.AddReward(kCoins, 5);
  EXPECT_EQ(bag.GetCount(Key(Kind::Coins, std::string(""))), 5);  // a key built anew finds the entry
  EXPECT_EQ(bag.GetCount(Key(Kind::Coins, "x")), 0);
}

TEST(InventoryTest, CountsRewardsAndSetCount) {
  Bag bag;
  EXPECT_EQ(bag.GetCount(kCoins), 0);
  EXPECT_EQ(bag.GetCount(kLevel), 0);
  EXPECT_EQ(bag.Count(), 0u);

  bag.AddReward(kCoins, 0);  // creates the entry, so it reaches the file
  EXPECT_TRUE(bag.Contains(kCoins));
  EXPECT_EQ(bag.GetCount(kCoins), 0);

  for (int i = 0; i < 3; ++i) bag.AddReward(kLevel, 1);
  EXPECT_EQ(bag.GetCount(kLevel), 3);

  bag.AddReward(kCoins, -7);  // nothing clamps a count
  EXPECT_EQ(bag.GetCount(kCoins), -7);

  // SetCount replaces where AddReward adds: the stored -7 becomes 0.
  bag.SetCount(kCoins, 0);
  EXPECT_EQ(bag.GetCount(kCoins), 0);
  bag.SetCount(Key(Kind::Skin, "hat"), 2);
  EXPECT_EQ(bag.GetCount(Key(Kind::Skin, "hat")), 2);

  Units rewards;
  // Coins appear twice on purpose. Units are applied one after another to the same entry, 0 + 10 +
  // 5 = 15, so a repeated key neither fails nor overwrites the earlier one.
  rewards.content = {Unit(kCoins, 10), Unit(Key(Kind::Skin, "cap"), 1), Unit(kCoins, 5)};
  bag.AddRewards(rewards);
  EXPECT_EQ(bag.GetCount(kCoins), 15);
  EXPECT_EQ(bag.GetCount(Key(Kind::Skin, "cap")), 1);
}

TEST(InventoryTest, ArithmeticStopsAtTheEndsOfTheRangeInsteadOfWrapping) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max(), kMin = std::numeric_limits<int64_t>::min();
  Bag bag;
  bag.SetCount(kCoins, kMax);
  bag.AddReward(kCoins, 1);
  EXPECT_EQ(bag.GetCount(kCoins), kMax);
  // One above the minimum, minus 5, would pass the end of the range by 4. The sum has to be
  // checked before it is made, since signed overflow is undefined in C++.
  bag.SetCount(kCoins, kMin + 1);
  bag.AddReward(kCoins, -5);
  EXPECT_EQ(bag.GetCount(kCoins), kMin);
  bag.SetCount(kCoins, kMax - 1);
  // Paying a negative cost adds to the count: max - 1 + 10 would be max + 9, so it stops at max,
  // and the payment still reports success.
  EXPECT_TRUE(bag.PayCost(Unit(kCoins, -10)));
  EXPECT_EQ(bag.GetCount(kCoins), kMax);
}

TEST(InventoryTest, CostsAreCheckedBeforeTheyArePaid) {
  struct Case {
    int64_t stored;  // -1: no entry
    int64_t cost;
    bool affordable;
    int64_t after;
  };
  // 49, 50 and 120 against a cost of 50 lie just below, on and above the limit. The rows with -1
  // show that a missing entry counts as 0: it cannot pay 50 but can pay 0.
  const Case cases[] = {
      {49, 50, false, 49}, {50, 50, true, 0}, {120, 50, true, 70},
      {-1, 50, false, -1}, {-1, 0, true, -1}, {3, 0, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored) + ", cost " + std::to_string(c.cost));
    Bag bag;
    if (c.stored >= 0) bag.SetCount(kCoins, c.stored);
    const Unit price(kCoins, c.cost);
    // Asked before PayCost, which changes the balance: with 50 stored and a cost of 50, the same
    // question afterwards would be answered with no.
    EXPECT_EQ(bag.HasCost(price), c.affordable);
    EXPECT_EQ(bag.PayCost(price), c.affordable);
    EXPECT_EQ(bag.Contains(kCoins), c.stored >= 0);  // paying nothing never creates an entry
    if (c.stored >= 0) {
      EXPECT_EQ(bag.GetCount(kCoins), c.after);
    }
  }
}

TEST(SerializableDictionaryTest, WritesParallelListsInInsertionOrderAndReadsThemBack) {
  Bag bag;
  bag.AddReward(kCoins, 120);
  bag.AddReward(kLevel, 3);
  // Adding 0 to an existing entry changes neither its count nor its place, so coins stay first
  // with 120.
  bag.AddReward(kCoins, 0);
  const std::string text = Dump(bag);
  EXPECT_EQ(text, R"({"keys":[{"type":0,"id":""},{"type":11,"id":""}],"values":[120,3]})");
  EXPECT_EQ(Dump(bag), text);  // the image is rebuilt, not appended to

  const Bag back = Parse(text);
  EXPECT_EQ(back.GetCount(kCoins), 120);
  EXPECT_EQ(back.GetCount(kLevel), 3);
  EXPECT_EQ(Dump(back), text);

  EXPECT_EQ(Dump(Bag{}), R"({"keys":[],"values":[]})");
  EXPECT_EQ(Parse("{}").Count(), 0u);  // missing lists read as empty
}

TEST(SerializableDictionaryTest, BadImagesFailWithTheirPlaceAndReason) {
  struct Case {
    const char* text;
    const char* pointer;
    const char* reason;
  };
  // Each row breaks one rule. A repeated key is reported at the later index, /keys/1. The two
  // large numbers are 2^32, too wide for the 32-bit category, and 2^63, one past the largest
  // 64-bit count; both are refused and not cut down to fit.
  const Case cases[] = {
      {R"({"keys":[{"type":0,"id":""},{"type":11,"id":""}],"values":[1]})", "",
       "there are 2 keys and 1 values after deserialization. Make sure that both key and value types are "
       "serializable."},
      {R"({"keys":[{"type":0,"id":""}],"values":[]})", "",
       "there are 1 keys and 0 values after deserialization. Make sure that both key and value types are "
       "serializable."},
      {R"({"keys":[{"type":0,"id":""},{"type":0,"id":""}],"values":[1,2]})", "/keys/1",
       "An item with the same key has already been added."},
      {R"({"keys":[{"type":"0","id":""}],"values":[1]})", "/keys/0/type",
       "expected an integer, found string"},
      {R"({"keys":[{"type":0}],"values":[1]})", "/keys/0", "member \"id\" is missing"},
      {R"({"keys":[{"type":0,"id":""}],"values":[1.5]})", "/values/0", "expected an integer, found number"},
      {R"({"keys":[{"type":4294967296,"id":""}],"values":[1]})", "/keys/0/type",
       "integer 4294967296 is out of range"},
      {R"({"keys":[{"type":0,"id":""}],"values":[9223372036854775808]})", "/values/0",
       "integer 9223372036854775808 is out of range"},
      {R"({"keys":{},"values":[]})", "/keys", "expected an array, found object"},
      {R"([])", "", "expected an object, found array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      Parse(c.text);
      // ADD_FAILURE lets the loop go on to the remaining rows, where FAIL would leave the test at
      // the first one.
      ADD_FAILURE() << "accepted";
    } catch (const toolkit::JsonError& e) {
      EXPECT_EQ(e.Pointer(), c.pointer);
      EXPECT_EQ(e.Reason(), c.reason);
    }
  }
}

TEST(SerializableDictionaryTest, FailedReadLeavesNoHalfBuiltEntries) {
  Bag bag;
  // This entry is there to be lost: after the failed read the bag holds neither the old 9 coins
  // nor the first key of the bad image. A caller who wants to keep the old contents must read into
  // a separate bag.
  bag.AddReward(kCoins, 9);
  EXPECT_THROW(
      ReadJson(toolkit::ParseJsonStrict(R"({"keys":[{"type":0,"id":""},{"type":0,"id":""}],"values":[1,2]})"),
               bag),
      toolkit::JsonError);
  EXPECT_EQ(bag.Count(), 0u);
}

TEST(TransactionUnitTest, ListRoundTripsThroughJson) {
  Units list;
  // The key is nested, so the outer "type" holds an object with its own "type" and "id". The
  // negative count checks that the sign survives the trip.
  list.content = {Unit(kCoins, 50), Unit(Key(Kind::Skin, "cap"), -2)};
  toolkit::OrderedJson j;
  to_json(j, list);
  EXPECT_EQ(
      j.dump(),
      R"({"content":[{"type":{"type":0,"id":""},"count":50},{"type":{"type":1,"id":"cap"},"count":-2}]})");
  Units back;
  ReadJson(j, back);
  // Has to stop the test on a mismatch, because the lines below index the second element.
  ASSERT_EQ(back.content.size(), 2u);
  EXPECT_EQ(back.content[1].type, Key(Kind::Skin, "cap"));
  EXPECT_EQ(back.content[1].count, -2);
}

}  // namespace
