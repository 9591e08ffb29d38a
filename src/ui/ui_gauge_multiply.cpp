/*
 * Places the needle from the game clock instead of adding up steps: each physics step folds the
 * time since Setup into a phase from 0 to 1, eases it and blends between the two ends. Awake
 * records the rest pose those ends are built from, so it has to run before Setup, and Setup before
 * the gauge starts. The multiplier is read at the phase before easing.
 */
#include "ui/ui_gauge_multiply.h"

#include <cmath>

#include "platform/time/time.h"

namespace tilerush {

namespace {

/// The normalised linear blend of two rotations, along the shorter way.
engine::Quaternion Blend(const engine::Quaternion& a, engine::Quaternion b, float t) {
  // q and -q are the same rotation; a negative dot product means the blend would go the long way
  // round, so b is negated.
  if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  engine::Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                       a.w + (b.w - a.w) * t};
  const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (n <= 0.0f) return a;
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

}  // namespace

float UIGaugeMultiply::PingPong(double x, float length) {
  if (length <= 0.0f) return 0.0f;
  const double period = 2.0 * length;
  // For length 2 the period is 4: x = 3 lies past 2 and gives 4 - 3 = 1. fmod keeps the sign of x,
  // so x = -1 is first shifted to 3 and also gives 1.
  double folded = std::fmod(x, period);
  if (folded < 0.0) folded += period;
  return static_cast<float>(folded <= length ? folded : period - folded);
}

void UIGaugeMultiply::Awake() {
  if (const engine::Transform* needle = cursor.Get()) {
    resetRot = needle->LocalRotation();
    resetPos = needle->LocalPosition();
  }
}

void UIGaugeMultiply::SetStarted(bool started) {
  started_ = started;
  SetProcess(engine::Process::FixedUpdate, started);
}

void UIGaugeMultiply::Setup() {
  if (started_) return;
  engine::Transform* needle = cursor.Get();
  if (needle != nullptr) {
    needle->SetLocalRotation(resetRot);
    needle->SetLocalPosition(resetPos);
  }
  SetStarted(false);
  startTime = startTimeRotation = Time().GameTime();
  currentTimeMoveRotation = 0.0f;
  p1 = resetPos;
  r1 = resetRot;
  P2 = p1 + moveDelta;
  R2 = resetRot * engine::Quaternion::Euler(rotationDelta);
}

void UIGaugeMultiply::FixedUpdate() {
  if (!started_) return;
  engine::Transform* needle = cursor.Get();
  if (needle == nullptr) return;
  const double now = Time().GameTime();
  // Keep this order: both calls write `multiplierValue_`, and the later one wins.
  if (moveDuration > 0.0f) Slide(*needle, now);
  if (moveRotationDuration > 0.0f) Turn(*needle, now);
}

void UIGaugeMultiply::Slide(engine::Transform& needle, double now) {
  const float t = PingPong(now - startTime, moveDuration) / moveDuration;
  // Clamped, so a curve that overshoots 0..1 cannot push the needle past its ends.
  const float k = engine::Mathf::Clamp01(moveCurve.Evaluate(t));
  needle.SetLocalPosition(p1 + (P2 - p1) * k);
  multiplierValue_ = valueMultiplyWithTime.Evaluate(t);
}

void UIGaugeMultiply::Turn(engine::Transform& needle, double now) {
  const float t = PingPong(now - startTimeRotation, moveRotationDuration) / moveRotationDuration;
  currentTimeMoveRotation += Time().DeltaTime();
  if (currentTimeMoveRotation >= moveRotationDuration) currentTimeMoveRotation = 0.0f;
  needle.SetLocalRotation(Blend(r1, R2, engine::Mathf::Clamp01(moveCurve.Evaluate(t))));
  multiplierValue_ = valueMultiplyWithTime.Evaluate(t);
}

}  // namespace tilerush
