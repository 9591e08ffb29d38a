/*
 * Runs UICoins in a small scene and checks how a win becomes a timed stream of flying coins.
 * OnWinCurrency queues the coins, the pool hands them out, and each flies for half a second before
 * going back. The fixture wires everything while the objects are inactive, then the tests advance
 * the clock in 10 ms frames. Progress is read from three places: the number of activations, the
 * pool's list of used objects, and the time at which the next coin may leave.
 */
#include "ui/ui_coins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui_test_canvas.h"
#include "toolkit/pooling/pools_manager.h"

namespace tilerush {
namespace {

/// Counts the flights that start (each activation of a coin).
class FlightCounter final : public engine::Component {
  ENGINE_COMPONENT(FlightCounter)

 public:
  void OnEnable() override { ++started; }
  // Shared by all coins, so a reused coin adds to the same total as a new one. Being static, it
  // outlives a test, and the fixture sets it back to zero each time.
  static inline int started = 0;
};

class CoinsTest : public ::testing::Test {
 protected:
  CoinsTest() {
    FlightCounter::started = 0;
    engine::GameObject& managerObject = scene.CreateGameObject("Pools");
    // The object stays inactive until poolsContainer is assigned, so the manager is first
    // activated with its container in place. The HUD below follows the same order.
    managerObject.SetActive(false);
    pools = &managerObject.AddComponent<toolkit::PoolsManager>();
    pools->poolsContainer = &managerObject.GetTransform();
    managerObject.SetActive(true);

    hud = &scene.CreateGameObject("Hud", nullptr, std::make_unique<engine::RectTransform>());
    hud->SetActive(false);
    coins = &hud->AddComponent<UICoins>();
    auto& target =
        scene.CreateGameObject("Counter", &hud->GetTransform(), std::make_unique<engine::RectTransform>());
    coins->currencyTargetPos = static_cast<engine::RectTransform*>(&target.GetTransform());
    coins->poppingCont =
        &scene.CreateGameObject("Popping", &hud->GetTransform(), std::make_unique<engine::RectTransform>())
             .GetTransform();
    // In effect this is the largest gap between coins: small wins use 0.05 s, and big ones go
    // below it to fit the group duration on the next line.
    coins->minPoppinCoinDT = 0.05f;
    coins->maxPoppingCoinGroupDuration = 1.0f;
    coins->maxPoppingCoinGroupDelta = {2, 1, 0.5f};

    engine::GameObject& coin = scene.CreateTemplate("Coin", std::make_unique<engine::RectTransform>());
    coinTemplate = &coin;
    coin.AddComponent<toolkit::PooledObject>();
    auto& move = coin.AddComponent<toolkit::UIMoveToTarget>();
    move.autoStart = false;  // activation alone starts the flight
    move.destroyOnEnd = true;
    move.animDuration = 0.5f;
    move.xCurve = toolkit::AnimationCurve::Linear(0, 0, 1, 1);
    move.yCurve = toolkit::AnimationCurve::Linear(0, 0, 1, 1);
    coin.AddComponent<FlightCounter>();
    coins->poppingCurrencyPrefab = &move;
    hud->SetActive(true);
    from = &scene.CreateGameObject("Player").GetTransform();
  }
  // Steps whole 10 ms frames, so a request is rounded up: Run(0.505) makes 51 frames and
  // Run(0.125) makes 13. The small epsilon keeps accumulated rounding from adding an extra frame.
  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.01) scene.RunFrame(0.01);
  }
  /// Coins in flight (handed out by the pool).
  size_t CoinsOut() const {
    const toolkit::PoolsManager::Pool* pool = pools->GetPoolId(coinTemplate->InstanceId());
    // No pool is registered for the template until a coin has been requested, which counts as zero
    // coins out.
    return pool != nullptr ? pool->usedObjets.size() : 0;
  }

  engine::Scene scene;
  toolkit::PoolsManager* pools = nullptr;
  engine::GameObject* hud = nullptr;
  UICoins* coins = nullptr;
  engine::Transform* from = nullptr;
  engine::GameObject* coinTemplate = nullptr;
};

