/*
 * Shows a running special attack as a ring sprite, reading the wave's state in each late update
 * and never changing it. Enabling joins the scene's render registry; disabling leaves it. Between
 * waves the ring is kept transparent.
 */
#include "characters/wave_ring.h"

#include "characters/character.h"
#include "characters/special_attack.h"
#include "platform/render/renderer.h"
#include "platform/scene/transform.h"

namespace tilerush {

void WaveRing::OnEnable() {
  engine::RenderRegistry& registry = engine::RenderRegistry::Of(Scene());
  registry.Join(*this);
  FollowPicture(registry.Drawn());
}

void WaveRing::OnDisable() {
  if (engine::RenderRegistry* registry = engine::RenderRegistry::Find(Scene())) registry->Leave(*this);
}

void WaveRing::LateUpdate() {
  engine::SpriteRenderer* sprite = ring.Get();
  const SpecialAttack* wave = attack.Get();
  const Character* owner = character.Get();
  if (sprite == nullptr) return;
  if (wave == nullptr || owner == nullptr || !wave->isAttacking()) {
    if (sprite->color.a != 0.0f) sprite->color.a = 0.0f;
    return;
  }
  // The wave gives a radius but the scale is a full width: radii 1 to 4 at ratio 0.5 give 2.5, so
  // 5.
  const float diameter = 2.0f * wave->RadiusFor(wave->ReadyRatioAttack());
  sprite->GetTransform().SetLocalScale({diameter, 1.0f, diameter});
  // Bright: the owner's colour lifted towards white, so the ring reads over its own tiles.
  engine::Color c = engine::Color::Lerp(owner->colorChara().SecondColor, engine::Color::White(), 0.25f);
  // Fades as it reaches its end.
  const float end = wave->currentMaxAttackRatio();
  // Launched at 0.8 and now at 0.4, half is left and alpha is scaled by 0.675. A launch without
  // charge has end 0, hence the division guard.
  const float left = end > 0.0f ? 1.0f - wave->ReadyRatioAttack() / end : 0.0f;
  c.a = alpha * (0.35f + 0.65f * left);
  sprite->color = c;
}

}  // namespace tilerush
