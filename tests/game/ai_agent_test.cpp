// The AI agent's own rules: its path record, its steering input, and the AI
// manager's choice of target tiles.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "ai/ai.h"
#include "ai/ai_manager.h"
#include "ai/nav_path.h"
#include "arena/tile.h"
#include "arena/zone.h"
#include "base/core_behaviour.h"
#include "characters/character.h"
#include "platform/random/random.h"
#include "platform/scene/scene.h"

namespace tilerush {
namespace {

using engine::Vector3;

// ---- NavPath --------------------------------------------------------------------

TEST(NavPathTest, FollowsCornersAndTurnsNotReadyAtTheLast) {
  engine::Time clock;
  NavPath path(&clock);
  EXPECT_EQ(path.status(), NavPath::Status::NotReady);
  EXPECT_EQ(path.CurrentTarget(), Vector3::Zero());

  const std::vector<Vector3> corners{{1, 0, 0}, {2, 0, 0}, {3, 0, 1}};
  path.SetPath(corners, false);
  EXPECT_EQ(path.status(), NavPath::Status::Ready);
  EXPECT_EQ(path.CurrentTarget(), Vector3(1, 0, 0));
  path.GoNext();
  path.GoNext();
  EXPECT_EQ(path.CurrentTarget(), Vector3(3, 0, 1));
  EXPECT_EQ(path.status(), NavPath::Status::Ready);
  path.GoNext();  // the last corner reached: nothing left to follow, the point stays
  EXPECT_EQ(path.status(), NavPath::Status::NotReady);
  EXPECT_EQ(path.CurrentTarget(), Vector3(3, 0, 1));
  ASSERT_EQ(path.path().size(), 1u);
}

TEST(NavPathTest, EmptyOrPartialResults) {
  engine::Time clock;
  NavPath path(&clock);
  const std::vector<Vector3> corners{{1, 0, 0}, {2, 0, 0}};
  path.SetPath(corners, true);
  EXPECT_EQ(path.status(), NavPath::Status::Partial);
  path.SetPath({}, false);  // an invalid query: not ready, the old corners stay
  EXPECT_EQ(path.status(), NavPath::Status::NotReady);
  EXPECT_EQ(path.path().size(), 2u);
  path.SetPath(corners, false);
  path.Reset();
  EXPECT_EQ(path.status(), NavPath::Status::NotReady);
  EXPECT_EQ(path.CurrentTarget(), Vector3(1, 0, 0));
}

TEST(NavPathTest, DurationRunsOnTheGameClockFromTheLastSet) {
  engine::Time clock;
  clock.BeginFrame(0.25);
  NavPath path(&clock);
  path.SetPath(std::vector<Vector3>{{1, 0, 0}}, false);
  EXPECT_FLOAT_EQ(path.LastChangeTime(), static_cast<float>(clock.GameTime()));
  clock.BeginFrame(0.25);
  clock.BeginFrame(0.25);
  EXPECT_NEAR(path.Duration(), 0.5f, 1e-5f);
  path.SetPath({}, false);  // an empty result still stamps the time
  EXPECT_NEAR(path.Duration(), 0.0f, 1e-6f);
}

// ---- Steering input -------------------------------------------------------------

TEST(AiInputTest, RatioGrowsWithTheDistanceToTheNextCorner) {
  const AiDef def;  // 0.2 at 1 unit or nearer, 1.0 at 7 or farther
  const struct {
    float dist, ratio;
  } table[] = {{0.0f, 0.2f}, {1.0f, 0.2f}, {4.0f, 0.6f}, {7.0f, 1.0f}, {100.0f, 1.0f}, {2.5f, 0.4f}};
  for (const auto& row : table)
    EXPECT_NEAR(AI::RatioInput(def, row.dist), row.ratio, 1e-5f) << "at " << row.dist;

  AiDef flat;
  flat.minDistForMinRatioInputAI = flat.maxDistForMaxRatioInputAI = 3.0f;
  EXPECT_FLOAT_EQ(AI::RatioInput(flat, 10.0f), flat.minRatioInputAI);  // equal bounds: no interpolation
}

// ---- Target choice --------------------------------------------------------------

/// A zone of hand-placed tiles and one AI character standing at the origin.
struct AiZoneFixture {
  AiZoneFixture() {
    auto def = std::make_shared<CoreDef>();
    root = &scene.CreateGameObject("Core");
    root->AddComponent<CoreDefProvider>(def);
    zone = &scene.CreateGameObject("Zone", &root->GetTransform()).AddComponent<Zone>();
    manager = &scene.CreateGameObject("AIManager", &root->GetTransform()).AddComponent<AIManager>();
    engine::GameObject& body = scene.CreateGameObject("AI", &root->GetTransform());
    chara = &body.AddComponent<Character>();
    ai = &body.AddComponent<AI>();
    ai->character = chara;
  }

