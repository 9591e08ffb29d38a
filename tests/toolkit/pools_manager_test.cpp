/*
 * Pins down how PoolsManager preloads, hands out, takes back and clears clones, and what it logs
 * when a call cannot be served. Most tests add a manager, take clones through the static calls and
 * compare the pool's free and used entries and its total with the captured warnings. Release takes
 * effect at once, while destruction during play waits for the end of the frame, so RunFrame comes
 * before checks on destroyed objects. Later tests destroy clones, manager or the whole scene in
 * different orders, and expect a warning just where a pooled clone was destroyed directly.
 */
#include "toolkit/pooling/pools_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pool_test_scene.h"

namespace toolkit {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Ref;

// The expected texts have to follow the manager's wording: if they differ, the counts below come
// out as zero.
const char* const kNoManager =
    "Trying to instantiate a pooled object whereas ther is no PoolsManager in the scene";
const char* const kNotUsed = "Releasing a non used object";
const char* const kNoPool = "Releasing used object but no pool found";

// Builds the text for one clone, for instance from "Tile_0", so a test can tell which of several
// clones was reported.
std::string DestroyedWarning(const std::string& name) {
  return "Pooled object " + name +
         "destroyed whereas not ready. You should not destroy a pooled , but use the PoolsManager";
}

class PoolsManagerTest : public ::testing::Test, protected testing::PoolScene {};

TEST_F(PoolsManagerTest, PreloadNamesClonesAndClearStartsTheNumberingAgain) {
  PoolsManager& manager = AddManager(3);
  // This reference is used until the end of the test, even after the pools are cleared: clearing
  // empties the pool in place.
  PoolsManager::Pool& pool = TilePool(manager);
  ASSERT_EQ(pool.freeObjects.size(), 3u);
  EXPECT_EQ(pool.totalObjectsCount, 3);
  EXPECT_TRUE(pool.usedObjets.empty());
  for (int i = 0; i < 3; ++i) {
    // The free entries stand in creation order, so index and number agree.
    const GameObject& clone = pool.freeObjects[i]->GetGameObject();
    EXPECT_EQ(clone.Name(), "Tile_" + std::to_string(i));
    EXPECT_FALSE(clone.ActiveSelf());
    EXPECT_EQ(clone.GetTransform().Parent(), pools);
    EXPECT_EQ(PoolIdOf(clone), tile->InstanceId());
    EXPECT_FALSE(clone.GetComponent<PooledObject>()->Used());
    EXPECT_EQ(clone.GetComponent<testing::Listener>()->awakes, 0) << "preloaded clones are born inactive";
  }
  EXPECT_TRUE(tile->ActiveSelf()) << "the template's own flag is set back";

  std::vector<std::string> names;
  // Three takes use up the preloaded clones, oldest first; the fourth finds none free and makes
  // Tile_3.
  for (int i = 0; i < 4; ++i) names.push_back(Take().Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Tile_0", "Tile_1", "Tile_2", "Tile_3"}));

  // The tile's entry is raised from 3 to 4, the number of clones made by now; no second entry is
  // added.
  manager.SaveCurrentToPreloading();
  ASSERT_EQ(manager.preloadPrefabs.size(), 1u);
  EXPECT_EQ(manager.preloadPrefabs[0].preloadCount, 4);

  // Quitting clears the pools, and the frame after it carries out the destruction. The total
  // returns to 0, which is why the next clone is Tile_0 again.
  scene.SendApplicationQuit();
  scene.RunFrame(0.016);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "cleared clones are destroyed silently";
  EXPECT_EQ(pool.totalObjectsCount, 0);
  EXPECT_TRUE(pool.freeObjects.empty() && pool.usedObjets.empty());
  EXPECT_EQ(level->ChildCount(), 0);
  EXPECT_EQ(pools->ChildCount(), 0);
  EXPECT_EQ(Take().Name(), "Tile_0");
}

TEST_F(PoolsManagerTest, ReleasedClonesComeBackOldestFirstWithoutNewClones) {
  PoolsManager& manager = AddManager();
  GameObject& a = Take(true);
  GameObject& b = Take(true);
  GameObject& c = Take(true);
  EXPECT_EQ(TilePool(manager).usedObjets.size(), 3u);
  // The order of release, not of creation, is what a reuse follows; here both are a, b, c.
  for (GameObject* o : {&a, &b, &c}) PoolsManager::ReleaseObject(*o);
  EXPECT_FALSE(a.ActiveSelf());
  EXPECT_EQ(a.GetTransform().Parent(), pools);
  // Counts every object in the scene, so a clone made behind the pool's back would show as well.
  const size_t objects = scene.ObjectCount();

  // Moved while free, so the position checked later can come from nowhere but the arguments of the
  // next take.
  a.GetTransform().SetLocalPosition({5, 5, 5});
  GameObject& first = PoolsManager::InstantiatePrefab(*tile, level, {1, 2, 3});
  GameObject& second = Take();
  GameObject& third = Take(true);
  EXPECT_EQ(&first, &a);
  EXPECT_EQ(&second, &b);
  EXPECT_EQ(&third, &c);
  EXPECT_EQ(scene.ObjectCount(), objects);
  EXPECT_EQ(TilePool(manager).totalObjectsCount, 3);
  EXPECT_EQ(a.GetTransform().Parent(), level);
  EXPECT_EQ(a.GetTransform().LocalPosition(), (engine::Vector3{1, 2, 3}));
  EXPECT_EQ(a.GetTransform().LocalRotation(), engine::Quaternion::Identity());
  EXPECT_FALSE(b.ActiveSelf());
  EXPECT_TRUE(c.ActiveSelf());
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(PoolsManagerTest, PrewarmFillsThePoolUpToACountOfClonesInAll) {
  PoolsManager& manager = AddManager();
  GameObject& inUse = Take(true);
  // One clone is in use, so two are made to reach 3.
  PoolsManager::Prewarm(*tile, 3);
  PoolsManager::Pool& pool = TilePool(manager);
  EXPECT_EQ(pool.totalObjectsCount, 3) << "the clone in use counts";
  ASSERT_EQ(pool.freeObjects.size(), 2u);
  for (size_t i = 0; i < pool.freeObjects.size(); ++i) {
    const GameObject& clone = pool.freeObjects[i]->GetGameObject();
    EXPECT_FALSE(clone.ActiveSelf());
    EXPECT_EQ(clone.GetTransform().Parent(), pools);
  }
  // Three exist and two are asked for, so nothing happens.
  PoolsManager::Prewarm(*tile, 2);
  EXPECT_EQ(pool.totalObjectsCount, 3) << "never shrinks, never grows past what is asked";

  // The released clone joins the two free ones, which covers three takes. The one after that needs
  // a new clone, and as 0 to 2 are given out it becomes Tile_3.
  PoolsManager::ReleaseObject(inUse);
  for (int i = 0; i < 3; ++i) Take(true);
  EXPECT_EQ(pool.totalObjectsCount, 3) << "three in use at once without a new clone";
  EXPECT_EQ(Take().Name(), "Tile_3");
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(PoolsManagerTest, PrewarmReplacesFreeClonesThatWereDestroyedDirectly) {
  PoolsManager& manager = AddManager(2);
  PoolsManager::Pool& pool = TilePool(manager);
  // This clone was preloaded inactive and never woke. Prewarm must still see that it is gone,
  // rather than count its entry as a free clone.
  scene.Destroy(pool.freeObjects[0]->GetGameObject());
  scene.RunFrame(0.016);
  PoolsManager::Prewarm(*tile, 2);
  // The total counts clones made, not clones alive: 2 + 1 = 3, although two are left to take.
  EXPECT_EQ(pool.totalObjectsCount, 3) << "one clone made for the destroyed one";
  Take(true);
  Take(true);
  EXPECT_EQ(pool.totalObjectsCount, 3) << "two live clones were there to take";
}

TEST_F(PoolsManagerTest, PrewarmDoesNothingWhereNoPoolCanServe) {
  GameObject& plain = scene.CreateTemplate("Wall");
  PoolsManager::Prewarm(*tile, 2);  // no manager yet
  EXPECT_EQ(pools->ChildCount(), 0);
  // Prewarm stays silent without a manager, whereas InstantiatePrefab warns in the same situation.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

  PoolsManager& manager = AddManager();
  PoolsManager::Prewarm(plain, 2);  // not poolable
  EXPECT_EQ(manager.GetPoolId(plain.InstanceId()), nullptr);
  // The manager is already there and the tile is poolable, so leaving play mode is the one thing
  // that stops this call.
  scene.SetPlaying(false);
  PoolsManager::Prewarm(*tile, 2);  // outside play
  EXPECT_EQ(pools->ChildCount(), 0);
}

TEST_F(PoolsManagerTest, ComponentFormReturnsTheMatchingComponentOfTheClone) {
  AddManager();
  const auto& prefabListener = *tile->GetComponent<testing::Listener>();
  // Given a component instead of an object, the call clones the whole object and returns the
  // component of the same type on the clone.
  testing::Listener* clone = PoolsManager::InstantiatePrefab(prefabListener, level);
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, &prefabListener);
  EXPECT_EQ(clone->GetGameObject().Name(), "Tile_0");
}

TEST_F(PoolsManagerTest, WithoutManagerEveryCallWarnsAndClonesPlainly) {
  // Both takes have to warn, one active and one inactive; the warning is not limited to the first
  // call.
  GameObject& clone = Take(true);
  Take();
  EXPECT_EQ(log.Count(LogLevel::Warning, kNoManager), 2u);
  EXPECT_EQ(PoolIdOf(clone), -1);
  EXPECT_EQ(clone.Name(), "Tile") << "a plain clone keeps the template's name";

  Ref<GameObject> handle(clone);
  // With no pool to return to, a release means destruction. The Ref is needed because the clone
  // reference is dead after the frame.
  PoolsManager::ReleaseObject(clone);
  EXPECT_TRUE(handle) << "destroyed at the end of the frame";
  scene.RunFrame(0.016);
  EXPECT_FALSE(handle);
}

TEST_F(PoolsManagerTest, TemplateWithoutPooledObjectIsClonedAndDestroyedSilently) {
  PoolsManager& manager = AddManager();
  GameObject& plain = scene.CreateTemplate("Wall");
  GameObject& clone = Take(true, &plain);
  EXPECT_EQ(clone.GetTransform().Parent(), level);
  // A template that cannot be pooled leaves no empty pool behind, and unlike a missing manager it
  // is no reason to warn.
  EXPECT_EQ(manager.GetPoolId(plain.InstanceId()), nullptr);
  Ref<GameObject> handle(clone);
  PoolsManager::ReleaseObject(clone);
  scene.RunFrame(0.016);
  EXPECT_FALSE(handle);
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PoolsManagerTest, ReleasingTwiceWarnsAndChangesNothing) {
  PoolsManager& manager = AddManager();
  GameObject& clone = Take(true);
  PoolsManager::ReleaseObject(clone);
  // The Used flag, cleared by the first release, stops the second. Otherwise the clone would be
  // listed as free twice and could be handed to two users.
  PoolsManager::ReleaseObject(clone);
  EXPECT_EQ(log.Count(LogLevel::Warning, kNotUsed), 1u);
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].context, "Tile_0");
  EXPECT_EQ(TilePool(manager).freeObjects.size(), 1u) << "no duplicate entry";
  EXPECT_EQ(clone.GetComponent<testing::Listener>()->releases, 1);
}

TEST_F(PoolsManagerTest, SecondManagerWarnsKeepsItsOwnPoolsAndIsNotReachedStatically) {
  PoolsManager& first = AddManager(0, "First");
  PoolsManager& second = AddManager(2, "Second");
  // The second manager warns as it awakes, but still preloads: its two clones are in its own pool,
  // and Instance stays with the first.
  EXPECT_EQ(log.Count(LogLevel::Warning, "There is more than one instance of type toolkit::PoolsManager"),
            1u);
  EXPECT_EQ(PoolsManager::Instance(), &first);
  EXPECT_EQ(first.GetPoolId(tile->InstanceId()), nullptr);
  ASSERT_NE(second.GetPoolId(tile->InstanceId()), nullptr);
  EXPECT_EQ(TilePool(second).freeObjects.size(), 2u);

  // Its clone, taken and released through the static face, meets the first
  // manager, which has no pool for it: it stays out, active, where it was.
  GameObject& clone =
      second.GetObjectFromPrefab(*tile->GetComponent<PooledObject>(), level, {}, {}, true).GetGameObject();
  PoolsManager::ReleaseObject(clone);
  EXPECT_EQ(log.Count(LogLevel::Warning, kNoPool), 1u);
  EXPECT_TRUE(clone.ActiveSelf());
  EXPECT_EQ(clone.GetTransform().Parent(), level);
  EXPECT_TRUE(clone.GetComponent<PooledObject>()->Used());

  // Statically, pooling goes through the first one only.
  GameObject& taken = Take();
  // Numbering belongs to the pool, so the first manager starts at Tile_0 although the second has
  // used that name. The second had two free clones and gave one away directly, so one remains.
  EXPECT_EQ(taken.Name(), "Tile_0");
  EXPECT_EQ(TilePool(first).usedObjets.size(), 1u);
  EXPECT_EQ(TilePool(second).freeObjects.size(), 1u);
}

TEST_F(PoolsManagerTest, ListenersOnInactiveDescendantsHearNeitherResetNorRelease) {
  AddManager();
  GameObject& inactive = Take(false);
  // The root's own listeners are reached even while it is inactive; below it, just those on active
  // objects are.
  EXPECT_EQ(RootListener(inactive).resets, 1);
  EXPECT_EQ(TopListener(inactive).resets, 0);
  EXPECT_EQ(RootListener(inactive).awakes, 0) << "asked for inactive, it runs no creation code";

  GameObject& active = Take(true);
  EXPECT_EQ(RootListener(active).resets, 1);
  EXPECT_EQ(TopListener(active).resets, 1);

  PoolsManager::ReleaseObject(active);
  EXPECT_EQ(RootListener(active).releases, 1);
  EXPECT_EQ(TopListener(active).releases, 0) << "the object is already inactive when it is released";
}

TEST_F(PoolsManagerTest, ListenersAddedMovedOrRemovedBetweenUsesAreHeardAsTheyStandNow) {
  AddManager();
  GameObject& clone = Take(true);
  PoolsManager::ReleaseObject(clone);

  // Between two uses: a listener joins the root, a child with one is moved in,
  // and the one on "Top" goes.
  auto& added = clone.AddComponent<testing::Listener>();
  GameObject& outsider = scene.CreateGameObject("Outsider");
  auto& moved = outsider.AddComponent<testing::Listener>();
  outsider.GetTransform().SetParent(&clone.GetTransform(), false);
  // Removes the component and leaves the "Top" object in place. It is done at once, so the next
  // take already finds it gone.
  scene.DestroyImmediate(TopListener(clone));

  // Both counts must be 1 after this take, so the listeners have to be looked up again on reuse; a
  // list kept from the first use would miss them.
  ASSERT_EQ(&Take(true), &clone);
  EXPECT_EQ(added.resets, 1);
  EXPECT_EQ(moved.resets, 1);

  // Moved out while the clone is in use, so the release and the take that follow must both pass it
  // by. Its count stays at 1 while the one that stayed goes to 2.
  outsider.GetTransform().SetParent(nullptr, false);
  PoolsManager::ReleaseObject(clone);
  ASSERT_EQ(&Take(true), &clone);
  EXPECT_EQ(moved.resets, 1) << "moved out again, it is no longer the clone's";
  EXPECT_EQ(added.resets, 2);
}

TEST_F(PoolsManagerTest, DirectlyDestroyedClonesAreDroppedFromTheirPool) {
  PoolsManager& manager = AddManager();
  GameObject& used = Take(true);
  GameObject& freed = Take(true);
  GameObject& doomed = Take(true);
  PoolsManager::ReleaseObject(freed);
  PoolsManager::ReleaseObject(doomed);

  // All three clones were active once, so their destruction runs code that warns and drops their
  // entries. One is in use (Tile_0) and one is free (Tile_1), to cover both lists.
  scene.Destroy(used);
  scene.Destroy(freed);
  scene.RunFrame(0.016);
  EXPECT_EQ(log.Count(LogLevel::Warning, DestroyedWarning("Tile_0")), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, DestroyedWarning("Tile_1")), 1u);
  EXPECT_TRUE(TilePool(manager).usedObjets.empty());

