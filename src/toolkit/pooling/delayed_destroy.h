#pragma once
// DelayedDestroy: gives its object back (to its pool, or destroys it) a fixed
// time after the object starts or is taken from its pool again.

#include "platform/scene/component.h"
#include "toolkit/pooling/pooled_object_listener.h"

namespace toolkit {

class DelayedDestroy : public engine::Component, public PooledObjectListener {
  ENGINE_COMPONENT(DelayedDestroy)

 public:
  float delay = 0.0f;         ///< seconds of life after start or reuse
  bool unscaledTime = false;  ///< count real time instead of game time

  /// Seconds left before the object is given back.
  float RemainingDelay() const { return remainingDelay; }

  void OnRelease() override {}
  /// A reused object gets its full delay again.
  void OnReset() override { remainingDelay = delay; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  float remainingDelay = 0.0f;
};

}  // namespace toolkit
