#include "app/analytics_controller.h"

#include "bridge/meta_tessel.h"
#include "core/core_controller.h"
#include "core/score_controller.h"
#include "platform/core/while_alive.h"
#include "platform/log/log.h"

namespace tilerush {

namespace {

/// The bridge, or null after an error entry: the scene must hold a MetaTessel.
Varn::MetaTessel* Bridge(const engine::Object* context) {
  Varn::MetaTessel* bridge = Varn::MetaTessel::Instance();
  if (bridge == nullptr)
    engine::Log::Error("No MetaTessel in the scene: the level event is not reported", context);
  return bridge;
}

}  // namespace

void AnalyticsController::Start() {
  CoreController* core = coreGame.Get();
  if (core == nullptr) {
    engine::Log::Error("AnalyticsController has no core controller: level events are not reported", this);
    return;
  }
  // Either side may be destroyed first: the listener reaches this controller only while
  // it lives, and the core through a handle.
  const engine::Ref<CoreController> source(core);
  core->onGameStarted.Add(engine::WhileAlive(this, [source](AnalyticsController& a) {
    if (source) a.OnGameStarted(source->CurrentLevelIdx());
  }));
  core->onGameWon.Add(engine::WhileAlive(this, [source](AnalyticsController& a) {
    if (source) a.OnGameWon(source->CurrentLevelIdx(), RunScore(*source));
  }));
  core->onGameOver.Add(engine::WhileAlive(this, [source](AnalyticsController& a) {
    if (source) a.OnGameOver(source->CurrentLevelIdx(), RunScore(*source));
  }));
}

int64_t AnalyticsController::RunScore(const CoreController& core) {
  const ScoreController* score = core.scoreController.Get();
  return score != nullptr ? score->Score() : 0;
}

// Index 0 gives 1. The sum is done unsigned because signed overflow is undefined: the largest
// index wraps to the smallest int64_t.
int64_t AnalyticsController::GetLevelTrackingIndex(int64_t levelIdx) {
  // Wraps at the end of the range rather than overflowing.
  return static_cast<int64_t>(static_cast<uint64_t>(levelIdx) + 1u);
}

std::string AnalyticsController::LevelLabel(int64_t levelIdx) {
  return "level_" + std::to_string(GetLevelTrackingIndex(levelIdx));
}

float AnalyticsController::TrackedScore(int64_t score) {
  // Scores beyond 32 bits wrap: 4294967301 is reported as 5. Above 16777216 a float no longer
  // holds every whole number, so 16777217 is reported as 16777216.
  return static_cast<float>(static_cast<int32_t>(score));
}

void AnalyticsController::OnGameStarted(int64_t levelIdx) const {
  if (auto* bridge = Bridge(this)) bridge->OnGameStarted(LevelLabel(levelIdx));
}

void AnalyticsController::OnGameWon(int64_t levelIdx, int64_t score) const {
  if (auto* bridge = Bridge(this)) bridge->OnGameFinished(true, TrackedScore(score), LevelLabel(levelIdx));
}

void AnalyticsController::OnGameOver(int64_t levelIdx, int64_t score) const {
  if (auto* bridge = Bridge(this)) bridge->OnGameFinished(false, TrackedScore(score), LevelLabel(levelIdx));
}

}  // namespace tilerush
