// Doors: the bridge following the owner's count, opening and closing, going
// through, and the layers that let only the owner pass.

#include <gtest/gtest.h>

#include <vector>

#include "character_fixture.h"
#include "platform/render/render_registry.h"

namespace tilerush::testing {
namespace {

// Builds doors by hand in a small level with two linked zones. AddDoor and GiveTiles act on
// whatever `zone` points to, so a test can redirect both by swapping that pointer. The tests add
// doors before characters, because a character joining a zone is handed a door that has no owner
// yet.
class DoorTest : public RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    zone = &AddZone(1, 10);
    next = &AddZone(2, 10);
    // A character that goes through a door ends up in its zone's nextZone, which the tests compare
    // with `next`.
    zone->nextZone = next;
  }

  /// A door at `at` facing +z: approach point, barrier, trigger, `bridgeTiles` tiles,
  /// the moving blocker and the reset trigger, in walking order.
  Door& AddDoor(const engine::Vector3& at, int bridgeTiles) {
    engine::GameObject& root = scene.CreateGameObject("Door", &level->GetTransform());
    root.GetTransform().SetPosition(at);
    Door& door = root.AddComponent<Door>();
    // The passage trigger sits on the door's own object and spans local z -0.25 to 0.25, so a
    // walker meets the barrier at -0.8 first.
    auto& trigger = root.AddComponent<engine::BoxCollider>();
    trigger.SetCenter({0, 1, 0});
    trigger.SetSize({2, 2, 0.5f});
    trigger.SetTrigger(true);
    door.anim = &root.AddComponent<engine::Animator>();
    engine::GameObject& start = scene.CreateGameObject("Approach", &root.GetTransform());
    start.GetTransform().SetLocalPosition({0, 0, -2});
    door.StartDoor = &start;
    // Each box is a child of the door, placed along its z axis. With centre height 1 and size 2 it
    // stands on the ground, from 0 to 2.
    auto box = [&](const char* name, float z, bool isTrigger) -> engine::BoxCollider& {
      engine::GameObject& go = scene.CreateGameObject(name, &root.GetTransform());
      go.GetTransform().SetLocalPosition({0, 0, z});
      auto& c = go.AddComponent<engine::BoxCollider>();
      c.SetCenter({0, 1, 0});
      c.SetSize({2, 2, 0.2f});
      c.SetTrigger(isTrigger);
      return c;
    };
    engine::BoxCollider& barrier = box("Barrier", -0.8f, false);
    content::TileDesc desc;
    desc.layer = kTileLayer;
    // Tile i lies at local z 1 + i, so three tiles lie at 1, 2 and 3.
    for (int i = 0; i < bridgeTiles; ++i)
      door.listTileAnim.emplace_back(&content::BuildBridgeTile(
          scene, root.GetTransform(), desc, {0, 0, 1.0f + i}, desc.size, desc.color, zone->idZone, false));
    engine::BoxCollider& blocker = box("Blocker", 1.0f, false);
    // The reset trigger lies two units past the centre of the last tile: with three tiles, the
    // last at 3, it is at 5.
    engine::BoxCollider& resetBox = box("Reset", 2.0f + bridgeTiles, true);
    auto& reset = resetBox.GetGameObject().AddComponent<ResetColliderLayer>();
    reset.colliderChara = {engine::Ref<engine::BoxCollider>(barrier),
                           engine::Ref<engine::BoxCollider>(blocker)};
    // The order matters: index 0 is the barrier and index 1 the moving blocker, and the tests read
    // the layers by these indices. The reset component above holds the same two colliders in the
    // same order.
    door.colliderChara = {engine::Ref<engine::BoxCollider>(barrier),
                          engine::Ref<engine::BoxCollider>(blocker)};
    door.resetColliderLayer = &reset;
    // The door joins the zone's list and count before Setup() is given the zone.
    zone->doors.emplace_back(door);
    zone->nbrDoorActive = static_cast<int32_t>(zone->doors.size());
    door.Setup(*zone);
    return door;
  }
  static int Layer(const Door& door, size_t i) { return door.colliderChara[i]->GetGameObject().Layer(); }
  // Trigger counts, not states, so a test can tell one opening from a repeated one.
  static int Opened(const Door& door) { return door.anim->TriggerCount("OpenDoor"); }
  static int Closed(const Door& door) { return door.anim->TriggerCount("CloseDoor"); }
  // Credits `n` new tiles of the current zone to the character. The tiles lie around x 40 and
  // beyond, away from the doors.
  void GiveTiles(Character& chara, int n) {
    for (int i = 0; i < n; ++i)
      chara.IsWinningTile(AddTile(*zone, {40.0f + 2.0f * tileCount++, 0, 40.0f}), false);
  }

