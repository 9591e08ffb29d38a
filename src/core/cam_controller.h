#pragma once
// CamController: the camera rig follows its target (the player's character) with a
// critically damped smoothing every physics step; Setup jumps onto a new target at
// once. The rig's own hierarchy gives the camera's offset and angle: only the rig's
// root position moves. Without a target it leaves the physics-step list.
//
// A screen taller than the design's 9:16 shows more of the arena, not less: the
// camera's vertical field of view widens so that the horizontal one stays the
// design's (`designFieldOfView`, 0: the camera's own is left alone).

#include "platform/animation/animator.h"
#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace tilerush {

class Character;

class CamController : public engine::Component {
  ENGINE_COMPONENT(CamController)

 public:
  CamController() = default;
  CamController(const CamController& other) = default;

  engine::Ref<engine::GameObject> cam;  ///< the rig's camera (not used by the follow)
  float designFieldOfView = 0.0f;       ///< vertical, degrees, on a 9:16 screen
  /// The view leans from the followed character towards the door it heads for (its
  /// next door in view with it): this share of the way, at most `maxDoorPull` metres
  /// ahead and a fifth of that sideways.
  float doorPull = 0.0f;
  float maxDoorPull = 0.0f;
  static constexpr float kDesignAspect = 1080.0f / 1920.0f;

  /// The vertical field of view that keeps `designFov`'s horizontal view at `aspect`.
  static float FieldOfViewFor(float designFov, float aspect);
  /// Applies FieldOfViewFor to the rig's camera (Setup and every step do).
  void FitView() const;
  /// A short shake of the camera (a wave leaving): `amplitude` metres, dying out over
  /// `seconds` of game time.
  void Shake(float amplitude, float seconds);
  bool Shaking() const { return shakeLeft_ > 0.0f; }

  /// Follows `followTarget` from now on, starting exactly on its position. The
  /// smoothing velocity carries over.
  void Setup(engine::Transform* followTarget);

  float SmoothTime() const { return smoothTime; }
  void SetSmoothTime(float seconds) { smoothTime = seconds; }
  const engine::Vector3& PosVelocity() const { return posVelocity; }
  engine::Transform* FollowTarget() const { return followTarget.Get(); }

  void FixedUpdate() override;

  /// Critically damped approach of `current` towards `target` (no speed limit);
  /// `velocity` is carried between calls.
  static engine::Vector3 SmoothDamp(const engine::Vector3& current, const engine::Vector3& target,
                                    engine::Vector3& velocity, float smoothTime, float deltaTime);

 private:
  float smoothTime = 0.2f;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Transform> followTarget;
  engine::Ref<Character> followChara_;
  engine::Vector3 AimPoint() const;
  engine::Vector3 posVelocity;
  float shakeLeft_ = 0.0f;
  float shakeLength_ = 0.0f;
  float shakeAmplitude_ = 0.0f;
  float shakeClock_ = 0.0f;
  engine::Vector3 camRest_;
  bool camRestKnown_ = false;
  void StepShake(float dt);
};

}  // namespace tilerush
