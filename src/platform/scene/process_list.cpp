/*
 * Keeps the components that joined one kind of call in buckets sorted by execution order, and
 * stores each member's bucket and slot in the component itself, so that Leave finds it without a
 * search. Join appends at the end of a bucket, while Leave only blanks the slot, because a walk
 * may be passing over the same vector. Compact closes the blanks later and rewrites the stored
 * positions, which must match the buckets at all times.
 */
#include "platform/scene/process_list.h"

#include <utility>

namespace engine {

void ProcessList::Join(Component& c) {
  const int k = static_cast<int>(kind_);
  if (c.listSlot_[k] >= 0) return;
  const int order = c.ExecutionOrder();
  size_t b = 0;
  while (b < buckets_.size() && buckets_[b].order < order) ++b;
  if (b == buckets_.size() || buckets_[b].order != order) {
    // A new order value is rare (a handful per game); shift later buckets' indices.
    // Room for a level's worth of members, so that joining during play allocates nothing.
    Bucket bucket{order, {}, 0};
    bucket.members.reserve(kBucketRoom);
    buckets_.insert(buckets_.begin() + static_cast<std::ptrdiff_t>(b), std::move(bucket));
    for (size_t j = b + 1; j < buckets_.size(); ++j)
      for (Component* m : buckets_[j].members)
        if (m != nullptr) m->listBucket_[k] = static_cast<int32_t>(j);
  }
  Bucket& bucket = buckets_[b];
  c.listBucket_[k] = static_cast<int32_t>(b);
  c.listSlot_[k] = static_cast<int32_t>(bucket.members.size());
  bucket.members.push_back(&c);
  ++size_;
}

void ProcessList::Leave(Component& c) {
  const int k = static_cast<int>(kind_);
  const int32_t slot = c.listSlot_[k];
  if (slot < 0) return;
  const int32_t b = c.listBucket_[k];
  Bucket& bucket = buckets_[static_cast<size_t>(b)];
  bucket.members[static_cast<size_t>(slot)] = nullptr;
  ++bucket.holes;
  c.listSlot_[k] = -1;
  c.listBucket_[k] = -1;
  --size_;
  // Compacts once more than half the slots are blank: with 5 slots, 2 blanks stay (4 > 5 fails)
  // and the third triggers it. During a walk slots must not move, so Walk compacts when it ends.
  if (walking_ == 0 && bucket.holes * 2 > bucket.members.size()) Compact(bucket, b);
}

void ProcessList::Compact(Bucket& bucket, int32_t bucketIndex) {
  const int k = static_cast<int>(kind_);
  size_t out = 0;
  for (Component* m : bucket.members) {
    if (m == nullptr) continue;
    m->listSlot_[k] = static_cast<int32_t>(out);
    m->listBucket_[k] = bucketIndex;
    bucket.members[out++] = m;
  }
  bucket.members.resize(out);
  bucket.holes = 0;
}

}  // namespace engine
