#pragma once
// SFX: a sound-effect record (a clip, an optional output group, an optional
// prepared player template). Each Play creates a player object, an SFXInstance,
// under the given parent; the player destroys itself when the sound ends.
//
//   sfx.Play(parent)           plays under `parent`; nullptr when there is nothing
//                              to play (no clip and no template)
//   sfx.Play(scene, nullptr)   the same at the top level of `scene`
//
// `volume` multiplies the player's own volume (a template's, or 1 for the default
// player), so one template serves louder and softer uses.
//
// The player object is named "SFX_" + the clip's name ("SFX_noclip" without one).
// A template is cloned plainly (not pooled). The returned pointer is for this
// frame; keep an engine::Ref to hold it longer.

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/ref.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace toolkit {

class SFXInstance;

struct SFX {
  /// A prepared player object to clone instead of the default one.
  engine::Ref<SFXInstance> customPrefab;
  engine::AudioClipPtr clip;
  engine::AudioMixerGroupPtr group;
  float volume = 1.0f;

  /// Plays under `parent` (keeping the player's world placement, then at the
  /// parent's origin). Returns the player, or nullptr when both the template and
  /// the clip are missing.
  SFXInstance* Play(engine::Transform& parent) const;
  /// Plays in `scene` under `parent`, or at the top level without one.
  SFXInstance* Play(engine::Scene& scene, engine::Transform* parent = nullptr) const;
  /// `sfx->Play(parent)` for a record that may be missing (nullptr: nothing plays).
  static SFXInstance* Play(const SFX* sfx, engine::Transform& parent) {
    return sfx != nullptr ? sfx->Play(parent) : nullptr;
  }

 private:
  SFXInstance& Instanciate(engine::Scene& scene, engine::Transform* parent) const;
  SFXInstance& createDefaultInstance(engine::Scene& scene) const;
};

}  // namespace toolkit