  Zone* zone = nullptr;
  Zone* next = nullptr;
  // Runs on across calls so that no two tiles share a place: the first three get x 40, 42 and 44.
  int tileCount = 0;
};

/// One count handed to the door's owner, and the bridge it must show.
struct BridgeStep {
  int count;
  int coloured;  ///< bridge tiles 0 .. coloured-1 in the owner's colour, the rest neutral
  int blocker;   ///< bridge tile under the moving blocker
};

TEST_F(DoorTest, TheBridgeFollowsTheOwnersCount) {
  struct Case {
    int tiles;  ///< bridge tiles, for the zone's need of ten
    std::vector<BridgeStep> steps;
  };
  const Case cases[] = {
      // One more tile than the need: tile k is coloured from a count of k.
      {11, {{1, 2, 1}, {10, 11, 10}, {9, 10, 10}, {10, 11, 10}, {12, 11, 10}, {0, 1, 1}, {5, 6, 5}}},
      // Four tiles: tile k is coloured from a count of 10 k / 3 (the first at the first
      // tile, the last only at the need), not 10 k / 4.
      {4, {{3, 1, 0}, {4, 2, 1}, {7, 3, 2}, {9, 3, 2}, {10, 4, 3}, {6, 2, 2}, {2, 1, 1}}},
  };
  float x = 0.0f;
  for (const Case& c : cases) {
    Door& door = AddDoor({x, 0, 10}, c.tiles);
    Character& owner = AddAi(1 + static_cast<int>(x / 20.0f), *zone, {x, 0, -10});
    x += 20.0f;
    ASSERT_EQ(door.character(), &owner);
    EXPECT_EQ(door.doors.size(), 0u);
    for (const BridgeStep& s : c.steps) {
      owner.changeNbrTile.Invoke(s.count);
      for (int i = 0; i < c.tiles; ++i)
        EXPECT_EQ(door.listTileAnim[i]->idChara(), i < s.coloured ? owner.idChara() : -1)
            << c.tiles << " tiles, count " << s.count << ", tile " << i;
      const engine::Vector3 under = door.listTileAnim[s.blocker]->GetTransform().Position();
      EXPECT_NEAR((door.colliderChara[1]->GetTransform().Position() - under).Magnitude(), 0.0f, 1e-5f)
          << c.tiles << " tiles, count " << s.count;
    }
    EXPECT_EQ(owner.nbrTile(), 0) << "colouring the bridge credits nobody";
  }
}

// The bridge's moment: filled once per owner, however its count comes and goes; tiles
// filled at once (a wave's sweep) fill in walking order where the race is drawn.
TEST_F(DoorTest, ABridgeFilledFiresOncePerOwnerAndFillsInWalkingOrderWhereDrawn) {
  engine::RenderRegistry::Of(scene).SetDrawn(true);
  Door& door = AddDoor({0, 0, 10}, 5);
  door.bridgeFillStep = 0.1f;
  Character& owner = AddAi(1, *zone, {0, 0, -10});
  int filled = 0;
  door.onBridgeFilled.Add([&](Door& d) {
    EXPECT_EQ(&d, &door);
    EXPECT_EQ(d.listTileAnim.back()->idChara(), d.character()->idChara()) << "once the last tile is coloured";
    ++filled;
  });
  owner.changeNbrTile.Invoke(3);   // tiles 0 and 1
  owner.changeNbrTile.Invoke(10);  // tiles 2, 3 and 4 at once
  EXPECT_EQ(filled, 1);
  const double now = scene.Time().GameTime();
  for (int i = 2; i < 5; ++i)
    EXPECT_NEAR(door.listTileAnim[i]->animator->LastTriggerTime() - now, 0.1 * (i - 2), 1e-6) << "tile " << i;
  owner.changeNbrTile.Invoke(4);
  owner.changeNbrTile.Invoke(10);
  EXPECT_EQ(filled, 1) << "a bridge filled again is no new moment";

  door.Recycle();  // free for a late arrival: handed out again, its bridge has a new moment
  door.SetupChara(owner, *zone);
  owner.changeNbrTile.Invoke(10);
  EXPECT_EQ(filled, 2);
}