  // Queued for destruction this frame: still alive, but never handed out again.
  scene.Destroy(doomed);
  GameObject& next = Take(true);
  EXPECT_NE(&next, &doomed);
  // Three clones were made before, and destroyed ones do not give their numbers back, so this one
  // is Tile_3.
  EXPECT_EQ(next.Name(), "Tile_3");
  scene.RunFrame(0.016);
  EXPECT_TRUE(TilePool(manager).freeObjects.empty());

  PoolsManager::ReleaseObject(next);
  // The one free entry left is this clone, so it has to come back.
  EXPECT_EQ(&Take(), &next);

  // Born inactive and never woken, it runs no code when destroyed: its entry
  // stays in the used set until the pools are cleared, which must step over it.
  scene.Destroy(Take());
  scene.RunFrame(0.016);
  // The two entries are the clone taken again just before and the inactive one that is now gone.
  EXPECT_EQ(TilePool(manager).usedObjets.size(), 2u);
  Ref<GameObject> nextHandle(next);
  scene.SendApplicationQuit();
  scene.RunFrame(0.016);
  EXPECT_FALSE(nextHandle);
}

TEST_F(PoolsManagerTest, DestroyingTheManagerClearsItsClonesWithoutWarnings) {
  PoolsManager& manager = AddManager(2);
  Ref<GameObject> taken(Take(true));
  // Two were preloaded and one is taken, so this is the clone still waiting. The test then covers
  // both a used and a free clone.
  Ref<GameObject> waiting(TilePool(manager).freeObjects.back()->GetGameObject());
  scene.Destroy(manager.GetGameObject());
  scene.RunFrame(0.016);
  // The manager goes in the first frame and clears its pools on the way; the second gives the
  // clones it queued time to go as well.
  scene.RunFrame(0.016);
  EXPECT_FALSE(taken);
  EXPECT_FALSE(waiting);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  EXPECT_EQ(PoolsManager::Instance(), nullptr);
}

