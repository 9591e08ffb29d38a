// Zones and their tile grids: where grid tiles stand, the end-of-level checkerboard,
// the tiles a zone collects, and what a leaving character leaves behind.

#include <gtest/gtest.h>

#include <vector>

#include "arena/generate_tile.h"
#include "character_fixture.h"
#include "content/tile_builder.h"
#include "platform/render/renderer.h"

namespace tilerush::testing {
namespace {

// Builds small zones in a scene and checks what their grids, tiles and doors do. The grid tests
// make a tile template first, then hang GenerateTile objects under a zone and call Setup, which
// fills the active grids and the zone's listAllTiles, so a grid has to be added before Setup. The
// door tests add bare doors before Setup and characters after it, then fire a door's trigger by
// hand. Ownership is read back through idChara on the tile and nbrTile on the character.
class ZoneGridTest : public RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    content::TileDesc desc;
    desc.layer = kTileLayer;
    // Play mode is off only while the template is built, and is back on before a test body runs,
    // so the grids spawn in a playing scene.
    scene.SetPlaying(false);
    def->prefabTile = &content::BuildTileTemplate(scene, desc);
    scene.SetPlaying(true);
    // The description's default colour is kept here because desc ends with SetUp; the tests
    // compare spawned tiles against it.
    neutral = desc.color;
  }

  // Only configures the grid; its tiles appear when zone.Setup() runs. The first call for a zone
  // creates the shared parent and later calls reuse it. A spacing of 1.5 with tiles 1.2 wide
  // leaves gaps of 0.3.
  GenerateTile& AddGrid(Zone& zone, const engine::Vector3& at, int x, int z, bool endLevel = false) {
    if (!zone.parentGenerateTiles)
      zone.parentGenerateTiles = &scene.CreateGameObject("Grids", &zone.GetTransform());
    engine::GameObject& go = scene.CreateGameObject("Grid", &zone.parentGenerateTiles->GetTransform());
    go.GetTransform().SetPosition(at);
    GenerateTile& grid = go.AddComponent<GenerateTile>();
    grid.xCount = x;
    grid.zCount = z;
    grid.spacing = 1.5f;
    grid.SizeTile = {1.2f, 0.4f, 1.2f};
    grid.endLevel = endLevel;
    return grid;
  }

  engine::Color neutral;
};

TEST_F(ZoneGridTest, GridsSpawnXOuterZInnerFromThePoolIntoTheZonesList) {
  Zone& zone = AddZone(4, 3);
  GenerateTile& first = AddGrid(zone, {10, 0, 20}, 2, 3);
  GenerateTile& inactive = AddGrid(zone, {0, 0, 0}, 5, 5);
  // Switched off before Setup. If it were spawned all the same, its 5 x 5 tiles would raise the
  // zone's total from 8 to 33.
  inactive.GetGameObject().SetActive(false);
  GenerateTile& second = AddGrid(zone, {-5, 0, 0}, 1, 2);
  zone.Setup();

  ASSERT_EQ(first.tiles.size(), 6u);
  EXPECT_TRUE(inactive.tiles.empty());
  ASSERT_EQ(zone.listAllTiles.size(), 8u);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) {
      // x is the outer index: i = 1, j = 2 is tile 5, expected at x = 11.5 and z = 23.
      const Tile& t = *first.tiles[static_cast<size_t>(i * 3 + j)];
      const engine::Vector3 p = t.GetTransform().Position();
      EXPECT_FLOAT_EQ(p.x, 10 + 1.5f * i);
      EXPECT_FLOAT_EQ(p.z, 20 + 1.5f * j);
      EXPECT_EQ(t.idZone(), 4);
      EXPECT_TRUE(t.useInGameplay);
      EXPECT_EQ(t.Neutral(), neutral);
      EXPECT_TRUE(t.GetGameObject().ActiveInHierarchy());
      EXPECT_EQ(t.GetTransform().Parent(), &first.GetTransform());
      const engine::Transform& mesh = t.mesh->GetTransform();
      EXPECT_EQ(mesh.LocalScale(), (engine::Vector3{1.2f, 0.4f, 1.2f}));
      // Half the mesh height of 0.4, so the tile's underside lies level with its own origin.
      EXPECT_FLOAT_EQ(mesh.LocalPosition().y, 0.2f);
    }
  // Index 6 comes right after the first grid's six tiles, so grids join the list in creation order
  // and the inactive one leaves no hole.
  EXPECT_EQ(zone.listAllTiles[6], second.tiles[0]);
  EXPECT_EQ(first.CalculateNbr(), 6);
}