TEST_F(DoorTest, OpeningMovesTheBarrierOntoTheOwnersLayerOnce) {
  zone->nbrTileNeed = 2;
  Door& door = AddDoor({0, 0, 10}, 3);
  Character& owner = AddAi(2, *zone, {0, 0, -10});
  door.nbrNeed = 2;
  GiveTiles(owner, 2);
  EXPECT_TRUE(door.blink);
  EXPECT_EQ(Opened(door), 1);
  EXPECT_EQ(Layer(door, 0), CharacterLayer(2));
  EXPECT_EQ(Layer(door, 1), kBlockEveryoneLayer);
  GiveTiles(owner, 1);  // the zone repeats the call: the open door ignores it
  door.CharaHaveEnoughTile(DoorSignal::Open, BridgeBlink::Leave);
  EXPECT_EQ(Opened(door), 1);
}

// Runs the same loss under both values of the rule, each in a zone of its own so that the first
// round leaves no doors or tiles for the second.
TEST_F(DoorTest, LosingTilesClosesTheDoorOnlyWhenTheRulesSaySo) {
  for (const bool canLose : {false, true}) {
    def->charaDef.canLoseTileIfBridgeComplete = canLose;
    Zone& z = AddZone(canLose ? 4 : 3, 2);
    Zone* saved = zone;
    // AddDoor and GiveTiles read the member, so it points to this round's zone until it is
    // restored at the end of the loop body.
    zone = &z;
    z.nextZone = next;
    Door& door = AddDoor({canLose ? 20.0f : 0.0f, 0, 10}, 3);
    // The second door is for the rival, who joins the zone after the owner.
    AddDoor({canLose ? 30.0f : 10.0f, 0, 10}, 3);
    door.nbrNeed = 2;
    Character& owner = AddAi(1, z, {canLose ? 20.0f : 0.0f, 0, -10});
    Character& rival = AddAi(5, z, {50, 0, 50});
    GiveTiles(owner, 2);
    ASSERT_EQ(Opened(door), 1);
    // The tile is one of the owner's, so the rival's gain drops the owner from 2 to 1, below the
    // need of 2.
    rival.IsWinningTile(*z.listAllTiles[0], false);
    if (canLose) {
      EXPECT_EQ(Closed(door), 1);
      EXPECT_EQ(Layer(door, 0), kBlockEveryoneLayer);
      // With one tile left the bridge colours two, so tile 2 turns neutral.
      EXPECT_EQ(door.listTileAnim[2]->idChara(), -1) << "the bridge shrinks";
      GiveTiles(owner, 1);
      EXPECT_EQ(Opened(door), 2);
      EXPECT_EQ(Layer(door, 0), CharacterLayer(1));
    } else {
      EXPECT_EQ(Closed(door), 0);
      EXPECT_EQ(Layer(door, 0), CharacterLayer(1));
      EXPECT_EQ(door.listTileAnim[2]->idChara(), 1) << "the bridge stays complete";
    }
    // Still enough to go through, though the count has fallen.
    door.OnTriggerEnter(*owner.colliderChara);
    // Without the losing rule the owner passes with one tile against a need of two, because the
    // door stayed open. With the rule it has two again and the door has reopened.
    EXPECT_TRUE(door.isUse()) << canLose;
    EXPECT_EQ(owner.curZone.Get(), next);
    zone = saved;
  }
}

TEST_F(DoorTest, OnlyTheOwnerWithEnoughTilesInTheDoorsZoneGoesThrough) {
  zone->nbrTileNeed = 2;
  Door& door = AddDoor({0, 0, 10}, 3);
  AddDoor({10, 0, 10}, 3);
  door.nbrNeed = 2;
  Character& owner = AddAi(1, *zone, {0, 0, -10});
  Character& rival = AddAi(2, *zone, {5, 0, -10});  // handed the second door
  // Three tiles are more than the door needs, so the rival can be refused only for not being its
  // owner.
  GiveTiles(rival, 3);
  door.OnTriggerEnter(*rival.colliderChara);
  door.OnTriggerEnter(*owner.colliderChara);
  EXPECT_FALSE(door.isUse()) << "a rival, or the owner without enough tiles";
  GiveTiles(owner, 2);
  // The owner has enough tiles by now, which leaves the loss as the reason for the refusal.
  owner.LoseLevel();
  door.OnTriggerEnter(*owner.colliderChara);
  EXPECT_FALSE(door.isUse()) << "a character that lost";
}

