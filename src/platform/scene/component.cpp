/*
 * Keeps a component's switches and wishes on the component itself and forwards their effects to
 * the scene that owns its object. Flags are written before the scene is told, so a wish made while
 * detached or on a template is kept. The plain accessors need an attached object; the routine
 * stops and DebugName tolerate none.
 */
#include "platform/scene/component.h"

#include <atomic>

#include "platform/log/log.h"
#include "platform/scene/scene.h"

namespace engine {

uint32_t NextComponentTypeId() {
  static std::atomic<uint32_t> next{0};
  return next++;
}

Component::~Component() {
  // Static, so it needs no scene: the component may have no object here.
  RoutineScheduler::OwnerDeleted(*this);
}

Transform& Component::GetTransform() const {
  return gameObject_->GetTransform();
}
engine::Scene& Component::Scene() const {
  return gameObject_->Scene();
}
const engine::Time& Component::Time() const {
  return gameObject_->Scene().Time();
}

std::string_view Component::DebugName() const {
  return gameObject_ != nullptr ? gameObject_->DebugName() : TypeName();
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && gameObject_ != nullptr && gameObject_->ActiveInHierarchy() && !gameObject_->IsTemplate();
}

void Component::SetEnabled(bool enabled) {
  // Repeating the current value stops here, so the scene is not told twice.
  if (enabled_ == enabled || !IsBehaviour()) return;
  enabled_ = enabled;
  if (gameObject_ == nullptr || gameObject_->IsTemplate() || destroying_) return;
  if (enabled) {
    gameObject_->Scene().ActivateComponent(*this);
  } else {
    gameObject_->Scene().DeactivateComponent(*this, false);
  }
}

void Component::SetProcess(Process kind, bool on) {
  // Kind 2 gives 1 << 2 = 4, the bit WantsProcess(2) reads back.
  const uint8_t bit = static_cast<uint8_t>(1u << static_cast<int>(kind));
  if (on) {
    wants_ |= bit;
    // Outside the OnEnable to OnDisable span only the wish is recorded.
    if (enabledCalled_ && !destroying_) gameObject_->Scene().lists_[static_cast<int>(kind)].Join(*this);
  } else {
    wants_ &= static_cast<uint8_t>(~bit);
    if (gameObject_ != nullptr && !gameObject_->IsTemplate())
      gameObject_->Scene().lists_[static_cast<int>(kind)].Leave(*this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!IsActiveAndEnabled()) {
    // Like an engine that refuses coroutines on inactive objects: say so, run nothing.
    Log::Warning("A timed routine cannot start on an inactive object", this);
    return {};
  }
  return Scene().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (gameObject_ != nullptr) Scene().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (gameObject_ != nullptr) Scene().Routines().StopAll(*this);
}

}  // namespace engine
