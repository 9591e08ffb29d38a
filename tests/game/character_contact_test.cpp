// Characters touching each other: who is stunned, the stun itself, invulnerability.

#include <gtest/gtest.h>

#include "character_fixture.h"
#include "toolkit/audio/fx.h"

namespace tilerush::testing {
namespace {

// Tests either call the contact handler directly, to judge one side by itself, or let two walkers
// collide through physics.
class CharacterContactTest : public RaceFixture {
 protected:
  void SetUp() override {
    // Must come first, since it creates the definitions and the level used below.
    RaceFixture::SetUp();
    def->charaDef.canOverthrow = true;
    def->charaDef.stunDuration = 1.0f;
    def->charaDef.timeInvuStun = 0.5f;
    // A need of 50 is more than any test here hands out, so no character completes its bridge.
    zone = &AddZone(1, 50);
  }
  /// Gives `chara` `n` tiles of its zone, far from everybody.
  void GiveTiles(Character& chara, int n) {
    for (int i = 0; i < n; ++i) {
      // nextTile runs on across calls, so every tile gets its own place, 2 units from the one
      // before, and no character takes a tile from another.
      Tile& t = AddTile(*zone, {100.0f + 2.0f * nextTile, 0, 100.0f});
      ++nextTile;
      // A failed assertion leaves only this helper; the calling test goes on.
      ASSERT_TRUE(chara.IsWinningTile(t, false));
    }
  }
  Character& Make(bool player, int id, const engine::Vector3& at) {
    // A player ignores id, because AddPlayer gives it id 0.
    return player ? *AddPlayer(*zone, at).character : AddAi(id, *zone, at);
  }