TEST_F(ZoneGridTest, AnEndOfLevelGridIsACheckerboardOfDecorativeTiles) {
  Zone& zone = AddZone(1, 0);
  GenerateTile& grid = AddGrid(zone, {0, 0, 0}, 3, 3, true);
  zone.Setup();
  ASSERT_EQ(grid.tiles.size(), 9u);
  // White is where i + j is even. With three tiles per column, index 3i + j has the same parity,
  // so the flat list simply alternates; an even zCount would break that shortcut.
  const bool expectedWhite[9] = {true, false, true, false, true, false, true, false, true};
  for (size_t k = 0; k < 9; ++k) {
    const Tile& t = *grid.tiles[k];
    const engine::Color c = expectedWhite[k] ? engine::Color::White() : engine::Color::Black();
    EXPECT_FALSE(t.useInGameplay);
    EXPECT_EQ(t.mesh->MaterialColor(), c) << k;
    // The neutral colour is replaced as well as the visible one, so going back to neutral would
    // not undo the checkerboard.
    EXPECT_EQ(t.Neutral(), c) << k;
  }
}

TEST_F(ZoneGridTest, PooledTilesComeBackWithTheTemplatesLook) {
  Zone& zone = AddZone(1, 0);
  GenerateTile& grid = AddGrid(zone, {0, 0, 0}, 1, 2, true);
  zone.Setup();
  Character& chara = AddAi(1, zone, {9, 0, 9});
  chara.IsWinningTile(*grid.tiles[0], false);
  // Hands the first zone's tiles back to the pool. Without this the second zone could not receive
  // used tiles, and the checks below would say nothing about resetting them.
  toolkit::PoolsManager::ReleaseAllPooledChildren(zone.GetTransform());

  Zone& again = AddZone(2, 0);
  GenerateTile& regrid = AddGrid(again, {0, 0, 0}, 1, 2);
  again.Setup();
  for (const auto& ref : regrid.tiles) {
    EXPECT_TRUE(ref->useInGameplay);
    // -1 is the id of a tile nobody owns.
    EXPECT_EQ(ref->idChara(), -1);
    EXPECT_EQ(ref->Neutral(), neutral);
    EXPECT_EQ(ref->idZone(), 2);
  }
}

TEST_F(ZoneGridTest, ALeavingCharactersTilesTurnNeutralAndOthersKeepTheirs) {
  Zone& zone = AddZone(1, 50);
  AddGrid(zone, {0, 0, 0}, 2, 2);
  zone.Setup();
  Zone& next = AddZone(2, 50);
  zone.nextZone = &next;
  Character& leaving = AddAi(1, zone, {30, 0, 0});
  Character& staying = AddAi(2, zone, {-30, 0, 0});
  leaving.IsWinningTile(*zone.listAllTiles[0], false);
  leaving.IsWinningTile(*zone.listAllTiles[1], false);
  staying.IsWinningTile(*zone.listAllTiles[2], false);
  // Drops the triggers recorded while the tile was being taken, so the UnFlip found below can only
  // come from the character's departure.
  zone.listAllTiles[0]->animator->ClearRecord();

  // Called directly, with no door involved; nextZone has to be set by now, since that is where the
  // character goes.
  zone.CharaPassOnNextZone(leaving);
  EXPECT_EQ(zone.listAllTiles[0]->idChara(), -1);
  EXPECT_EQ(zone.listAllTiles[1]->idChara(), -1);
  EXPECT_EQ(zone.listAllTiles[0]->animator->LastTrigger(), "UnFlip");
  EXPECT_EQ(zone.listAllTiles[2]->idChara(), 2);
  EXPECT_EQ(staying.nbrTile(), 1);
  ASSERT_EQ(zone.listChara.size(), 1u);
  EXPECT_EQ(zone.listChara[0].Get(), &staying);
}

