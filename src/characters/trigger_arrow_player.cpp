/*
 * Hands the editor-set flag to the player found through the entering collider's parents; other
 * colliders are ignored.
 */
#include "characters/trigger_arrow_player.h"

#include "characters/player.h"

namespace tilerush {

void TriggerArrowPlayer::OnTriggerEnter(engine::Collider& other) {
  if (Player* player = other.GetComponentInParent<Player>()) player->TriggerNeedActiveArrow(needActive);
}

}  // namespace tilerush
