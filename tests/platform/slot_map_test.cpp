// SlotMap: ids keep naming what they named, and never a later value in a reused slot.

#include "platform/core/slot_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/object_registry.h"

namespace {

// The default id has generation 0, which the map must never resolve to a value.
struct TestId {
  uint32_t index = 0;
  uint32_t generation = 0;
};

TEST(SlotMapTest, ErasedIdsNameNothingEvenWhenTheirSlotIsReused) {
  engine::SlotMap<std::string, TestId> map;
  const TestId a = map.Insert("a");
  const TestId b = map.Insert("b");
  ASSERT_NE(map.Get(a), nullptr);
  EXPECT_EQ(*map.Get(a), "a");
  EXPECT_EQ(map.Size(), 2u);

  EXPECT_TRUE(map.Erase(a));
  EXPECT_FALSE(map.Erase(a)) << "a second erase names nothing";
  EXPECT_FALSE(map.LiveAt(a.index));
  // The generation changes on erase, not on the next insert, so a stale id already mismatches
  // while the slot is free.
  EXPECT_NE(map.IdAt(a.index).generation, a.generation)
      << "the free slot already waits with a new generation";
  const TestId c = map.Insert("c");
  EXPECT_EQ(c.index, a.index) << "the freed slot is reused";
  EXPECT_EQ(map.Get(a), nullptr) << "the old id does not reach the new value";
  EXPECT_EQ(*map.Get(c), "c");
  EXPECT_EQ(*map.Get(b), "b");
  EXPECT_EQ(map.Size(), 2u);

  const TestId none{};
  // Index 99 lies past the two slots this map has made, so lookup and erase must check the index
  // before touching a slot.
  const TestId beyond{99, 1};
  EXPECT_EQ(map.Get(none), nullptr);
  EXPECT_EQ(map.Get(beyond), nullptr);
  EXPECT_FALSE(map.Erase(beyond));

  std::vector<std::string> live;
  // "c" was inserted last but sits in the slot that "a" left, ahead of "b", so it is visited
  // first.
  map.ForEach([&](TestId, const std::string& v) { live.push_back(v); });
  EXPECT_EQ(live, (std::vector<std::string>{"c", "b"})) << "slot order, live values only";
}

TEST(SlotMapTest, EraseReleasesWhatTheValueHeld) {
  engine::SlotMap<std::shared_ptr<int>, TestId> map;
  auto shared = std::make_shared<int>(7);
  const TestId id = map.Insert(shared);
  // One owner is the local variable, the other is the copy in the map.
  EXPECT_EQ(shared.use_count(), 2);
  map.Erase(id);
  // The erased value must be let go at once. Keeping it until the slot is reused would hold its
  // resources for an unknown time.
  EXPECT_EQ(shared.use_count(), 1);
}

TEST(ObjectIdKeyTest, KeyRoundTripsAndSeparatesIndexFromGeneration) {
  // {1, 2} and {2, 1} would collide if the key merely added or xored the two numbers, and the
  // all-ones id shows that neither half is cut short.
  const engine::ObjectId ids[] = {{1, 1}, {1, 2}, {2, 1}, {0xFFFFFFFFu, 0xFFFFFFFFu}, {0, 0}};
  std::unordered_set<uint64_t> keys;
  for (const engine::ObjectId& id : ids) {
    // The scene is handed over separately, since the key alone is not expected to bring it back.
    EXPECT_EQ(engine::ObjectId::FromKey(id.Key(), id.scene), id);
    keys.insert(id.Key());
  }
  EXPECT_EQ(keys.size(), std::size(ids));
}

}  // namespace
