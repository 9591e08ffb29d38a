/*
 * Turns a sound record into a player object in the scene. Both Play forms here end in the scene
 * overload, which gets a player by cloning the template or building a default one, then lays the
 * record's clip, group and volume over it, names it and starts it. The record itself is never
 * changed, so one record can be played repeatedly.
 */
#include "toolkit/audio/sfx.h"

#include "platform/audio/audio_source.h"
#include "platform/scene/scene.h"
#include "toolkit/audio/sfx_instance.h"

namespace toolkit {

SFXInstance* SFX::Play(engine::Transform& parent) const {
  return Play(parent.Scene(), &parent);
}

SFXInstance* SFX::Play(engine::Scene& scene, engine::Transform* parent) const {
  if (!customPrefab && !clip) return nullptr;
  SFXInstance& instance = Instanciate(scene, parent);
  engine::AudioSource* source = instance.audioSource.Get();
  if (source != nullptr) {
    if (clip) source->clip = clip;
    if (group) source->outputAudioMixerGroup = group;
    source->volume *= volume;
  }
  // Read after the record's clip is applied, so a template's own clip counts too: a record without
  // a clip whose template holds "hit" yields "SFX_hit".
  const bool hasClip = source != nullptr && source->clip;
  instance.GetGameObject().SetName(hasClip ? "SFX_" + source->clip->Name() : std::string("SFX_noclip"));
  if (source != nullptr) source->Play();
  return &instance;
}

SFXInstance& SFX::Instanciate(engine::Scene& scene, engine::Transform* parent) const {
  // A template is cloned by the scene that holds it.
  SFXInstance& instance =
      customPrefab ? customPrefab->Scene().Instantiate(*customPrefab) : createDefaultInstance(scene);
  engine::Transform& t = instance.GetTransform();
  t.SetParent(parent, true);
  t.SetLocalPosition(engine::Vector3::Zero());
  return instance;
}

SFXInstance& SFX::createDefaultInstance(engine::Scene& scene) const {
  engine::GameObject& go = scene.CreateGameObject("SFX");
  auto& source = go.AddComponent<engine::AudioSource>();
  source.spatialBlend = 0.0f;
  source.playOnAwake = true;
  auto& instance = go.AddComponent<SFXInstance>();
  instance.autoDestroyOnEnd = true;
  instance.audioSource = engine::Ref<engine::AudioSource>(source);
  return instance;
}

}  // namespace toolkit
