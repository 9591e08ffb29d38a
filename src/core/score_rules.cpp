#include "core/score_rules.h"

#include "arena/tile.h"
#include "characters/character.h"
#include "characters/player.h"
#include "core/core_controller.h"
#include "core/score_controller.h"
#include "platform/core/while_alive.h"
#include "platform/log/log.h"

namespace tilerush {

void ScoreRules::Awake() {
  CoreController* controller = core.Get();
  if (controller == nullptr) {
    engine::Log::Error("ScoreRules has no core controller: nothing will score", this);
    return;
  }
  controller->onWarmup.Add(engine::WhileAlive(this, [](ScoreRules& rules) {
    const CoreController* c = rules.core.Get();
    const Player* player = c != nullptr ? c->CurrentPlayer() : nullptr;
    if (player != nullptr && player->character) rules.Watch(*player->character);
  }));
}

void ScoreRules::Watch(Character& player) {
  // The character is a fresh clone at each warm-up: its listeners go with it.
  const engine::Ref<Character> who(player);
  player.onTileClaimed.Add(engine::WhileAlive(this, [](const ScoreRules& rules, Tile& tile) {
    rules.Award(rules.CoreDef().score.pointsPerTile, tile.GetTransform());
  }));
  player.onStunRival.Add(engine::WhileAlive(this, [](const ScoreRules& rules, Character& rival) {
    rules.Award(rules.CoreDef().score.pointsPerStun, rival.GetTransform());
  }));
  player.onDoorPassed.Add(engine::WhileAlive(this, [who](const ScoreRules& rules, int32_t place) {
    Character* chara = who.Get();
    if (chara == nullptr) return;
    const std::vector<int32_t>& byPlace = rules.CoreDef().score.pointsByPlace;
    if (place >= 0 && static_cast<size_t>(place) < byPlace.size())
      rules.Award(byPlace[static_cast<size_t>(place)], chara->GetTransform());
  }));
}

void ScoreRules::Award(int32_t points, engine::Transform& where) const {
  if (points == 0) return;
  // The race is won: what the celebration's waves take scores nothing, so the score
  // the victory screen and the publisher's event show is the one the coins pay.
  if (const CoreController* c = core.Get(); c != nullptr && c->GameStateMachine.CurrentState() == &c->GS_WON)
    return;
  if (ScoreController* s = score.Get()) s->IncScore(points, &where);
}

}  // namespace tilerush
