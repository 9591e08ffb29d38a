#include "core/score_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "character_fixture.h"
#include "core/core_controller.h"
#include "core/score_controller.h"
#include "platform/random/random.h"
#include "scenes/autoplay/autoplay_bot.h"
#include "scenes/race_scene.h"

namespace tilerush::testing {
namespace {

class ScoreRulesTest : public RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    zone = &AddZone(1, 2);
    zone->nextZone = &AddZone(2, 50);
    score = &level->AddComponent<ScoreController>();
    rules = &level->AddComponent<ScoreRules>();
    rules->score = score;
    score->onScore.Add(
        [this](int32_t inc, engine::Transform*, ScoreController::ScoreType) { events.push_back(inc); });
    for (int i = 0; i < 3; ++i) {
      Door& door = scene.CreateGameObject("Door", &level->GetTransform()).AddComponent<Door>();
      zone->doors.emplace_back(door);
      door.Setup(*zone);
    }
    zone->nbrDoorActive = 3;
  }

  /// The player and two rivals play one of each scoring action, and a few that do not score.
  void Play() {
    // Each arriving character is handed the next door: player 0, rival 1, other 2.
    Character& player = *AddPlayer(*zone, {0, 0, 0}).character;
    Character& rival = AddAi(1, *zone, {10, 0, 0});
    Character& other = AddAi(2, *zone, {-10, 0, 0});
    rules->Watch(player);
    auto tile = [&](float x) -> Tile& { return AddTile(*zone, {x, 0, 20}); };
    Tile& a = tile(2);
    Tile& b = tile(4);
    rival.IsWinningTile(b, false);  // a rival's tile scores nothing
    rival.IsWinningTile(tile(6), false);
    player.IsWinningTile(a, false);
    player.IsWinningTile(a, false);  // already the player's: nothing changes hands
    player.IsWinningTile(b, true);   // taken from the rival, by the wave
    rival.IsWinningTile(tile(8), false);
    other.IsWinningTile(tile(10), false);
    other.IsWinningTile(tile(12), false);
    rival.StunCharacter(player);  // the player stuns a rival
    player.StunCharacter(rival);  // a rival stuns the player: no points
    // Through the doors: the rival first, the player second, the other third.
    for (Character* c : {&rival, &player, &other}) {
      Door& door = *zone->doors[static_cast<size_t>(c->idChara())];
      door.OnTriggerEnter(*c->GetComponentInChildren<engine::Collider>());
    }
  }

  Zone* zone = nullptr;
  ScoreController* score = nullptr;
  ScoreRules* rules = nullptr;
  std::vector<int32_t> events;
};

TEST_F(ScoreRulesTest, EachRuleScoresThePlayersOwnActionsOnly) {
  def->score = ScoreDef{2, 15, {50, 30, 20}};
  Play();
  EXPECT_EQ(events, (std::vector<int32_t>{2, 2, 15, 30}));
  EXPECT_EQ(score->Score(), 49);
}

TEST_F(ScoreRulesTest, WithEveryRuleAtZeroNothingScoresOrIsAnnounced) {
  def->score = ScoreDef{0, 0, {0}};  // places past the list score nothing either
  Play();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(score->Score(), 0);
}

// The rules as the game wires them: every warm-up hands the new player to the rules.
TEST(ScoreRulesRaceTest, EachWarmUpScoresTheNewPlayersTilesFromZero) {
  engine::GlobalRandom::Seed(3);
  RaceSceneOptions options;
  options.coreSeed = 3;
  RaceScene race(options);
  CoreController& core = race.Core();
  core.def->score = ScoreDef{1, 0, {}};
  race.Scene().RunFrame(1.0 / 60);
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    core.Warmup(0);
    core.Go();
    int claimed = 0;
    core.CurrentPlayer()->character->onTileClaimed.Add([&](Tile&) { ++claimed; });
    AutoplayBot bot(race.Scene(), core, 3);
    for (int frame = 0; frame < 240; ++frame) {
      bot.Tick();
      race.Scene().RunFrame(1.0 / 60);
    }
    EXPECT_GT(claimed, 0);
    EXPECT_EQ(core.scoreController->Score(), claimed) << "one point per tile, this attempt only";
  }
}

}  // namespace
}  // namespace tilerush::testing
