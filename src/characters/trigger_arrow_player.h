#pragma once
// TriggerArrowPlayer: a trigger placed in a level that shows (or hides) the
// player's door arrow when the player walks into it, while the arrow is wanted.

#include "platform/physics/collider.h"
#include "platform/scene/component.h"

namespace tilerush {

class TriggerArrowPlayer : public engine::Component {
  ENGINE_COMPONENT(TriggerArrowPlayer)

 public:
  TriggerArrowPlayer() = default;
  TriggerArrowPlayer(const TriggerArrowPlayer& other) = default;

  bool needActive = false;  ///< editor-set: show (true) or hide (false) the arrow

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace tilerush
