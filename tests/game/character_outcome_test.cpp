// Winning, losing and the winner's celebration.

#include <gtest/gtest.h>

#include "arena/win_zone.h"
#include "character_fixture.h"

namespace tilerush::testing {
namespace {

class CharacterOutcomeTest : public RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    // A need of 100 keeps the have-enough state out of these tests.
    zone = &AddZone(1, 100);
    winZone = &scene.CreateGameObject("Finish", &level->GetTransform()).AddComponent<WinZone>();
  }
  Zone* zone = nullptr;
  WinZone* winZone = nullptr;
};

TEST_F(CharacterOutcomeTest, WinAndLoseHappenOnceEach) {
  Character& chara = AddAi(1, *zone, {0, 0, 0});
  int wins = 0;
  int losses = 0;
  chara.onWin.Add([&](Character& c, WinZone& w) {
    EXPECT_EQ(&c, &chara);
    EXPECT_EQ(&w, winZone);
    ++wins;
  });
  // The winner shares the loss counter with the loser below, so a win that also raised onLose
  // would push the total above 1.
  chara.onLose.Add([&] { ++losses; });
  chara.WinLevelZone(*winZone);
  // The second call must raise nothing, hence one win in total.
  chara.WinLevelZone(*winZone);
  EXPECT_EQ(wins, 1);
  EXPECT_TRUE(chara.isWin());
  EXPECT_FALSE(chara.parentUI->ActiveSelf());

  Character& loser = AddAi(2, *zone, {0, 0, 5});
  loser.onLose.Add([&] { ++losses; });
  // Walking is allowed first, so the later canMove() == false is the work of LoseLevel.
  loser.walker->CanMove(true);
  loser.LoseLevel();
  loser.LoseLevel();
  EXPECT_EQ(losses, 1);
  EXPECT_FALSE(loser.isAlive());
  EXPECT_EQ(Triggers(loser, "Die"), 1);
  EXPECT_FALSE(loser.walker->canMove());
  EXPECT_FALSE(loser.parentUI->ActiveSelf());
  // A character that lost ignores contacts.
  Tile& tile = AddTile(*zone, {9, 0, 9});
  // The tile is playable and belongs to the current zone, so only the lost state keeps it neutral;
  // -1 means no owner.
  loser.OnTriggerEnter(*tile.GetGameObject().GetComponentInChildren<engine::Collider>());
  EXPECT_EQ(tile.idChara(), -1);
}

TEST_F(CharacterOutcomeTest, AWinnerCelebratesWithForcedWavesAtIntervals) {
  def->charaDef.timeBetweenWaveWin = 3.0f;
  // One point per second sets the length of a wave, which must be shorter than the 3 s interval
  // for the pause to be seen.
  def->charaDef.pointsPerSecAttack = 1.0f;
  Character& chara = AddAi(1, *zone, {0, 0, 0});
  SpecialAttack& attack = *chara.specialAttack;
  chara.WinLevelZone(*winZone);
  chara.MakeWaveVictory();
  EXPECT_TRUE(chara.makeWaveVictory());
  EXPECT_EQ(Triggers(chara, "Win"), 1);
  EXPECT_FALSE(chara.walker->canMove());
  EXPECT_TRUE(attack.isAttacking());
  EXPECT_TRUE(attack.force());
  // 1.5 s falls between the end of the first wave at 1 s and the start of the next at 3 s.
  Seconds(1.5f);
  EXPECT_FALSE(attack.isAttacking()) << "a full forced wave lasts a second here";
  EXPECT_FALSE(attack.waveContainer->GetGameObject().ActiveSelf()) << "forced waves leave the circle hidden";
  // The total is now 3.1 s, just inside the second wave.
  Seconds(1.6f);
  EXPECT_TRUE(attack.isAttacking()) << "the next wave, three seconds after the first";
}

TEST_F(CharacterOutcomeTest, MakeSpecialAttackNeedsAnActiveLivingCharacterThatHasNotWon) {
  Player& player = AddPlayer(*zone, {0, 0, 0});
  Character& chara = *player.character;
  chara.MakeSpecialAttack();
  EXPECT_EQ(Triggers(chara, "LevelUp"), 0) << "not active before Go";
  player.Go();
  // One frame after Go the character must count as active.
  Frames(1);
  chara.MakeSpecialAttack();
  EXPECT_EQ(Triggers(chara, "LevelUp"), 1);
  // Two seconds separate the attempts, and the character is still active, so the switch below is
  // the condition under test.
  Frames(100);
  def->charaDef.specialAttackActive = false;
  chara.MakeSpecialAttack();
  EXPECT_EQ(Triggers(chara, "LevelUp"), 1);
}

}  // namespace
}  // namespace tilerush::testing
