#pragma once
// ScoreController: the run's score, reset at every warm-up; every increase is
// announced with the points, where they were scored and their kind.

#include <cstdint>

#include "base/core_behaviour.h"
#include "platform/core/event.h"
#include "platform/scene/transform.h"

namespace tilerush {

class ScoreController : public CoreBehaviour {
  ENGINE_COMPONENT(ScoreController)

 public:
  enum class ScoreType : int32_t { DEFAULT_SCORE = 0 };

  ScoreController() = default;
  ScoreController(const ScoreController& other) = default;

  /// (increase narrowed to 32 bits, where it was scored or nullptr, kind); the
  /// transform is for use during the call only.
  engine::Event<int32_t, engine::Transform*, ScoreType> onScore;

  int64_t Score() const { return score_; }

  void Setup() { score_ = 0; }
  void Reset() { score_ = 0; }
  /// Adds `inc` to the score, then fires onScore.
  void IncScore(int64_t inc, engine::Transform* obj, ScoreType type = ScoreType::DEFAULT_SCORE);

 private:
  int64_t score_ = 0;
};

}  // namespace tilerush
