#pragma once
// UIGaugeMultiply: the needle of the victory screen's multiplier offer. Once started it
// sweeps back and forth (slides from its start by `moveDelta`, turns by
// `rotationDelta`, or both) and reads the multiplier under it from
// `valueMultiplyWithTime` at the sweep's phase (0 at the start, 1 at the far end).
//
//   Setup()        unless started: needle back to its first place and rotation (those it
//                  had at creation), the sweep's ends taken from there, the clocks
//                  restarted. The place too: a needle left where the last showing
//                  stopped it would slide off its scale at the next one
//   StartGauge()   the needle moves (every physics step, on the game clock)
//   StopGauge()    it freezes where it is; MultiplierValue() stays
//
// Each sweep is a ping-pong of its half-period (`moveDuration`, `moveRotationDuration`;
// 0 switches that sweep off), eased by `moveCurve`. With both sweeps on, the turn's
// phase decides the multiplier. Disabling the component stops it. It is in the
// physics-step list only while started.

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"
#include "toolkit/animation/animation_curve.h"

namespace tilerush {

class UIGaugeMultiply final : public engine::Component {
  ENGINE_COMPONENT(UIGaugeMultiply)

 public:
  // Editor-set.
  engine::Ref<engine::Transform> cursor;
  toolkit::AnimationCurve valueMultiplyWithTime;
  engine::Vector3 moveDelta;
  toolkit::AnimationCurve moveCurve;
  float moveDuration = 0.0f;
  float moveRotationDuration = 0.0f;
  engine::Vector3 rotationDelta;

  UIGaugeMultiply() = default;

  bool Started() const { return started_; }
  void SetStarted(bool started);
  float MultiplierValue() const { return multiplierValue_; }

  void Setup();
  void StartGauge() { SetStarted(true); }
  void StopGauge() { SetStarted(false); }

  /// x folded into 0..length: up from 0 to length, back down to 0, and so on.
  static float PingPong(double x, float length);

  void Awake() override;
  void OnDisable() override { SetStarted(false); }
  void FixedUpdate() override;

 private:
  void Slide(engine::Transform& needle, double now);
  void Turn(engine::Transform& needle, double now);

 public:
  static constexpr auto Fields() {
    return engine::FieldsOf<UIGaugeMultiply>(
        engine::Reference<&UIGaugeMultiply::cursor>("cursor"),
        engine::Designer<&UIGaugeMultiply::valueMultiplyWithTime>("valueMultiplyWithTime"),
        engine::Designer<&UIGaugeMultiply::moveDelta>("moveDelta"),
        engine::Designer<&UIGaugeMultiply::moveCurve>("moveCurve"),
        engine::Designer<&UIGaugeMultiply::moveDuration>("moveDuration"),
        engine::Designer<&UIGaugeMultiply::moveRotationDuration>("moveRotationDuration"),
        engine::Designer<&UIGaugeMultiply::rotationDelta>("rotationDelta"),
        engine::RunTime<&UIGaugeMultiply::started_>("started"),
        engine::RunTime<&UIGaugeMultiply::multiplierValue_>("multiplierValue"),
        engine::RunTime<&UIGaugeMultiply::p1>("p1"), engine::RunTime<&UIGaugeMultiply::P2>("P2"),
        engine::RunTime<&UIGaugeMultiply::r1>("r1"), engine::RunTime<&UIGaugeMultiply::R2>("R2"),
        engine::RunTime<&UIGaugeMultiply::startTime>("startTime"),
        engine::RunTime<&UIGaugeMultiply::startTimeRotation>("startTimeRotation"),
        engine::RunTime<&UIGaugeMultiply::currentTimeMoveRotation>("currentTimeMoveRotation"),
        engine::RunTime<&UIGaugeMultiply::resetRot>("resetRot"),
        engine::RunTime<&UIGaugeMultiply::resetPos>("resetPos"));
  }

 protected:
  bool started_ = false;
  float multiplierValue_ = 0.0f;
  engine::Vector3 p1;
  engine::Vector3 P2;
  engine::Quaternion r1 = engine::Quaternion::Identity();
  engine::Quaternion R2 = engine::Quaternion::Identity();
  double startTime = 0.0;
  double startTimeRotation = 0.0;
  float currentTimeMoveRotation = 0.0f;
  engine::Quaternion resetRot = engine::Quaternion::Identity();
  engine::Vector3 resetPos;
};

}  // namespace tilerush