TEST_F(DoorTest, TheBarrierOnTheOwnersLayerStopsTheRivalAndLetsTheOwnerThrough) {
  zone->nbrTileNeed = 1;
  Door& door = AddDoor({0, 0, 3}, 2);
  // Three doors: the owner's passage disables nobody's door.
  AddDoor({30, 0, 3}, 2);
  AddDoor({60, 0, 3}, 2);
  door.nbrNeed = 1;
  // Both start within the barrier's width, x -1 to 1, and walk side by side, so only the layers
  // decide who passes.
  Character& owner = AddAi(1, *zone, {-0.5f, 0, 0});
  Character& rival = AddAi(2, *zone, {0.6f, 0, 0});
  GiveTiles(owner, 1);
  ASSERT_EQ(Layer(door, 0), CharacterLayer(1));
  for (Character* c : {&owner, &rival}) {
    c->walker->CanMove(true);
    c->walker->InputMove({0, 1, 0}, 1.0f, 3.0f);
  }
  // Here the physics delivers the trigger events; the tests above call OnTriggerEnter themselves.
  Seconds(1.0f);
  EXPECT_TRUE(door.isUse());
  EXPECT_EQ(zone->nbrDoorActive, 2);
  EXPECT_EQ(owner.curZone.Get(), next);
  EXPECT_GT(owner.GetTransform().Position().z, 3.0f);
  // The barrier's centre is at z 3 - 0.8 = 2.2.
  EXPECT_LT(rival.GetTransform().Position().z, 3.0f - 0.8f) << "stopped by the barrier";
  // Leaving the zone closed the door behind the owner; the blocker stays on its layer.
  EXPECT_EQ(Closed(door), 1);
  EXPECT_EQ(Layer(door, 0), kBlockEveryoneLayer);
  // On the owner's layer the blocker lets the owner cross the bridge, while the closed barrier
  // already stops everyone else.
  EXPECT_EQ(Layer(door, 1), CharacterLayer(1));
  // Walking on past the reset trigger closes everything again.
  Seconds(1.5f);
  // The reset trigger is at z 3 + 2 + 2 = 7.
  EXPECT_TRUE(door.resetColliderLayer->isReset());
  EXPECT_EQ(Layer(door, 1), kBlockEveryoneLayer);
}

TEST_F(DoorTest, ResetColliderLayerWaitsForTheOwnerAndActsOnce) {
  Door& door = AddDoor({0, 0, 10}, 2);
  AddDoor({10, 0, 10}, 2);
  ResetColliderLayer& reset = *door.resetColliderLayer;
  Character& owner = AddAi(1, *zone, {0, 0, -10});
  Character& rival = AddAi(2, *zone, {5, 0, -10});
  engine::GameObject& barrier = door.colliderChara[0]->GetGameObject();
  // Set by hand to stand for an opened door, so that a reset shows as a change of layer.
  barrier.SetLayer(CharacterLayer(1));
  reset.OnTriggerEnter(*owner.colliderChara);
  EXPECT_FALSE(reset.isReset()) << "nobody awaited before a door was gone through";
  reset.SetChara(owner);
  reset.OnTriggerEnter(*rival.colliderChara);
  EXPECT_FALSE(reset.isReset());
  reset.OnTriggerEnter(*owner.colliderChara);
  EXPECT_TRUE(reset.isReset());
  EXPECT_EQ(barrier.Layer(), kBlockEveryoneLayer);
  // Put back on the owner's layer once more: a second reset would move it off again, and the last
  // check would see that.
  barrier.SetLayer(CharacterLayer(1));
  reset.OnTriggerEnter(*owner.colliderChara);
  EXPECT_EQ(barrier.Layer(), CharacterLayer(1));
}

// The first door has an owner when it is disabled. The second has none, so its owner is eliminated
// on being handed the door.
TEST_F(DoorTest, ADisabledDoorEliminatesItsOwnerNowOrOnArrival) {
  Door& first = AddDoor({0, 0, 10}, 2);
  Door& second = AddDoor({5, 0, 10}, 2);
  Character& owner = AddAi(1, *zone, {0, 0, -10});
  first.DisableDoor();
  EXPECT_FALSE(owner.isAlive());
  second.DisableDoor();
  Character& late = AddAi(2, *zone, {5, 0, -10});
  EXPECT_EQ(second.character(), &late);
  EXPECT_FALSE(late.isAlive());
  // The late character is still given the disabled door as its target.
  EXPECT_EQ(late.targetDoor.Get(), &second);
}

}  // namespace
}  // namespace tilerush::testing
