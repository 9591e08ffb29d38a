// The physics components inside a scene: doors by layers, trigger calls, activation,
// transform syncing and the scene-level queries.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace engine {
namespace {

constexpr double kFrame = 0.02;  // one fixed step per frame
constexpr int kTileLayer = 8;
constexpr int kCharaLayer = 12;

/// Pushes its rigid body at a fixed velocity every physics step.
class Pusher final : public Component {
  ENGINE_COMPONENT(Pusher)

 public:
  Vector3 velocity;
  void Awake() override { SetProcess(Process::FixedUpdate, true); }
  void FixedUpdate() override { GetComponent<RigidBody>()->SetVelocity(velocity); }
};

/// Records the trigger calls it hears, by the other collider's object name.
class TriggerLog final : public Component {
  ENGINE_COMPONENT(TriggerLog)

 public:
  std::vector<std::string> entered;
  std::vector<std::string> exited;
  void OnTriggerEnter(Collider& other) override { entered.push_back(other.GetGameObject().Name()); }
  void OnTriggerExit(Collider& other) override { exited.push_back(other.GetGameObject().Name()); }
};

/// Hears exits through a handler it inherits (the class itself declares none).
class ExitCounterBase : public Component {
 public:
  int exits = 0;
  void OnTriggerExit(Collider&) override { ++exits; }
};
class ExitCounter final : public ExitCounterBase {
  ENGINE_COMPONENT(ExitCounter)
};

class PhysicsComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each character's layer ignores itself: that is what lets a door pick one.
    for (int id = 0; id < 4; ++id) Physics::IgnoreLayerCollision(scene, kCharaLayer + id, kCharaLayer + id);
  }

  /// A character as the game builds one: body, capsule, and a trigger child that
  /// dips a little below the floor so that it meets tiles.
  GameObject& Chara(const std::string& name, int id, const Vector3& at) {
    GameObject& go = scene.CreateGameObject(name);
    go.GetTransform().SetPosition(at);
    go.SetLayer(kCharaLayer + id);
    go.AddComponent<RigidBody>();
    CapsuleCollider& body = go.AddComponent<CapsuleCollider>();
    body.SetCenter({0, 1, 0});
    go.AddComponent<Pusher>();
    GameObject& trigger = scene.CreateGameObject(name + "Trigger", &go.GetTransform());
    trigger.SetLayer(kCharaLayer + id);
    SphereCollider& sensor = trigger.AddComponent<SphereCollider>();
    sensor.SetCenter({0, 0.3f, 0});
    sensor.SetRadius(0.4f);
    sensor.SetTrigger(true);
    return go;
  }
  GameObject& Box(const std::string& name, const Vector3& at, const Vector3& size, const Vector3& center,
                  int layer, bool trigger) {
    GameObject& go = scene.CreateGameObject(name);
    go.GetTransform().SetPosition(at);
    go.SetLayer(layer);
    BoxCollider& box = go.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetCenter(center);
    box.SetTrigger(trigger);
    return go;
  }
  GameObject& Tile(const std::string& name, const Vector3& at) {
    return Box(name, at, {1, 0.2f, 1}, {0, -0.1f, 0}, kTileLayer, true);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.RunFrame(kFrame);
  }
  static float X(const GameObject& go) { return go.GetTransform().Position().x; }

  Scene scene;
};

TEST_F(PhysicsComponentsTest, DoorOnOwnersLayerStopsEveryoneButTheOwnerAndLayerZeroStopsAll) {
  GameObject& barrier = Box("Barrier", {0, 0, 0}, {0.5f, 3, 12}, {0, 1.5f, 0}, 0, false);
  GameObject& owner = Chara("Owner", 0, {-2, 0, -2});
  GameObject& rival = Chara("Rival", 1, {-2, 0, 2});
  owner.GetComponent<Pusher>()->velocity = {4, 0, 0};
  rival.GetComponent<Pusher>()->velocity = {4, 0, 0};
  Frames(40);
  EXPECT_LT(X(owner), 0.0f);
  EXPECT_LT(X(rival), 0.0f);

  barrier.SetLayer(kCharaLayer + 0);  // the door opens for its owner
  Frames(40);
  EXPECT_GT(X(owner), 1.0f) << "the owner walks through";
  EXPECT_LT(X(rival), 0.0f) << "the rival is still stopped";

  barrier.SetLayer(0);  // closed again: the owner cannot come back
  owner.GetComponent<Pusher>()->velocity = {-4, 0, 0};
  Frames(40);
  EXPECT_GT(X(owner), 0.0f);
  EXPECT_LT(X(rival), 0.0f);
}

