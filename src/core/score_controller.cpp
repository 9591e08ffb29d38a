/*
 * The total grows before onScore fires, so a listener that reads Score() sees the new value.
 */
#include "core/score_controller.h"

namespace tilerush {

void ScoreController::IncScore(int64_t inc, engine::Transform* obj, ScoreType type) {
  score_ += inc;
  onScore.Invoke(static_cast<int32_t>(inc), obj, type);
}

}  // namespace tilerush
