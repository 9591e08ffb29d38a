#include "core/score_rules.h"

#include "arena/tile.h"
#include "characters/character.h"
#include "characters/player.h"
#include "core/core_controller.h"
#include "core/score_controller.h"
#include "platform/log/log.h"

namespace tilerush {

void ScoreRules::Awake() {
  CoreController* controller = core.Get();
  if (controller == nullptr) {
    engine::Log::Error("ScoreRules has no core controller: nothing will score", this);
    return;
  }
  const engine::Ref<ScoreRules> self(this);
  controller->onWarmup.Add([self] {
    ScoreRules* rules = self.Get();
    if (rules == nullptr) return;
    const CoreController* c = rules->core.Get();
    const Player* player = c != nullptr ? c->CurrentPlayer() : nullptr;
    if (player != nullptr && player->character) rules->Watch(*player->character);
  });
}

void ScoreRules::Watch(Character& player) {
  // The character is a fresh clone at each warm-up: its listeners go with it.
  const engine::Ref<ScoreRules> self(this);
  const engine::Ref<Character> who(player);
  player.onTileClaimed.Add([self](Tile& tile) {
    if (const ScoreRules* rules = self.Get())
      rules->Award(rules->CoreDef().score.pointsPerTile, tile.GetTransform());
  });
  player.onStunRival.Add([self](Character& rival) {
    if (const ScoreRules* rules = self.Get())
      rules->Award(rules->CoreDef().score.pointsPerStun, rival.GetTransform());
  });
  player.onDoorPassed.Add([self, who](int32_t place) {
    const ScoreRules* rules = self.Get();
    Character* chara = who.Get();
    if (rules == nullptr || chara == nullptr) return;
    const std::vector<int32_t>& byPlace = rules->CoreDef().score.pointsByPlace;
    if (place >= 0 && static_cast<size_t>(place) < byPlace.size())
      rules->Award(byPlace[static_cast<size_t>(place)], chara->GetTransform());
  });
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
