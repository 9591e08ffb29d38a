/*
 * Keeps the camera rig on its target and shakes the camera on request. Setup picks the target and
 * jumps there; after that FixedUpdate widens the view if needed, steps the shake and eases the rig
 * towards AimPoint, which leans from the target to the character's next door. The follow moves the
 * rig's world position while the shake moves the camera's local one, so the two add up without
 * disturbing each other.
 */
#include "core/cam_controller.h"

#include <algorithm>
#include <cmath>

#include "arena/door.h"
#include "characters/character.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"

namespace tilerush {

float CamController::FieldOfViewFor(float designFov, float aspect) {
  if (!(aspect > 0.0f) || aspect >= kDesignAspect || !std::isfinite(aspect)) return designFov;
  const float half = designFov * 0.5f * engine::Mathf::Deg2Rad;
  return 2.0f * std::atan(std::tan(half) * kDesignAspect / aspect) * engine::Mathf::Rad2Deg;
}

void CamController::FitView() const {
  if (designFieldOfView <= 0.0f) return;
  engine::GameObject* object = cam.Get();
  engine::Camera* camera = object != nullptr ? object->GetComponent<engine::Camera>() : nullptr;
  if (camera != nullptr) camera->fieldOfView = FieldOfViewFor(designFieldOfView, camera->Aspect());
}

void CamController::Setup(engine::Transform* target) {
  FitView();
  followTarget = target;
  followChara_ = target != nullptr ? target->GetGameObject().GetComponentInChildren<Character>() : nullptr;
  // AimPoint reads followTarget and followChara_, so both must be set before this jump.
  if (target != nullptr) GetTransform().SetPosition(AimPoint());
  SetProcess(engine::Process::FixedUpdate, target != nullptr);
}

void CamController::FixedUpdate() {
  const engine::Transform* target = followTarget.Get();
  if (target == nullptr) {
    SetProcess(engine::Process::FixedUpdate, false);
    return;
  }
  FitView();
  StepShake(Time().DeltaTime());
  engine::Transform& rig = GetTransform();
  rig.SetPosition(SmoothDamp(rig.Position(), AimPoint(), posVelocity, smoothTime, Time().DeltaTime()));
}

engine::Vector3 CamController::AimPoint() const {
  const engine::Transform* target = followTarget.Get();
  if (target == nullptr) return GetTransform().Position();
  const engine::Vector3 at = target->Position();
  const Character* chara = followChara_.Get();
  const Door* door = chara != nullptr ? chara->targetDoor.Get() : nullptr;
  // Either setting at zero turns the lean off. A negative maxDoorPull must not get past here
  // either: std::clamp needs its lower bound not to exceed the upper.
  if (door == nullptr || doorPull <= 0.0f || maxDoorPull <= 0.0f) return at;
  engine::Vector3 lean = (door->GetTransform().Position() - at) * doorPull;
  // Ahead by up to maxDoorPull; sideways by a fifth of that at most, so that the
  // player (and its label) never drifts to the screen's edge.
  lean.y = 0.0f;
  lean.x = std::clamp(lean.x, -0.2f * maxDoorPull, 0.2f * maxDoorPull);
  lean.z = std::clamp(lean.z, -maxDoorPull, maxDoorPull);
  return at + lean;
}

void CamController::Shake(float amplitude, float seconds) {
  engine::GameObject* object = cam.Get();
  if (object == nullptr || !(seconds > 0.0f) || !(amplitude > 0.0f)) return;
  // The rest position is read once, before the first shake has moved the camera. Read again during
  // a shake, it would take in the current offset and the camera would stay displaced.
  if (!camRestKnown_) {
    camRest_ = object->GetTransform().LocalPosition();
    camRestKnown_ = true;
  }
  // A new shake never weakens one still running: with 0.4 m half spent, 0.2 m is left, so a new
  // 0.1 m shake starts at 0.2. This must come before the next line overwrites the old length.
  shakeAmplitude_ =
      std::max(amplitude, shakeLeft_ > 0.0f ? shakeAmplitude_ * shakeLeft_ / shakeLength_ : 0.0f);
  shakeLength_ = shakeLeft_ = seconds;
  SetProcess(engine::Process::FixedUpdate, true);
}

void CamController::StepShake(float dt) {
  engine::GameObject* object = cam.Get();
  if (object == nullptr || !camRestKnown_ || shakeLeft_ <= 0.0f) return;
  // Stopping at exactly zero makes the last step put the camera back on camRest_.
  shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
  shakeClock_ += dt;
  // Two incommensurate wobbles, dying out: a thump, not a jitter.
  const float k = shakeAmplitude_ * shakeLeft_ / shakeLength_;
  const engine::Vector3 offset{k * std::sin(shakeClock_ * 71.0f),
                               k * 0.6f * std::sin(shakeClock_ * 53.0f + 1.3f), 0.0f};
  object->GetTransform().SetLocalPosition(shakeLeft_ > 0.0f ? camRest_ + offset : camRest_);
}

engine::Vector3 CamController::SmoothDamp(const engine::Vector3& current, const engine::Vector3& target,
                                          engine::Vector3& velocity, float smoothTime, float deltaTime) {
  // The usual closed-form approximation of a critically damped spring.
  const float st = std::max(0.0001f, smoothTime);
  // With smoothTime 0.2 and steps of 0.02, omega is 10, x is 0.2 and exp about 0.819. From rest 1
  // m away, the first step leaves 1.2 * 0.819 = 0.983 m.
  const float omega = 2.0f / st;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const engine::Vector3 change = current - target;
  const engine::Vector3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * exp;
  engine::Vector3 output = target + (change + temp) * exp;
  // Do not overshoot the target.
  const engine::Vector3 toTarget = target - current;
  const engine::Vector3 toOutput = output - target;
  // A positive product means the output lies beyond the target as seen from the start. It then
  // lands on the target, and the velocity becomes zero.
  if (engine::Vector3::Dot(toTarget, toOutput) > 0.0f) {
    output = target;
    velocity = (output - target) / std::max(deltaTime, 1e-6f);
  }
  return output;
}

}  // namespace tilerush
