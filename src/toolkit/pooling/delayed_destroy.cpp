/*
 * Counts a delay down at each update, then hands the object to PoolsManager.
 */
#include "toolkit/pooling/delayed_destroy.h"

#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "toolkit/pooling/pools_manager.h"

namespace toolkit {

void DelayedDestroy::Awake() {
  SetProcess(engine::Process::Update, true);
}

void DelayedDestroy::Start() {
  remainingDelay = delay;
}

void DelayedDestroy::Update() {
  remainingDelay -= unscaledTime ? Time().UnscaledDeltaTime() : Time().DeltaTime();
  // A delay of 0 passes this test at the first update after Start.
  if (remainingDelay <= 0.0f) PoolsManager::ReleaseObject(GetGameObject());
}

}  // namespace toolkit
