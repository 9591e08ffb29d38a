#pragma once
// WaveRing: shows a character's wave as it expands, a translucent ring in the
// owner's colour at the wave's reach (the special attack only knows the reach;
// this is how a player sees it). The ring's sprite stays enabled and is simply
// clear while no wave runs, so showing it changes nothing in the scene's lists.
// Only the picture needs it: until something draws the scene it stays out of the
// frame list (see engine::PictureWork).

#include "platform/core/ref.h"
#include "platform/render/render_registry.h"
#include "platform/scene/component.h"

namespace engine {
class SpriteRenderer;
}

namespace tilerush {

class Character;
class SpecialAttack;

class WaveRing : public engine::Component, public engine::PictureWork {
  ENGINE_COMPONENT(WaveRing)

 public:
  /// Editor-set.
  engine::Ref<SpecialAttack> attack;
  engine::Ref<Character> character;
  engine::Ref<engine::SpriteRenderer> ring;  ///< a ring of radius 0.5 at scale 1, lying flat
  float alpha = 0.9f;

  WaveRing() = default;
  WaveRing(const WaveRing& other) = default;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void FollowPicture(bool drawn) override { SetProcess(engine::Process::LateUpdate, drawn); }
};

}  // namespace tilerush
