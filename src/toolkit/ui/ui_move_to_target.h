#pragma once
// UIMoveToTarget: flies a UI element from where it stands to a target element along
// two timing curves, then reports and, if asked, goes back to its pool.
//
//   StartMove()       starts a move; so do enabling the component and, with
//                     `autoStart`, its first start. Moves are never stopped or merged:
//                     two starts run two moves side by side, each firing onMoveDone
//   xCurve, yCurve    share of the horizontal / vertical distance covered at each
//                     moment of the move (0..1)
//   onMoveDone        fired at the end of each move
//   destroyOnEnd      then the object returns to its pool (or is destroyed)
//
// A move waits for the end of the frame it starts in, then `initialDelay` seconds of
// game time; it takes its start from the element's anchored position and its
// distance from the target's local position, and steps once per frame on game
// time over `animDuration` seconds. With `animDuration` 0 it ends at once without
// moving. A move runs as a timed routine: the component costs nothing per frame
// between moves.

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"
#include "toolkit/animation/animation_curve.h"
#include "toolkit/pooling/pooled_object_listener.h"

namespace toolkit {

class UIMoveToTarget : public engine::Component, public PooledObjectListener {
  ENGINE_COMPONENT(UIMoveToTarget)

 public:
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::RectTransform> target;
  float initialDelay = 0.0f;
  float animDuration = 0.0f;
  AnimationCurve xCurve;
  AnimationCurve yCurve;
  bool autoStart = true;
  bool destroyOnEnd = false;
  engine::Event<> onMoveDone;

  UIMoveToTarget() = default;
  UIMoveToTarget(const UIMoveToTarget& other) = default;

  /// Starts one more move.
  void StartMove();

  void Awake() override;
  void OnEnable() override { StartMove(); }
  void Start() override;
  void OnRelease() override {}
  void OnReset() override {}

 private:
  engine::Routine MoveAnim();
};

}  // namespace toolkit
