/*
 * Keeps a path's corners in one buffer and advances by moving head_, so dropping a corner shifts
 * nothing.
 */
#include "ai/nav_path.h"

namespace tilerush {

void NavPath::SetPath(std::span<const engine::Vector3> points, bool partial) {
  lastChangeTime_ = Now();
  if (points.empty()) {
    status_ = Status::NotReady;
    return;
  }
  status_ = partial ? Status::Partial : Status::Ready;
  points_.assign(points.begin(), points.end());
  head_ = 0;
  hasPath_ = true;
}

void NavPath::GoNext() {
  // With three corners, two calls advance and the third ends the path.
  if (points_.size() - head_ < 2) {
    status_ = Status::NotReady;
    return;
  }
  ++head_;
}

engine::Vector3 NavPath::CurrentTarget() const {
  return head_ < points_.size() ? points_[head_] : engine::Vector3::Zero();
}

}  // namespace tilerush
