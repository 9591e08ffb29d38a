// Characters taking and losing tiles: the count, the have-enough state, the
// counters and the icon, and what entering a zone resets.

#include <gtest/gtest.h>

#include <vector>

#include "character_fixture.h"
#include "platform/ui/image.h"
#include "toolkit/ui/ui_incrementable_counter.h"

namespace tilerush::testing {
namespace {

// The zone needs two tiles, so the first leaves a character short and the second completes its
// bridge.
class CharacterTilesTest : public RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    zone = &AddZone(1, 2);
  }
  /// Records the character's callbacks.
  void Listen(Character& chara) {
    // Call it after creation, so that what InitChara raises is not recorded. The two lists are
    // shared by all characters listened to, and a test that loops has to clear them.
    chara.changeNbrTile.Add([this](int32_t n) { counts.push_back(n); });
    chara.onHaveEnough.Add([this](bool e) { enough.push_back(e); });
  }
  // Reads the number the counter is heading for, so no frames are needed for it to count up.
  static int64_t Shown(const Character& chara) { return chara.counterTile->TargetValue(); }
  static const std::string& Icon(const Character& chara) { return chara.icon->sprite; }

  Zone* zone = nullptr;
  std::vector<int32_t> counts;
  std::vector<bool> enough;
};

TEST_F(CharacterTilesTest, WalkingOverTilesTakesOnlyPlayableTilesOfTheCurrentZone) {
  Zone& other = AddZone(2, 2);
  Tile& mine = AddTile(*zone, {1, 0, 0});
  Tile& foreign = AddTile(other, {2, 0, 0});
  // In the right zone but not used in gameplay; the foreign tile is the reverse, so each row of
  // the rule is tested by itself.
  Tile& decor = AddTile(*zone, {3, 0, 0}, false);
  Tile& far = AddTile(*zone, {10, 0, 0});
  Character& chara = AddAi(1, *zone, {0, 0, 0});
  Listen(chara);
  chara.walker->CanMove(true);
  chara.walker->InputMove({1, 0, 0}, 1.0f, 5.0f);
  // The speed is 5 units per second, and the tile at 10 stays out of reach.
  Seconds(0.7f);  // 3.5 units: over the first three tiles
  EXPECT_EQ(mine.idChara(), 1);
  EXPECT_EQ(foreign.idChara(), -1);
  EXPECT_EQ(decor.idChara(), -1);
  EXPECT_EQ(far.idChara(), -1);
  EXPECT_EQ(chara.nbrTile(), 1);
  EXPECT_EQ(counts, std::vector<int32_t>{1});
  EXPECT_EQ(Shown(chara), 1);
}

TEST_F(CharacterTilesTest, ReachingTheNeedOpensTheWayAndWalkedTilesCharge) {
  // Starts 25 units from the tiles, so none is taken by touch.
  Player& player = AddPlayer(*zone, {0, 0, -20});
  Character& chara = *player.character;
  Listen(chara);
  player.Go();
  Tile& a = AddTile(*zone, {5, 0, 5});
  Tile& b = AddTile(*zone, {7, 0, 5});
  // The second argument tells whether the tile was taken by walking; false means it gives no
  // attack points.
  EXPECT_TRUE(chara.IsWinningTile(a, false));
  EXPECT_FALSE(chara.IsWinningTile(a, false)) << "already its own";
  EXPECT_FALSE(chara.haveEnough);
  EXPECT_EQ(Icon(chara), chara.notEnough);
  // Makes two of two: the state, the icon and the callback change together, and this one also
  // charges the attack.
  EXPECT_TRUE(chara.IsWinningTile(b, true));
  EXPECT_TRUE(chara.haveEnough);
  EXPECT_EQ(Icon(chara), chara.good);
  // One entry only: the first tile, at one of two, did not announce a state.
  EXPECT_EQ(enough, (std::vector<bool>{true}));
  EXPECT_EQ(counts, (std::vector<int32_t>{1, 2}));
  // Only the tile taken by walking charged the attack.
  EXPECT_NEAR(chara.specialAttack->CurrentPoints(), def->charaDef.pointsPerTile, 1e-6f);
}

