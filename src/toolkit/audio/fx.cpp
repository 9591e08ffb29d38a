/*
 * Plays an effect by cloning its template from the pool, activating the clone and firing its
 * parts. PlayInstance fills in a missing spawner and parent, then runs PlayInternal on the clone,
 * not on the template. ForEachParticles gives starting and stopping the same order.
 */
#include "toolkit/audio/fx.h"

#include <stdexcept>

#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "toolkit/audio/fx_cam_animator.h"
#include "toolkit/pooling/pools_manager.h"

namespace toolkit {

FX* FX::PlayInstance(engine::Transform* spawnerObj, engine::Transform* otherParent) const {
  if (spawnerObj == nullptr) spawnerObj = defaultSpawningCont.Get();
  // Comes after the default spawner is applied, so with neither argument given the clone goes
  // under defaultSpawningCont, if that is set.
  if (otherParent == nullptr) otherParent = spawnerObj;
  FX* fx = PoolsManager::InstantiatePrefab(*this, otherParent);
  if (fx == nullptr) return nullptr;
  fx->GetGameObject().SetActive(true);
  fx->PlayInternal();
  // A clone without a parent, or with no spawner to copy from, is not moved here.
  if (fx->GetTransform().Parent() != nullptr && spawnerObj != nullptr)
    fx->GetTransform().SetPositionAndRotation(spawnerObj->Position(), spawnerObj->Rotation());
  return fx;
}

FX* FX::TryPlayInstance(const FX* fx, engine::Transform* spawnerObj, engine::Transform* otherParent) {
  return fx != nullptr ? fx->PlayInstance(spawnerObj, otherParent) : nullptr;
}

template <class F>
void FX::ForEachParticles(F&& action) {
  if (particles) action(*particles);
  for (size_t i = 0; i < particlesArray.size(); ++i) {
    // Systems before the empty element have already been acted on when this throws.
    if (!particlesArray[i])
      throw std::runtime_error("FX '" + GetGameObject().Name() + "': particlesArray[" + std::to_string(i) +
                               "] is empty");
    action(*particlesArray[i]);
  }
}

void FX::PlayParticles() {
  ForEachParticles([](engine::ParticleSystem& p) { p.Play(); });
}

void FX::StopParticles() {
  ForEachParticles([](engine::ParticleSystem& p) { p.Stop(); });
}

void FX::PlayInternal() {
  if (animator) animator->SetTrigger("Play");
  PlayParticles();
  sfxInstance_ = engine::Ref<SFXInstance>(soundFx.Play(GetTransform()));
  if (!cameraTrigger.empty())
    if (FXCamAnimator* cam = FXCamAnimator::Main(Scene()); cam != nullptr && cam->animator)
      cam->animator->SetTrigger(cameraTrigger);
}

}  // namespace toolkit
