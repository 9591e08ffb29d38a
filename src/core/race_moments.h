#pragma once
// RaceMoments: the beats that make the race's big moments felt.
//
// - The player's wave leaving shakes the camera a little (`shakeAmplitude` metres
//   over `shakeSeconds`).
// - The player's first crossing into the final zone: a burst of confetti in the
//   race's colours where the player stands, and a slow-motion beat (`slowScale` of
//   the normal speed for `slowSeconds` of real time) before the victory screen.
//
//   core, cam       the race and its camera rig (set by the race scene)
//   confetti        one colour's burst (burstCount pieces), falling and spreading as
//                   the data says

#include <vector>

#include "platform/core/ref.h"
#include "platform/effects/particle_system.h"
#include "platform/scene/component.h"

namespace tilerush {

class CamController;
class CoreController;

class RaceMoments : public engine::Component {
  ENGINE_COMPONENT(RaceMoments)

 public:
  engine::Ref<CoreController> core;
  engine::Ref<CamController> cam;
  float shakeAmplitude = 0.18f;
  float shakeSeconds = 0.28f;
  float slowScale = 0.3f;
  float slowSeconds = 0.7f;
  engine::ParticleSettings confetti;  ///< the race scene gives the effects file's

  RaceMoments() = default;
  RaceMoments(const RaceMoments& other) = default;

  void Awake() override;
  void Update() override;
  bool SlowMotion() const { return slowLeft_ > 0.0f; }

 private:
  void Celebrate();

  std::vector<engine::Ref<engine::ParticleSystem>> confetti_;
  int32_t launchesSeen_ = 0;
  const void* playerSeen_ = nullptr;
  float slowLeft_ = 0.0f;
};

}  // namespace tilerush
