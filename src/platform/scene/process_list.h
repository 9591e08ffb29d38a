#pragma once
// ProcessList: the components that asked for one kind of call (Update, FixedUpdate,
// LateUpdate). Join and leave are O(1); a walk calls members grouped by execution
// order, in joining order within a group, skips members that left during the walk
// and leaves members that joined for the next walk. Idle components are never in
// a list, so they cost nothing per frame.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/scene/lifecycle.h"

namespace engine {

class Component;

class ProcessList {
 public:
  explicit ProcessList(Process kind) : kind_(kind) {}
  void Join(Component& c);
  void Leave(Component& c);
  /// Calls `call(component)` for every member.
  template <class F>
  void Walk(F&& call);
  size_t Size() const { return size_; }

 private:
  struct Bucket {
    int order;
    std::vector<Component*> members;  ///< nullptr where a member left
    size_t holes = 0;
  };
  static constexpr size_t kBucketRoom = 1024;
  void Compact(Bucket& b, int32_t bucketIndex);
  Process kind_;
  std::vector<Bucket> buckets_;  ///< sorted by order
  size_t size_ = 0;
  int walking_ = 0;
};

}  // namespace engine

#include "platform/scene/component.h"

namespace engine {
template <class F>
void ProcessList::Walk(F&& call) {
  ++walking_;
  for (size_t b = 0; b < buckets_.size(); ++b) {
    const size_t count = buckets_[b].members.size();
    for (size_t i = 0; i < count; ++i) {
      Component* c = buckets_[b].members[i];
      if (c != nullptr) call(*c);
    }
  }
  if (--walking_ == 0)
    for (size_t b = 0; b < buckets_.size(); ++b)
      if (buckets_[b].holes > 0) Compact(buckets_[b], static_cast<int32_t>(b));
}
}  // namespace engine