TEST_F(PhysicsComponentsTest, TriggerIsEnteredOnceWhileOverlappingAndBothSidesHearIt) {
  GameObject& tile = Tile("Tile", {0, 0, 0});
  TriggerLog& tileLog = tile.AddComponent<TriggerLog>();
  GameObject& chara = Chara("Chara", 0, {-2, 0, 0});
  TriggerLog& charaLog = chara.AddComponent<TriggerLog>();  // on the body's object, not the trigger's
  const ExitCounter& exitCounter = tile.AddComponent<ExitCounter>();
  EXPECT_TRUE(exitCounter.HearsTriggerCalls());
  EXPECT_FALSE(chara.GetComponent<Pusher>()->HearsTriggerCalls()) << "its handlers are Component's";
  chara.GetComponent<Pusher>()->velocity = {2, 0, 0};
  Frames(50);  // reaches the tile after about half a second
  chara.GetComponent<Pusher>()->velocity = {};
  chara.GetComponent<RigidBody>()->SetKinematic(true);  // a frozen character stays in what it stands in
  Frames(50);
  EXPECT_EQ(tileLog.entered, std::vector<std::string>{"CharaTrigger"});
  EXPECT_EQ(charaLog.entered, std::vector<std::string>{"Tile"});
  EXPECT_TRUE(tileLog.exited.empty());

  chara.GetComponent<RigidBody>()->SetKinematic(false);
  chara.GetComponent<Pusher>()->velocity = {4, 0, 0};
  Frames(30);
  EXPECT_EQ(tileLog.exited, std::vector<std::string>{"CharaTrigger"});
  EXPECT_EQ(charaLog.exited, std::vector<std::string>{"Tile"});
  EXPECT_EQ(tileLog.entered.size(), 1u);
  EXPECT_EQ(exitCounter.exits, 1);
}

TEST_F(PhysicsComponentsTest, AWorldOfStaticCollidersOnlyWaitsAndThenMeetsTheFirstBody) {
  // Levels are built and torn down before any character exists: tiles come and go
  // while nothing can move, and the first body to arrive still meets what is left.
  std::vector<GameObject*> gone;
  for (int i = 0; i < 200; ++i)
    gone.push_back(&Tile("Gone", {static_cast<float>(i % 20), 0, 10.0f + i / 20}));
  GameObject& tile = Tile("Tile", {0, 0, 0});
  TriggerLog& tileLog = tile.AddComponent<TriggerLog>();
  Box("Wall", {2, 0, 0}, {0.5f, 3, 4}, {0, 1.5f, 0}, 0, false);
  Frames(10);
  for (GameObject* go : gone) scene.Destroy(*go);
  Frames(10);

  GameObject& chara = Chara("Chara", 0, {-2, 0, 0});
  chara.GetComponent<Pusher>()->velocity = {3, 0, 0};
  Frames(100);
  EXPECT_EQ(tileLog.entered, std::vector<std::string>{"CharaTrigger"});
  EXPECT_LT(X(chara), 2.0f) << "the wall made before the body stops it";
  EXPECT_GT(X(chara), 1.0f);
}

TEST_F(PhysicsComponentsTest, InactiveObjectLeavesTheWorldAndItsPartnerHearsTheExit) {
  GameObject& tile = Tile("Tile", {0, 0, 0});
  GameObject& chara = Chara("Chara", 0, {0, 0, 0});
  TriggerLog& charaLog = chara.AddComponent<TriggerLog>();
  Frames(1);
  ASSERT_EQ(charaLog.entered.size(), 1u);
  std::array<Collider*, 8> found{};
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(scene, {0, 0, 0}, 0.1f, found, LayerMask::Of(kTileLayer)), 1);

  tile.SetActive(false);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(scene, {0, 0, 0}, 0.1f, found, LayerMask::Of(kTileLayer)), 0);
  Frames(1);
  EXPECT_EQ(charaLog.exited, std::vector<std::string>{"Tile"});

  tile.SetActive(true);
  Frames(1);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(scene, {0, 0, 0}, 0.1f, found, LayerMask::Of(kTileLayer)), 1);
  EXPECT_EQ(found[0], tile.GetComponent<Collider>());
  EXPECT_EQ(charaLog.entered.size(), 2u);
}

// A wave 13 units wide over a 40 x 40 floor reaches more than 1024 tiles (the first
// buffer's room): the vector query gets every one, a fixed buffer says what it dropped.
TEST_F(PhysicsComponentsTest, AWideOverlapGetsEveryColliderOrSaysWhatItDropped) {
  for (int x = 0; x < 40; ++x)
    for (int z = 0; z < 40; ++z) Tile("Tile", {static_cast<float>(x), 0, static_cast<float>(z)});
  Frames(1);
  const Vector3 centre{19.5f, 0, 19.5f};
  const float radius = 19.0f;
  size_t inReach = 0;  // tiles whose square the circle reaches
  for (int x = 0; x < 40; ++x)
    for (int z = 0; z < 40; ++z) {
      const float dx = std::max(std::abs(x - centre.x) - 0.5f, 0.0f);
      const float dz = std::max(std::abs(z - centre.z) - 0.5f, 0.0f);
      inReach += dx * dx + dz * dz <= radius * radius;
    }
  ASSERT_GT(inReach, 1024u);

  std::vector<Collider*> all;
  EXPECT_EQ(Physics::OverlapSphere(scene, centre, radius, all, LayerMask::Of(kTileLayer)),
            static_cast<int>(inReach));
  EXPECT_EQ(std::set<Collider*>(all.begin(), all.end()).size(), inReach) << "each tile once";

  LogCapture log;
  std::vector<Collider*> fixed(512);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(scene, centre, radius, fixed, LayerMask::Of(kTileLayer)), 512);
  ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_THAT(log.Entries()[0].message,
              ::testing::HasSubstr("reached " + std::to_string(inReach) + " colliders"));
}

