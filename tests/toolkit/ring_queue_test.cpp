/*
 * Checks a growable circular queue through its public calls: order has to survive both wrapping
 * round the end of the storage and growing while wrapped, and neither reserving nor clearing may
 * give up room.
 */
#include "toolkit/pooling/ring_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace toolkit {
namespace {

std::vector<int> Contents(const RingQueue<int>& queue) {
  std::vector<int> out;
  queue.ForEach([&](int v) { out.push_back(v); });
  return out;
}

TEST(RingQueueTest, KeepsFirstInFirstOutAcrossTheWrapAndWhileGrowing) {
  RingQueue<int> queue;
  for (int i = 0; i < 6; ++i) queue.emplace_back(i);
  for (int i = 0; i < 4; ++i) queue.pop_front();
  // Six pushes less four pops leave two elements; four more make six again, no more than the queue
  // has already held, so it must not grow.
  const size_t capacity = queue.capacity();
  for (int i = 6; i < 10; ++i) queue.emplace_back(i);  // wraps round the end
  EXPECT_EQ(queue.capacity(), capacity) << "room freed at the front is used again";
  EXPECT_EQ(Contents(queue), (std::vector<int>{4, 5, 6, 7, 8, 9}));

  for (int i = 10; i < 20; ++i) queue.emplace_back(i);  // grows while wrapped
  ASSERT_EQ(queue.size(), 16u);
  // Ten more values behind 4..9 make sixteen, 4 to 19, so index i holds i + 4 wherever the wrap
  // lies.
  for (size_t i = 0; i < queue.size(); ++i) EXPECT_EQ(queue[i], static_cast<int>(i) + 4);
  EXPECT_EQ(queue.front(), 4);
  EXPECT_EQ(queue.back(), 19);
}

TEST(RingQueueTest, ReserveAndClearKeepTheRoom) {
  RingQueue<int> queue;
  queue.emplace_back(1);
  queue.emplace_back(2);
  queue.pop_front();
  queue.reserve(100);
  EXPECT_EQ(queue.capacity(), 100u);
  EXPECT_EQ(Contents(queue), std::vector<int>{2});
  queue.clear();
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(queue.capacity(), 100u);
  queue.emplace_back(3);
  EXPECT_EQ(queue.front(), 3);
}

}  // namespace
}  // namespace toolkit
