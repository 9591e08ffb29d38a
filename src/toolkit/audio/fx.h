#pragma once
// FX: a visual effect on an object template: an animator trigger, particle
// systems, a sound and a trigger for the camera's animator. Played through the
// pool at a spawner's position.
//
//   fxTemplate.PlayInstance(spawner, parent)   a clone from the pool, activated,
//                                              played, placed at the spawner
//   fxTemplate.PlayNow()                       no spawner, no parent
//   FX::TryPlayInstance(fx, ...)               the same when `fx` may be missing
//
// The clone stays until something returns it to its pool (a DelayedDestroy on
// the template, for instance). Missing optional parts are skipped; an empty
// element of `particlesArray` is a fault of the template and throws.

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/effects/particle_system.h"
#include "platform/scene/component.h"
#include "toolkit/audio/sfx.h"
#include "toolkit/audio/sfx_instance.h"

namespace toolkit {

class FX : public engine::Component {
  ENGINE_COMPONENT(FX)

 public:
  /// Receives the trigger "Play".
  engine::Ref<engine::Animator> animator;
  /// Played one after the other, after `particles`.
  std::vector<engine::Ref<engine::ParticleSystem>> particlesArray;
  SFX soundFx;
  /// Sent to the main camera's FXCamAnimator; empty for none.
  std::string cameraTrigger;
  /// The spawner used when the caller gives none.
  engine::Ref<engine::Transform> defaultSpawningCont;
  engine::Ref<engine::ParticleSystem> particles;

  FX() = default;

  /// The sound player created by the last play, or nullptr.
  SFXInstance* SfxInstance() const { return sfxInstance_.Get(); }

  /// Spawns this effect (a template) from the pool under `otherParent` (the
  /// spawner when not given; the default spawner when neither is), activates and
  /// plays it, and puts it at the spawner's world position and rotation when it
  /// has a parent. Returns the clone.
  FX* PlayInstance(engine::Transform* spawnerObj = nullptr, engine::Transform* otherParent = nullptr) const;
  /// PlayInstance with no spawner and no parent.
  FX* PlayNow() const { return PlayInstance(); }
  /// `fx->PlayInstance(...)` when `fx` is set; nullptr otherwise.
  static FX* TryPlayInstance(const FX* fx, engine::Transform* spawnerObj = nullptr,
                             engine::Transform* otherParent = nullptr);

  /// Plays `particles`, then every element of `particlesArray` in order.
  void PlayParticles();
  /// Stops them in the same order.
  void StopParticles();

 protected:
  /// Animator trigger, particles, sound, camera trigger, in that order.
  virtual void PlayInternal();

 private:
  template <class F>
  void ForEachParticles(F&& action);
  engine::Ref<SFXInstance> sfxInstance_;
};

}  // namespace toolkit
