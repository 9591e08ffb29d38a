#pragma once
// NavPath: an AI's record of the path it follows: the corners still ahead, a
// status, and the game time at which the path was last set.
//
//   SetPath(points, partial)   new corners (Ready or Partial); none -> NotReady
//   GoNext()                   drop the corner just reached; the last one -> NotReady
//   CurrentTarget()            the next corner, zero when there is none
//   Duration()                 game seconds since the last SetPath
//
// The corners live in a buffer that keeps its capacity from one path to the next,
// so following and replacing paths does not touch the heap once it has grown.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/vector.h"
#include "platform/time/time.h"

namespace tilerush {

class NavPath {
 public:
  enum class Status : int { NotReady = 0, Partial = 1, Ready = 2 };

  /// `clock` is the scene's time; without one "now" stands at 0.
  explicit NavPath(const engine::Time* clock = nullptr) : clock_(clock) {}

  void SetClock(const engine::Time* clock) { clock_ = clock; }
  /// Room for `corners` corners, so that later paths of that size need no allocation.
  void Reserve(size_t corners) { points_.reserve(corners); }

  /// Read-only properties.
  Status status() const { return status_; }
  /// The corners still ahead, the next one first.
  std::span<const engine::Vector3> path() const {
    return std::span<const engine::Vector3>(points_).subspan(head_);
  }
  /// True once a path was ever stored; false means no path is known yet.
  bool HasPath() const { return hasPath_; }
  float LastChangeTime() const { return lastChangeTime_; }
  /// Game seconds since the last SetPath.
  float Duration() const { return Now() - lastChangeTime_; }

  /// Status back to NotReady; the corners and the time stay.
  void Reset() { status_ = Status::NotReady; }
  /// Stamps the time; with corners, stores them as Ready (or Partial); with none,
  /// turns NotReady and keeps the corners it had.
  void SetPath(std::span<const engine::Vector3> points, bool partial);
  /// With fewer than two corners left: NotReady (corners stay). Otherwise the
  /// first corner is dropped.
  void GoNext();
  /// The next corner, or the zero vector without one.
  engine::Vector3 CurrentTarget() const;

 private:
  float Now() const { return clock_ != nullptr ? static_cast<float>(clock_->GameTime()) : 0.0f; }

  const engine::Time* clock_;
  Status status_ = Status::NotReady;
  std::vector<engine::Vector3> points_;
  size_t head_ = 0;
  float lastChangeTime_ = 0.0f;
  bool hasPath_ = false;
};

}  // namespace tilerush
