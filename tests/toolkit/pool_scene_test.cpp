// What the pools ask of the scene: moving clones between containers keeps the
// transform watchers (colliders) told, and only them.

#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "toolkit/pooling/pools_manager.h"

namespace toolkit {
namespace {

using engine::GameObject;

/// Watches its transform while enabled, as a collider does.
class Watcher : public engine::Component {
  ENGINE_COMPONENT(Watcher)
 public:
  int told = 0;
  // Watching follows the enabled state, so deactivating the object also clears the mark that
  // SubtreeWatchesTransform reports on its ancestors.
  void OnEnable() override { GetGameObject().WatchTransform(true); }
  void OnDisable() override { GetGameObject().WatchTransform(false); }
  void OnTransformChanged() override { ++told; }
};

// The watcher sits on C, two levels below A, so each notice has to travel down through B, which
// watches nothing itself.
TEST(PoolSceneTest, MovedSubtreesTellTheirWatchersAndOnlyThem) {
  engine::Scene scene;
  GameObject& a = scene.CreateGameObject("A");
  GameObject& d = scene.CreateGameObject("D");
  GameObject& b = scene.CreateGameObject("B", &a.GetTransform());
  GameObject& c = scene.CreateGameObject("C", &b.GetTransform());
  Watcher& w = c.AddComponent<Watcher>();

  a.GetTransform().SetLocalPosition({1, 0, 0});
  EXPECT_EQ(w.told, 1);
  // Changing the parent is itself a change for the subtree and counts once, from 1 to 2. The mark
  // has to move from A to D with it, or later moves of D would be missed.
  b.GetTransform().SetParent(&d.GetTransform(), false);
  EXPECT_EQ(w.told, 2);
  EXPECT_FALSE(a.SubtreeWatchesTransform());
  EXPECT_TRUE(d.SubtreeWatchesTransform());
  a.GetTransform().SetLocalPosition({2, 0, 0});
  EXPECT_EQ(w.told, 2) << "the old parent no longer holds a watcher";
  d.GetTransform().SetLocalPosition({1, 0, 0});
  EXPECT_EQ(w.told, 3);

  c.SetActive(false);
  d.GetTransform().SetLocalPosition({2, 0, 0});
  EXPECT_EQ(w.told, 3);
  // Waking up adds no notice of its own: the count goes from 3 to 4 with the move that follows.
  c.SetActive(true);
  d.GetTransform().SetLocalPosition({3, 0, 0});
  EXPECT_EQ(w.told, 4);

  // From here on w refers to a destroyed component and must not be read. The last move just has to
  // get through without reaching it.
  scene.DestroyImmediate(c);
  EXPECT_FALSE(d.SubtreeWatchesTransform());
  d.GetTransform().SetLocalPosition({4, 0, 0});
}

TEST(PoolSceneTest, PooledCloneWatchesOnlyWhileHandedOut) {
  engine::Scene scene;
  engine::Transform& pools = scene.CreateGameObject("Pools").GetTransform();
  engine::Transform& level = scene.CreateGameObject("Level").GetTransform();
  GameObject& tpl = scene.CreateTemplate("Tile");
  tpl.AddComponent<PooledObject>();
  scene.CreateChild("Body", tpl.GetTransform()).AddComponent<Watcher>();
  GameObject& managerObject = scene.CreateGameObject("Manager");
  // Inactive until the container is set, so the manager does not awake without it.
  managerObject.SetActive(false);
  managerObject.AddComponent<PoolsManager>().poolsContainer = &pools;
  managerObject.SetActive(true);

  GameObject& clone = PoolsManager::InstantiatePrefab(tpl, &level, {}, {}, true);
  Watcher& w = *clone.GetComponentInChildren<Watcher>();
  int told = w.told;  // placing the clone counts too
  level.SetLocalPosition({1, 0, 0});
  EXPECT_EQ(w.told, told + 1);
  // Both marks are checked with no frame in between: the release deactivates the clone right away,
  // and the watcher on its child goes quiet with it.
  PoolsManager::ReleaseObject(clone);
  EXPECT_FALSE(level.GetGameObject().SubtreeWatchesTransform());
  EXPECT_FALSE(pools.GetGameObject().SubtreeWatchesTransform()) << "a free clone is inactive";

  // Taken again because the release may have added notices; the next check is about the reuse
  // alone.
  told = w.told;
  EXPECT_EQ(&PoolsManager::InstantiatePrefab(tpl, &level, {}, {}, true), &clone);
  EXPECT_EQ(w.told, told) << "placed while inactive: nobody was watching yet";
  level.SetLocalPosition({2, 0, 0});
  EXPECT_EQ(w.told, told + 1);
}

}  // namespace
}  // namespace toolkit
