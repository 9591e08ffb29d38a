// What each scene owns for itself: its objects' ids, its random source and its
// services' state, so that two scenes (two games in one test, a balance run's races
// on several threads) share nothing.

#include "platform/core/scene_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/random/random.h"
#include "platform/scene/scene.h"

namespace engine {
namespace {

TEST(SceneStateTest, IdsNameTheirSceneAndDieWithIt) {
  auto first = std::make_unique<Scene>();
  Scene second;
  const Ref<GameObject> a(first->CreateGameObject("A"));
  const Ref<GameObject> b(second.CreateGameObject("B"));
  EXPECT_NE(a.Id().scene, b.Id().scene);
  EXPECT_EQ(a.Id().scene, first->State().Registry().Tag());
  ASSERT_TRUE(a && b) << "each resolves through its own scene, whichever is current";
  EXPECT_EQ(a->Name(), "A");
  first.reset();
  EXPECT_FALSE(a) << "gone with its scene";
  ASSERT_TRUE(b);
  // A scene made in the freed place gives out the same slots: the old id still reads
  // empty there.
  Scene third;
  third.CreateGameObject("C");
  EXPECT_FALSE(a);
  EXPECT_EQ(b->Name(), "B");
}

TEST(SceneStateTest, EachSceneDrawsFromItsOwnSourceSeededWhereItWasMade) {
  GlobalRandom::Seed(5);
  Scene one;  // starts as a copy of the source current where it is made
  GlobalRandom::Seed(5);
  Scene two;
  one.Enter();
  const int fromOne = GlobalRandom::Range(0, 1 << 30);
  GlobalRandom::Range(0, 1 << 30);  // one draws on; two is untouched
  two.Enter();
  EXPECT_EQ(GlobalRandom::Range(0, 1 << 30), fromOne);
}

struct Counter {
  static constexpr bool kInherited = true;
  int value = 0;
};
struct Timing {
  int value = 0;
};

TEST(SceneStateTest, ServicesAreThePerScenesAndSettingsPassToANewScene) {
  Scene parent;
  parent.State().Service<Counter>().value = 3;
  parent.State().Service<Timing>().value = 4;
  Scene child;  // made while `parent` is current
  EXPECT_EQ(child.State().Service<Counter>().value, 3) << "a setting carries over";
  EXPECT_EQ(child.State().Service<Timing>().value, 0) << "timing starts fresh";
  child.State().Service<Counter>().value = 9;
  EXPECT_EQ(parent.State().Service<Counter>().value, 3);
}

TEST(SceneStateTest, APerSceneFieldReadsTheCurrentScenesValue) {
  static PerScene<int, struct FieldTag> field{7};
  Scene a;
  field = 1;
  Scene b;
  EXPECT_EQ(static_cast<int>(field), 1) << "inherited from a";
  field = 2;
  a.Enter();
  EXPECT_EQ(static_cast<int>(field), 1);
  b.Enter();
  EXPECT_EQ(static_cast<int>(field), 2);
}

TEST(SceneStateTest, ASceneMadeForAMomentHandsBackToTheOneBefore) {
  Scene game;
  SceneState& mine = game.State();
  {
    Scene scratch;  // a loader's temporary scene
    EXPECT_EQ(&SceneState::Current(), &scratch.State());
  }
  EXPECT_EQ(&SceneState::Current(), &mine);
}

TEST(SceneStateTest, ScenesOnThreadsShareNothing) {
  // Each thread builds, clones and destroys objects and draws from its scene's source;
  // every thread sees the same draws for the same seed.
  constexpr int kThreads = 4;
  std::vector<int> sums(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &sums] {
      Scene scene;
      GlobalRandom::Seed(42);
      GameObject& original = scene.CreateGameObject("Original");
      scene.CreateGameObject("Child", &original.GetTransform());
      int sum = 0;
      for (int i = 0; i < 500; ++i) {
        GameObject& copy = scene.Instantiate(original);
        sum += GlobalRandom::Range(0, 1000);
        scene.DestroyImmediate(copy);
      }
      sums[static_cast<size_t>(t)] = sum + static_cast<int>(scene.State().Registry().LiveCount());
    });
  }
  for (std::thread& th : threads) th.join();
  for (int t = 1; t < kThreads; ++t) EXPECT_EQ(sums[static_cast<size_t>(t)], sums[0]);
}

}  // namespace
}  // namespace engine