TEST_F(CharacterTilesTest, WithACompleteBridgeKeptLosingTilesChangesNothingShown) {
  for (const bool canLose : {false, true}) {
    // Decides whether a character with a complete bridge falls back when a rival takes one of its
    // tiles.
    def->charaDef.canLoseTileIfBridgeComplete = canLose;
    counts.clear();
    enough.clear();
    // A new zone with its own id in each round, so tiles of the first round play no part in the
    // second.
    Zone& z = AddZone(canLose ? 11 : 10, 2);
    Character& chara = AddAi(1, z, {0, 0, 0});
    Character& rival = AddAi(2, z, {0, 0, 30});
    Listen(chara);
    Tile& a = AddTile(z, {5, 0, 5});
    Tile& b = AddTile(z, {7, 0, 5});
    chara.IsWinningTile(a, false);
    chara.IsWinningTile(b, false);
    ASSERT_TRUE(chara.haveEnough);
    // The rival takes over a tile that already has an owner, which lowers the owner's count from 2
    // to 1.
    EXPECT_TRUE(rival.IsWinningTile(a, false));
    // The inner count drops in both rounds; only what is shown and announced depends on the
    // setting.
    EXPECT_EQ(chara.nbrTile(), 1) << canLose;
    if (canLose) {
      EXPECT_FALSE(chara.haveEnough);
      EXPECT_EQ(Shown(chara), 1);
      EXPECT_EQ(Icon(chara), chara.notEnough);
      EXPECT_EQ(enough, (std::vector<bool>{true, false}));
      EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 1}));
    } else {
      EXPECT_TRUE(chara.haveEnough);
      // The display stays at 2 although the count is 1, and the callbacks hear nothing of the
      // loss.
      EXPECT_EQ(Shown(chara), 2);
      EXPECT_EQ(Icon(chara), chara.good);
      EXPECT_EQ(enough, (std::vector<bool>{true}));
      EXPECT_EQ(counts, (std::vector<int32_t>{1, 2}));
    }
  }
}

TEST_F(CharacterTilesTest, ForceGoNextZoneCreditsOnlyWhatIsMissing) {
  zone->nbrTileNeed = 5;
  Character& chara = AddAi(1, *zone, {0, 0, 0});
  Listen(chara);
  chara.IsWinningTile(AddTile(*zone, {5, 0, 5}), false);
  // One of five is held, so four are credited, and each is announced by itself: 2, 3, 4, 5. No
  // tiles are needed for it.
  chara.ForceGoNextZone();
  EXPECT_EQ(chara.nbrTile(), 5);
  EXPECT_TRUE(chara.haveEnough);
  EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  // Nothing is left to credit, so the count must not go past the need and no callback may follow.
  chara.ForceGoNextZone();
  EXPECT_EQ(chara.nbrTile(), 5);
  EXPECT_EQ(counts.size(), 5u);
}

TEST_F(CharacterTilesTest, EnteringAZoneStartsTheCountAfresh) {
  Zone& next = AddZone(2, 7);
  zone->nextZone = &next;
  Player& player = AddPlayer(*zone, {0, 0, -20});
  Character& chara = *player.character;
  // With the next tile this meets the need of 2, so the later false is a real change of state.
  chara.IsWinningTile(AddTile(*zone, {5, 0, 5}), false);
  chara.IsWinningTile(AddTile(*zone, {7, 0, 5}), false);
  // Listening starts after the tiles are taken, so the list holds only what entering the zone
  // raises.
  Listen(chara);
  chara.SetNextZone();
  EXPECT_EQ(chara.curZone.Get(), &next);
  EXPECT_EQ(chara.nbrTile(), 0);
  EXPECT_EQ(chara.nbrTileNeed, 7);
  EXPECT_EQ(Shown(chara), 0);
  EXPECT_EQ(chara.counterMaxTile->TargetValue(), 7);
  EXPECT_FALSE(chara.haveEnough);
  EXPECT_EQ(Icon(chara), chara.notEnough);
  EXPECT_EQ(enough, (std::vector<bool>{false}));
  // The first of the two tiles it owned in the old zone.
  EXPECT_EQ(zone->listAllTiles[0]->idChara(), -1) << "tiles left behind turn neutral";
}

TEST_F(CharacterTilesTest, CreationGivesLayerColoursAndTitle) {
  Player& player = AddPlayer(*zone, {0, 0, -20});
  Character& ai = AddAi(3, *zone, {0, 0, 20});
  // The layer follows the id: 12 for the player's id 0 and 15 for id 3.
  EXPECT_EQ(player.character->colliderChara->GetGameObject().Layer(), 12);
  EXPECT_EQ(ai.colliderChara->GetGameObject().Layer(), 15);
  EXPECT_EQ(ai.mesh->GetMaterial(), Palette(3).material);
  EXPECT_EQ(player.character->title->Text(), "YOU");
  EXPECT_FALSE(ai.title->GetGameObject().ActiveSelf());
  EXPECT_EQ(player.arrow->GetComponentInChildren<engine::MeshRenderer>(true)->MaterialColor(),
            Palette(0).SecondColor);
  EXPECT_TRUE(ai.isAlive());
  // Being created makes a character alive but not yet active.
  EXPECT_FALSE(ai.isActive());
}

}  // namespace
}  // namespace tilerush::testing
