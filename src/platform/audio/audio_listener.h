#pragma once
// AudioListener: the ears of the scene. Its enabled flag is the master switch:
// while no listener is enabled on an active object, the mix is silent (sources go
// on playing, unheard). The first enabled listener also places spatial sounds.

#include "platform/scene/component.h"

namespace engine {

class AudioListener : public Component {
  ENGINE_COMPONENT(AudioListener)

 public:
  AudioListener() = default;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
