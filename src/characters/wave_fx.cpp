/*
 * Tints the aim circle by writing one colour to the ring and the particles, skipping a reference
 * that is unset.
 */
#include "characters/wave_fx.h"

#include "platform/effects/particle_system.h"

namespace tilerush {

void WaveFX::ChangeColor(const engine::Color& color) {
  if (engine::SpriteRenderer* sprite = dotted.Get()) sprite->color = color;
  if (engine::ParticleSystem* p = paticle.Get()) p->startColor = color;
}

}  // namespace tilerush
