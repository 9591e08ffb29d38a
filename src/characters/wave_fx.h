#pragma once
// WaveFX: the visuals of the special attack's aim circle (a dotted ring and its
// particles), tinted in the owner's colour.

#include "platform/math/color.h"
#include "platform/render/renderer.h"
#include "platform/scene/component.h"

namespace engine {
class ParticleSystem;
}

namespace tilerush {

class WaveFX : public engine::Component {
  ENGINE_COMPONENT(WaveFX)

 public:
  WaveFX() = default;
  WaveFX(const WaveFX& other) = default;

  // Editor-set.
  engine::Ref<engine::SpriteRenderer> dotted;
  engine::Ref<engine::ParticleSystem> paticle;

  /// The ring's colour and the particles' start colour become `color`.
  void ChangeColor(const engine::Color& color);
};

}  // namespace tilerush