  Zone* zone = nullptr;
  int nextTile = 0;
};

TEST_F(CharacterContactTest, TheOneHoldingFewerTilesIsStunnedUnderTheRules) {
  struct Case {
    const char* what;
    int selfTiles, otherTiles;
    bool selfPlayer, otherPlayer;
    bool forceStunAI, canOverthrow;
    float selfInvu;
    bool stunned;
  };
  // In the forced rows a player touching an AI is stunned even with 5 tiles against 1, and an AI
  // touching a player is spared even with 1 against 5. Invulnerability and canOverthrow = false
  // still win over the force.
  const Case cases[] = {
      {"fewer tiles", 2, 3, false, false, false, true, 0.0f, true},
      {"more tiles", 3, 2, false, false, false, true, 0.0f, false},
      {"equal counts", 3, 3, false, false, false, true, 0.0f, false},
      {"invulnerable", 2, 3, false, false, false, true, 0.2f, false},
      {"no overthrow", 2, 3, false, false, false, false, 0.0f, false},
      {"player vs AI, forced, more tiles", 5, 1, true, false, true, true, 0.0f, true},
      {"player vs AI, forced, invulnerable", 5, 1, true, false, true, true, 0.2f, false},
      {"AI vs player, forced, fewer tiles", 1, 5, false, true, true, true, 0.0f, false},
      {"AI vs AI, forced, normal rule", 1, 2, false, false, true, true, 0.0f, true},
      {"forced without overthrow", 5, 1, true, false, true, false, 0.0f, false},
  };
  float x = 0.0f;
  for (const Case& c : cases) {
    def->forceStunAI = c.forceStunAI;
    def->charaDef.canOverthrow = c.canOverthrow;
    Character& self = Make(c.selfPlayer, 1, {x, 0, 20});
    Character& other = Make(c.otherPlayer, 2, {x, 0, 30});
    x += 5.0f;
    GiveTiles(self, c.selfTiles);
    GiveTiles(other, c.otherTiles);
    // Written directly; no frame runs in this test, so it cannot count down before the contact.
    self.timeInvu = c.selfInvu;
    // Only self handles the contact, so other must stay unstunned whatever the counts are.
    self.OnTriggerEnter(*other.colliderChara);
    EXPECT_EQ(self.isStun(), c.stunned) << c.what;
    EXPECT_EQ(Triggers(self, "Stun"), c.stunned ? 1 : 0) << c.what;
    EXPECT_FALSE(other.isStun()) << c.what;
  }
}

TEST_F(CharacterContactTest, WalkingIntoEachOtherStunsOnlyTheOneWithFewerTiles) {
  for (const bool equal : {false, true}) {
    // The second pair walks in its own lane, 10 units away from the first.
    const float z = equal ? 10.0f : 0.0f;
    Character& a = AddAi(1, *zone, {-1.5f, 0, z});
    Character& b = AddAi(2, *zone, {1.5f, 0, z});
    GiveTiles(a, equal ? 3 : 1);
    GiveTiles(b, 3);
    a.walker->CanMove(true);
    b.walker->CanMove(true);
    a.walker->InputMove({1, 0, 0}, 1.0f, 5.0f);
    b.walker->InputMove({-1, 0, 0}, 1.0f, 5.0f);
    // The pair starts 3 units apart and closes at 10 units per second, so it meets within 0.3 s.
    // After 0.6 s the one-second stun is still running and can be seen.
    Frames(30);
    EXPECT_EQ(a.isStun(), !equal) << (equal ? "equal" : "fewer");
    EXPECT_FALSE(b.isStun());
  }
}

TEST_F(CharacterContactTest, AStunFreezesThenLeavesTheCharacterInvulnerableForAWhile) {
  Character& victim = AddAi(1, *zone, {0, 0, 0});
  Character& rival = AddAi(2, *zone, {0, 0, 10});
  // The victim holds no tiles, so each later contact with this rival would stun it unless its
  // state prevents that.
  GiveTiles(rival, 2);
  victim.walker->CanMove(true);
  victim.walker->InputMove({1, 0, 0}, 1.0f, 5.0f);

  victim.StunCharacter(rival);
  EXPECT_TRUE(victim.isStun());
  EXPECT_FALSE(victim.walker->canMove());
  EXPECT_EQ(victim.walker->GetVelocity(), engine::Vector3::Zero());
  // The stun effect plays on the character, at the template's own offset above it.
  const toolkit::FX* effect = victim.GetGameObject().GetComponentInChildren<toolkit::FX>();
  ASSERT_NE(effect, nullptr);
  // The effect has to be a copy; playing the template itself would tie all characters to one
  // object.
  EXPECT_NE(&effect->GetGameObject(), &templates.stunFx->GetGameObject());
  EXPECT_EQ(effect->GetTransform().LocalPosition(), templates.stunFx->GetTransform().LocalPosition());
  // A stunned character ignores contacts: no second stun, no tile taken.
  victim.OnTriggerEnter(*rival.colliderChara);
  EXPECT_EQ(Triggers(victim, "Stun"), 1);

  // 51 frames, one more than the stun's 1 s, so the 0.5 s of invulnerability has only just begun.
  Seconds(1.02f);
  EXPECT_FALSE(victim.isStun());
  EXPECT_TRUE(victim.walker->canMove());
  EXPECT_EQ(Triggers(victim, "NoStun"), 1);
  victim.OnTriggerEnter(*rival.colliderChara);
  EXPECT_FALSE(victim.isStun()) << "still invulnerable";
  // Now 1.52 s after the stun began, past both the stun and the invulnerability.
  Seconds(0.5f);
  victim.OnTriggerEnter(*rival.colliderChara);
  EXPECT_TRUE(victim.isStun());
  EXPECT_EQ(Triggers(victim, "Stun"), 2);
}

TEST_F(CharacterContactTest, TheLosersWalkerIsReleasedByTheEndOfAStunItWasHit) {
  Character& loser = AddAi(1, *zone, {0, 0, 0});
  Character& rival = AddAi(2, *zone, {0, 0, 10});
  // Losing stops the walker, and the direct stun that follows still runs on a character that has
  // lost. Its end turns walking back on without making the character alive again.
  loser.LoseLevel();
  loser.StunCharacter(rival);
  Seconds(1.1f);
  EXPECT_TRUE(loser.walker->canMove());
  EXPECT_FALSE(loser.isAlive());
}

}  // namespace
}  // namespace tilerush::testing