TEST_F(PoolsManagerTest, ManagerDestroyedAtOnceTogetherWithItsClones) {
  // Outside play destruction is immediate: the manager's clear then runs while
  // the hierarchy holding it and its clones is being taken down.
  GameObject& root = scene.CreateGameObject("Root");
  GameObject& go = scene.CreateGameObject("Manager", &root.GetTransform());
  // Added to an active object, so it awakes at once and has no pools container. The clones are
  // placed under the same root, which makes one call take down manager and clones together.
  go.AddComponent<PoolsManager>();
  Ref<GameObject> a(PoolsManager::InstantiatePrefab(*tile, &root.GetTransform(), {}, {}, true));
  Ref<GameObject> b(PoolsManager::InstantiatePrefab(*tile, &root.GetTransform(), {}, {}, true));
  scene.SetPlaying(false);
  scene.DestroyImmediate(root);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST(PooledObjectTeardownTest, ClonesGoingWithTheWholeSceneRaiseNoWarning) {
  // The scene takes its last roots down first: the clones in use under the level,
  // free ones under the pools container, and only then the manager.
  engine::LogCapture log;
  {
    // The scene lives in an inner block so that its teardown is over, and its warnings are
    // captured, before the log is read.
    engine::Scene scene;
    GameObject& tile = scene.CreateTemplate("Tile");
    tile.AddComponent<PooledObject>();
    // Created before the pools container and the level. Roots are taken down last first, so this
    // order is what makes the manager outlast its clones.
    GameObject& managerObject = scene.CreateGameObject("Manager");
    managerObject.SetActive(false);
    auto& manager = managerObject.AddComponent<PoolsManager>();
    manager.poolsContainer = &scene.CreateGameObject("Pools").GetTransform();
    manager.preloadPrefabs.push_back({tile.GetComponent<PooledObject>(), 2});
    managerObject.SetActive(true);
    engine::Transform& level = scene.CreateGameObject("Level").GetTransform();
    // The first two takes use up the two preloaded clones, so clones of both origins are in use
    // when the scene ends.
    PoolsManager::InstantiatePrefab(tile, &level, {}, {}, true);
    PoolsManager::InstantiatePrefab(tile, &level, {}, {}, true);
    PoolsManager::InstantiatePrefab(tile, &level, {}, {}, true);  // a third, new clone
  }
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(PoolsManagerTest, ReleaseAllPooledChildrenReturnsPooledAndDestroysPlainClones) {
  AddManager();
  GameObject& a = Take(true);
  GameObject& b = Take(true);
  // Being under a must not carry b along: it has to be released in its own right and end up
  // directly under the pools container.
  b.GetTransform().SetParent(&a.GetTransform(), false);  // nested, and inactive
  b.SetActive(false);
  GameObject& plain = scene.CreateGameObject("Plain", level);
  plain.AddComponent<PooledObject>();  // pooled kind, but in no pool
  Ref<GameObject> plainHandle(plain);

  PoolsManager::ReleaseAllPooledChildren(*level);
  // The pooled clones are back already; this frame is for the plain one, whose destruction is
  // queued.
  scene.RunFrame(0.016);
  EXPECT_FALSE(a.GetComponent<PooledObject>()->Used());
  EXPECT_FALSE(b.GetComponent<PooledObject>()->Used());
  EXPECT_EQ(b.GetTransform().Parent(), pools);
  EXPECT_FALSE(plainHandle);
  EXPECT_EQ(level->ChildCount(), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

}  // namespace
}  // namespace toolkit
