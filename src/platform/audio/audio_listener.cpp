/*
 * Registers the listener with its scene's AudioSystem while it is enabled; without such a system,
 * both hooks do nothing.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"
#include "platform/scene/scene.h"

namespace engine {

void AudioListener::OnEnable() {
  if (AudioSystem* system = Scene().GetSystem<AudioSystem>()) system->AddListener(*this);
}

void AudioListener::OnDisable() {
  if (AudioSystem* system = Scene().GetSystem<AudioSystem>()) system->RemoveListener(*this);
}

}  // namespace engine
