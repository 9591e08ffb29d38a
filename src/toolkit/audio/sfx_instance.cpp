#include "toolkit/audio/sfx_instance.h"

#include <cmath>

#include "platform/scene/scene.h"
#include "toolkit/components/components_utils.h"

namespace toolkit {

void SFXInstance::Awake() {
  ComponentsUtils::GetRequiredComponent(*this, audioSource);
}

void SFXInstance::OnEnable() {
  SetProcess(engine::Process::Update, autoDestroyOnEnd);
}

void SFXInstance::Update() {
  if (!autoDestroyOnEnd) {
    SetProcess(engine::Process::Update, false);
    return;
  }
  if (!audioSource || !audioSource->IsPlaying()) DestroySelf();
}

void SFXInstance::OnDisable() {
  if (autoDestroyOnEnd) DestroySelf();
}

void SFXInstance::DestroySelf() {
  engine::Scene& scene = Scene();
  // Outside play (the scene closing) destruction would be immediate, in the middle
  // of the walk that disables this object: the scene takes it with the rest anyway.
  if (scene.IsPlaying()) scene.Destroy(GetGameObject());
}

void SFXInstance::RisingPitchShiftingSemiTone(int semitoneCount) {
  if (audioSource) audioSource->pitch = std::pow(1.06f, static_cast<float>(semitoneCount));
}

void SFXInstance::RisingPitchShiftingScale(std::span<const int> scale, int count) {
  int semitones = 0;
  if (!scale.empty())
    for (int i = 0; i < count; ++i) semitones += scale[static_cast<size_t>(i) % scale.size()];
  RisingPitchShiftingSemiTone(semitones);
}

}  // namespace toolkit