TEST_F(CoinsTest, BigWinShowsAtMostTheCapSpreadOverTheGroupDuration) {
  coins->OnWinCurrency(250, from);
  EXPECT_FLOAT_EQ(coins->CoinSpacing(250), 0.01f) << "1 s over 100 coins, under minPoppinCoinDT";
  EXPECT_NEAR(coins->NextPoppingCoinMinTime(), 1.0, 1e-4);
  EXPECT_EQ(FlightCounter::started, 1) << "the first coin leaves at once";
  Run(0.505);
  EXPECT_NEAR(FlightCounter::started, 51, 1);
  Run(0.6);
  EXPECT_EQ(FlightCounter::started, 100);
  Run(0.6);
  EXPECT_EQ(CoinsOut(), 0u) << "every coin made one flight and went back to the pool";
  // A flight lasts 0.5 s and a coin leaves every 0.01 s, so about 50 are in the air at once. A
  // limit of 60 leaves some slack but would fail if each of the 100 flights made its own object.
  EXPECT_LE(pools->GetPoolId(coinTemplate->InstanceId())->totalObjectsCount, 60) << "coins are reused";
}

TEST_F(CoinsTest, SmallWinsUseTheLargestSpacingAndQueueBehindEachOther) {
  EXPECT_FLOAT_EQ(coins->CoinSpacing(1), 0.05f);
  EXPECT_FLOAT_EQ(coins->CoinSpacing(3), 0.05f) << "1 s / 3 is more than the largest spacing";
  coins->OnWinCurrency(1, from);
  coins->OnWinCurrency(3, from);  // the same frame: these wait behind the first
  EXPECT_EQ(FlightCounter::started, 1);
  // Four coins at 0.05 s leave at 0, 0.05, 0.10 and 0.15 s, and the next slot is 0.2 s. That gives
  // three starts by 0.13 s and the fourth by 0.23 s.
  EXPECT_NEAR(coins->NextPoppingCoinMinTime(), 0.2, 1e-4);
  Run(0.125);
  EXPECT_EQ(FlightCounter::started, 3);
  Run(0.1);
  EXPECT_EQ(FlightCounter::started, 4);

  coins->OnWinCurrency(0, from);
  coins->OnWinCurrency(-5, from);
  Run(0.2);
  EXPECT_EQ(FlightCounter::started, 4) << "no coin for a win of 0 or less";
}

TEST_F(CoinsTest, TheFirstCoinStartsOverTheWinnerAndTheNextOnesAreScatteredAroundIt) {
  engine::Camera& camera = scene.CreateGameObject("Camera").AddComponent<engine::Camera>();  // looks along +z
  engine::Canvas& canvas = engine::uitest::AddCanvas(scene, "Canvas");
  hud->GetTransform().SetParent(&canvas.GetTransform(), false);
  // Three quarters across the view, half way up: 270 canvas units right of the centre.
  const float tanHalf = std::tan(camera.fieldOfView * engine::Mathf::Deg2Rad * 0.5f);
  // At depth 10 the half width of the view is tanHalf * aspect * 10, and half of that lies at 0.75
  // across. On a canvas 1080 units wide, 0.25 * 1080 gives the expected 270.
  from->SetPosition({0.5f * tanHalf * camera.Aspect() * 10.0f, 0, 10});
  auto coinsOut = [&] {
    std::vector<engine::Vector2> at;
    for (int i = 0; i < coins->poppingCont->ChildCount(); ++i) {
      engine::Transform* c = coins->poppingCont->GetChild(i);
      if (c->GetGameObject().ActiveSelf())
        at.push_back(static_cast<engine::RectTransform*>(c)->AnchoredPosition());
    }
    return at;
  };
  coins->OnWinCurrency(2, from);
  ASSERT_EQ(coinsOut().size(), 1u);
  EXPECT_NEAR(coinsOut()[0].x, 270, 0.01);
  EXPECT_NEAR(coinsOut()[0].y, 0, 0.01);
  // Just past one spacing of 0.05 s, the second coin is out and the first is still flying, so
  // index 1 is the second coin.
  Run(0.06);
  ASSERT_EQ(coinsOut().size(), 2u);
  const engine::Vector2 second = coinsOut()[1];
  EXPECT_GT(std::abs(second.x - 270) + std::abs(second.y), 1.0f) << "scattered by up to (2, 1) world units";
}

}  // namespace
}  // namespace tilerush