TEST_F(PhysicsComponentsTest, TransformChangesReachPhysicsAtTheNextStepAndStepsWriteBodiesBack) {
  GameObject& wall = Box("Wall", {0, 0, 0}, {1, 2, 1}, {0, 1, 0}, 0, false);
  wall.GetTransform().SetPosition({5, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(scene, {-3, 1, 0}, {1, 0, 0}, 20, LayerMask::All(), &hit));
  EXPECT_NEAR(hit.point.x, -0.5f, 1e-4f) << "no syncing before the step";
  Frames(1);
  ASSERT_TRUE(Physics::Raycast(scene, {-3, 1, 0}, {1, 0, 0}, 20, LayerMask::All(), &hit));
  EXPECT_NEAR(hit.point.x, 4.5f, 1e-4f);
  EXPECT_EQ(hit.collider, wall.GetComponent<Collider>());
  // A scaled wall is wider in the world.
  wall.GetTransform().SetLocalScale({3, 1, 1});
  Frames(1);
  ASSERT_TRUE(Physics::Raycast(scene, {-3, 1, 0}, {1, 0, 0}, 20, LayerMask::All(), &hit));
  EXPECT_NEAR(hit.point.x, 3.5f, 1e-4f);

  GameObject& chara = Chara("Chara", 0, {0, 0, 3});
  chara.GetComponent<Pusher>()->velocity = {0, 0, 5};
  Frames(10);
  EXPECT_NEAR(chara.GetTransform().Position().z, 4.0f, 1e-3f);
  // A body lifted by game code comes down to the floor through MovePosition.
  chara.GetTransform().SetPosition({0, 0.5f, 4});
  Frames(1);
  EXPECT_FLOAT_EQ(chara.GetTransform().Position().y, 0.5f);
  chara.GetComponent<RigidBody>()->MovePosition({0, 0, 4});
  Frames(1);
  EXPECT_FLOAT_EQ(chara.GetTransform().Position().y, 0.0f);
}

TEST_F(PhysicsComponentsTest, RaySeesCharactersAboveTheFloorThroughItsMask) {
  for (int x = -1; x <= 4; ++x) Tile("Tile" + std::to_string(x), {static_cast<float>(x), 0, 0});
  GameObject& chara = Chara("Chara", 1, {3, 0, 0});
  Frames(1);
  RaycastHit hit;
  const LayerMask charas = LayerMask::Of(kCharaLayer) | LayerMask::Of(kCharaLayer + 1);
  ASSERT_TRUE(Physics::Raycast(scene, {0, 1, 0}, {1, 0, 0}, 5, charas, &hit, QueryTriggers::Ignore));
  EXPECT_EQ(&hit.collider->GetGameObject(), &chara);
  EXPECT_FALSE(Physics::Raycast(scene, {0, 1, 0}, {1, 0, 0}, 5, LayerMask::Of(kCharaLayer)));
  EXPECT_FALSE(Physics::Raycast(scene, {0, 1, 0}, {1, 0, 0}, 5, LayerMask::Of(kTileLayer)));
  ASSERT_TRUE(Physics::Raycast(scene, {0, 1, 0}, {0, -1, 0}, 5, LayerMask::Of(kTileLayer), &hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Tile0");
}

TEST_F(PhysicsComponentsTest, ColliderAddedBeforeItsRigidBodyMovesWithTheBody) {
  GameObject& go = scene.CreateGameObject("Crate");
  go.AddComponent<BoxCollider>().SetCenter({0, 0.5f, 0});
  RigidBody& body = go.AddComponent<RigidBody>();
  EXPECT_EQ(go.GetComponent<Collider>()->AttachedRigidBody(), &body);
  body.SetVelocity({0, 0, 10});
  Frames(10);
  std::array<Collider*, 4> found{};
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(scene, {0, 0.5f, 2}, 0.1f, found, LayerMask::All()), 1);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(scene, {0, 0.5f, 0}, 0.1f, found, LayerMask::All()), 0);
  // Without its body it stays where it is, as a static collider.
  scene.DestroyImmediate(body);
  EXPECT_EQ(go.GetComponent<Collider>()->AttachedRigidBody(), nullptr);
  EXPECT_TRUE(go.GetComponent<Collider>()->IsInWorld());
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(scene, {0, 0.5f, 2}, 0.1f, found, LayerMask::All()), 1);
}

}  // namespace
}  // namespace engine
