#pragma once
// ScoreRules: what scores in a run, read from CoreDef.score. At every warm-up it
// watches the new player's character and adds to the ScoreController:
//
//   pointsPerTile        for each tile the player takes (walking or by its wave)
//   pointsPerStun        for each rival the player stuns
//   pointsByPlace[i]     for going through a zone's door as the (i+1)-th character
//
// A rule at 0 adds nothing and fires no onScore, so with every rule at 0 a run keeps
// a score of 0. Points are scored where they were won (the tile, the rival, the
// player) so that screens can show them there.

#include "base/core_behaviour.h"
#include "platform/core/ref.h"

namespace tilerush {

class Character;
class CoreController;
class ScoreController;

class ScoreRules final : public CoreBehaviour {
  ENGINE_COMPONENT(ScoreRules)

 public:
  // Editor-set.
  engine::Ref<CoreController> core;
  engine::Ref<ScoreController> score;

  ScoreRules() = default;
  ScoreRules(const ScoreRules& other) = default;

  /// Scores what `player` does from now on.
  void Watch(Character& player);

  void Awake() override;

 private:
  void Award(int32_t points, engine::Transform& where) const;
};

}  // namespace tilerush