  Tile& AddTile(const Vector3& position) {
    engine::GameObject& go = scene.CreateGameObject("Tile", &zone->GetTransform());
    go.GetTransform().SetPosition(position);
    Tile& tile = go.AddComponent<Tile>();
    zone->listAllTiles.emplace_back(tile);
    return tile;
  }

  engine::Scene scene;
  engine::GameObject* root = nullptr;
  Zone* zone = nullptr;
  AIManager* manager = nullptr;
  Character* chara = nullptr;
  AI* ai = nullptr;
};

TEST(AiManagerTest, DrawsAmongRivalAndFreeTilesAtLeastMinDistAway) {
  AiZoneFixture f;
  Tile& atLimit = f.AddTile({2.0f, 0, 0});   // exactly minDistBestTile: a candidate
  Tile& tooNear = f.AddTile({0, 0, 1.99f});  // a little nearer: not
  Tile& far = f.AddTile({0, 0, -5.0f});
  Tile& own = f.AddTile({6.0f, 0, 0});
  f.ai->Init(*f.zone, 1, ColorChara{});
  ASSERT_TRUE(own.CharaSetTile(f.chara, false));

  engine::GlobalRandom::Seed(7);
  std::set<Tile*> drawn;
  for (int i = 0; i < 60; ++i) drawn.insert(f.manager->GetBestTile(*f.zone, *f.ai));
  EXPECT_EQ(drawn, (std::set<Tile*>{&atLimit, &far}));
  EXPECT_FALSE(drawn.count(&tooNear));
}

TEST(AiManagerTest, NoEligibleTileLeavesTheAiIdleAndRetriesEachFrame) {
  AiZoneFixture f;
  f.AddTile({1.0f, 0, 0});
  f.ai->Init(*f.zone, 1, ColorChara{});
  f.manager->Setup();
  f.manager->AddAI(*f.ai);
  EXPECT_EQ(f.manager->GetBestTile(*f.zone, *f.ai), nullptr);

  f.scene.RunFrame(1.0 / 60);  // before Go: the manager is not even called
  EXPECT_FALSE(f.manager->isActive());
  EXPECT_FALSE(f.manager->InProcessList(engine::Process::Update));

  f.manager->Go();
  EXPECT_TRUE(f.chara->isActive());
  f.scene.RunFrame(1.0 / 60);
  EXPECT_EQ(f.ai->state(), StateAi::none);
  Tile& reachable = f.AddTile({0, 0, 4.0f});  // a tile appears: taken on the next frame
  f.ai->SetBestTile(f.manager->GetBestTile(*f.zone, *f.ai));
  EXPECT_EQ(f.ai->state(), StateAi::goToTile);
  EXPECT_EQ(f.ai->targetTile.Get(), &reachable);
}

TEST(AiManagerTest, SetupAndClearManageTheList) {
  AiZoneFixture f;
  f.manager->Clear();  // before any Setup: nothing to clear, nothing breaks
  f.manager->Setup();
  f.manager->AddAI(*f.ai);
  EXPECT_EQ(f.manager->ListAI().size(), 1u);
  f.manager->Go();
  EXPECT_TRUE(f.manager->isActive());
  f.manager->Clear();
  EXPECT_TRUE(f.manager->ListAI().empty());
  EXPECT_TRUE(f.manager->isActive());  // only the next Setup switches it off
  f.manager->Setup();
  EXPECT_FALSE(f.manager->isActive());
}

TEST(AiAgentTest, TileTargetWithoutOffsetIsTheTileCentreAtOwnHeight) {
  AiZoneFixture f;
  Tile& tile = f.AddTile({3.0f, 0.4f, -2.0f});
  f.ai->GetTransform().SetPosition({0, 0.1f, 0});
  f.ai->Init(*f.zone, 1, ColorChara{});
  f.ai->SetBestTile(nullptr);
  EXPECT_EQ(f.ai->state(), StateAi::none);  // no tile: nothing changes
  f.ai->SetBestTile(&tile);
  EXPECT_EQ(f.ai->state(), StateAi::goToTile);
  EXPECT_EQ(f.ai->targetPos, Vector3(3.0f, 0.1f, -2.0f));
  // No navigation mesh in this scene: the path cannot be followed, the tile is dropped.
  EXPECT_EQ(f.ai->navPath.status(), NavPath::Status::NotReady);
  f.ai->Go();
  f.ai->ManageUpdate();
  EXPECT_EQ(f.ai->state(), StateAi::none);
}

TEST(AiAgentTest, DirectionIsFlatAndNotRescaled) {
  AiZoneFixture f;
  f.ai->GetTransform().SetPosition({0, 0, 0});
  const Vector3 dir = f.ai->GetDirInputToTile({3, 4, 0});
  EXPECT_NEAR(dir.x, 0.6f, 1e-5f);
  EXPECT_FLOAT_EQ(dir.y, 0.0f);
  EXPECT_NEAR(dir.z, 0.0f, 1e-6f);
}

}  // namespace
}  // namespace tilerush