/// A zone with bare doors (no bridge, no colliders) and a next zone; characters go
/// through a door by touching its trigger.
class ZoneDoorsTest : public RaceFixture {
 protected:
  // The doors must be in the list before Setup, and the characters are added after this call
  // because they receive their doors on arrival.
  void Build(int doorCount, int need = 0) {
    zone = &AddZone(1, need);
    next = &AddZone(2, 50);
    zone->nextZone = next;
    for (int i = 0; i < doorCount; ++i)
      zone->doors.emplace_back(scene.CreateGameObject("Door", &zone->GetTransform()).AddComponent<Door>());
    zone->Setup();
  }
  // Uses the door the character was already given and its own collider, so no physics step or
  // movement is needed.
  void GoThrough(Character& chara) { chara.targetDoor->OnTriggerEnter(*chara.colliderChara); }

  Zone* zone = nullptr;
  Zone* next = nullptr;
};

TEST_F(ZoneDoorsTest, WithAsManyDoorsAsCharactersTheLastOneLeftIsEliminated) {
  Build(3);
  Character& a = AddAi(1, *zone, {0, 0, 0});
  Character& b = AddAi(2, *zone, {5, 0, 0});
  Character& c = AddAi(3, *zone, {10, 0, 0});
  EXPECT_EQ(zone->GetBestDoor(c), zone->doors[2].Get()) << "doors go out in arrival order";
  GoThrough(a);
  EXPECT_TRUE(c.isAlive());
  GoThrough(b);
  // Two of the three have passed, so c is alone in the zone and goes out although its own door was
  // never used.
  EXPECT_FALSE(c.isAlive());
  EXPECT_TRUE(a.isAlive());
  EXPECT_TRUE(b.isAlive());
  EXPECT_EQ(zone->nbrDoorActive, 1);
}

TEST_F(ZoneDoorsTest, WithADoorToSpareNobodyIsEliminated) {
  Build(4);
  Character* charas[3] = {&AddAi(1, *zone, {0, 0, 0}), &AddAi(2, *zone, {5, 0, 0}),
                          &AddAi(3, *zone, {10, 0, 0})};
  for (Character* c : charas) GoThrough(*c);
  for (Character* c : charas) EXPECT_TRUE(c->isAlive());
  // Nobody went through the fourth door, yet it ends up closed once the zone has emptied.
  EXPECT_FALSE(zone->doors[3]->CanBeUse);
  EXPECT_TRUE(zone->listChara.empty());
}

TEST_F(ZoneDoorsTest, ThePlayerPassingOnPushesExactlyOneRemainingRivalOn) {
  Build(3, 4);
  Player& player = AddPlayer(*zone, {0, 0, 0});
  Character& a = AddAi(1, *zone, {20, 0, 0});
  Character& b = AddAi(2, *zone, {-20, 0, 0});
  for (int i = 0; i < 4; ++i) player.character->IsWinningTile(AddTile(*zone, {40.0f + 2 * i, 0, 40}), false);
  GoThrough(*player.character);
  EXPECT_EQ(player.character->curZone.Get(), next);
  // Adds two truth values, so exactly one rival may hold 4 tiles; which one is left open. The
  // total of 4 on the next line then rules out the other having gained a few too.
  EXPECT_EQ((a.nbrTile() == 4) + (b.nbrTile() == 4), 1);
  EXPECT_EQ(a.nbrTile() + b.nbrTile(), 4);
}

}  // namespace
}  // namespace tilerush::testing
