/*
 * Exercises the helpers built around the pools: a spawner that fills its object from a prefab, a
 * timer that gives its object up, a routine that releases after a delay, and lookups that fill
 * component references. The pooled tests call AddManager first, take clones through Take, then
 * drive time by hand with RunFrame and look at Used, the parent and the child count. Results that
 * depend on a queued destruction are read after a frame has run. The lookup test needs no pools
 * and builds its own scene.
 */
#include <gtest/gtest.h>

#include "pool_test_scene.h"
#include "toolkit/components/components_utils.h"
#include "toolkit/pooling/delayed_destroy.h"
#include "toolkit/pooling/prefab_spawner.h"

namespace toolkit {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Ref;

// The scene helpers are a base class, so tests use scene, tile, log and Take as their own members.
// The framework builds a new fixture for each test, so pools, names and captured warnings start
// from nothing.
class PoolHelpersTest : public ::testing::Test, protected testing::PoolScene {};

TEST_F(PoolHelpersTest, SpawnerOnAPooledObjectGivesItsContentBackAndRespawnsOnReuse) {
  PoolsManager& manager = AddManager();
  // Position and scale are moved away from zero and one on purpose: the checks below then prove
  // that the spawner sets them, not that they were copied from the template.
  tile->GetTransform().SetLocalPosition({3, 0, 0});
  tile->GetTransform().SetLocalScale({2, 2, 2});
  GameObject& holderTemplate = scene.CreateTemplate("Holder");
  holderTemplate.AddComponent<PooledObject>();
  holderTemplate.AddComponent<PrefabSpawner>().prefab = &tile->GetTransform();

  // Taken active, the holder has spawned its content by the time Take returns, so no frame is run.
  // Holder and tile are both poolable, which makes two pools: one release has to serve both.
  GameObject& holder = Take(true, &holderTemplate);
  ASSERT_EQ(holder.GetTransform().ChildCount(), 1);
  GameObject& content = holder.GetTransform().GetChild(0)->GetGameObject();
  EXPECT_EQ(content.Name(), "Tile_0");
  EXPECT_TRUE(content.ActiveSelf());
  EXPECT_EQ(content.GetTransform().LocalPosition(), engine::Vector3::Zero());
  EXPECT_EQ(content.GetTransform().LocalScale(), engine::Vector3::One());

  // Only the holder is released by hand. Its content must leave it at once and go back to the
  // tile's own pool, or the next use would find an old child still in place.
  PoolsManager::ReleaseObject(holder);
  EXPECT_EQ(holder.GetTransform().ChildCount(), 0);
  EXPECT_EQ(content.GetTransform().Parent(), pools);
  EXPECT_FALSE(content.GetComponent<PooledObject>()->Used());

  EXPECT_EQ(&Take(true, &holderTemplate), &holder);
  ASSERT_EQ(holder.GetTransform().ChildCount(), 1);
  EXPECT_EQ(&holder.GetTransform().GetChild(0)->GetGameObject(), &content) << "the content is reused too";
  EXPECT_EQ(TilePool(manager).totalObjectsCount, 1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(PoolHelpersTest, SpawnerWithoutPrefabLeavesItsChildrenAlone) {
  GameObject& go = scene.CreateGameObject("Spawner");
  // Held through a Ref, which turns false once the object is destroyed; a plain reference could
  // not be tested for that.
  Ref<GameObject> kept(scene.CreateGameObject("Kept", &go.GetTransform()));
  go.AddComponent<PrefabSpawner>().Spawn();
  // Destruction is queued until the end of the frame, so without this frame a wrongly destroyed
  // child would still look alive.
  scene.RunFrame(0.016);
  EXPECT_TRUE(kept);
  EXPECT_EQ(go.GetTransform().ChildCount(), 1);
}

TEST_F(PoolHelpersTest, RecursiveSpawnRefillsNestedSpawnersOnce) {
  GameObject& leaf = scene.CreateTemplate("Leaf");
  GameObject& branch = scene.CreateTemplate("Branch");
  GameObject& inner = scene.CreateChild("Inner", branch.GetTransform());
  inner.AddComponent<PrefabSpawner>().prefab = &leaf.GetTransform();
  GameObject& root = scene.CreateGameObject("Root");
  // Kept inactive while the prefab is set, so that the spawner finds it when the object first
  // becomes active.
  root.SetActive(false);
  root.AddComponent<PrefabSpawner>().prefab = &branch.GetTransform();
  root.SetActive(true);  // spawned once at creation already

  // This replaces the branch spawned on activation. The frame that follows lets the old one go
  // before the count: one child means replaced, two would mean added. Neither template has a
  // PooledObject, so no manager is needed and the log stays empty.
  root.GetComponent<PrefabSpawner>()->RecursiveSpawn();
  scene.RunFrame(0.016);
  ASSERT_EQ(root.GetTransform().ChildCount(), 1);
  // The path works because a plain clone keeps the template's name; a pooled one would carry a
  // number, as in "Tile_0".
  engine::Transform* innerClone = root.GetTransform().Find("Branch/Inner");
  ASSERT_NE(innerClone, nullptr);
  EXPECT_EQ(innerClone->ChildCount(), 1);
  EXPECT_TRUE(log.Entries().empty());
}

// Builds a template whose timer runs for one second. With pooled set, the end of the delay returns
// the clone to its pool, otherwise it destroys it; unscaled selects real time instead of game
// time.
GameObject& MakeTimed(engine::Scene& scene, const char* name, bool pooled, bool unscaled) {
  GameObject& tpl = scene.CreateTemplate(name);
  if (pooled) tpl.AddComponent<PooledObject>();
  auto& timer = tpl.AddComponent<DelayedDestroy>();
  timer.delay = 1.0f;
  timer.unscaledTime = unscaled;
  return tpl;
}

TEST_F(PoolHelpersTest, DelayedDestroyReleasesAfterItsDelayAndRestartsItOnReuse) {
  AddManager();
  GameObject& fx = MakeTimed(scene, "Fx", true, false);
  GameObject& clone = Take(true, &fx);
  // Steps of 0.25 s add up without rounding, so three frames are exactly 0.75 s and the fourth
  // reaches the delay of 1 s.
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) scene.RunFrame(0.25);
  };
  auto used = [&] { return clone.GetComponent<PooledObject>()->Used(); };

  run(3);
  EXPECT_TRUE(used());
  run(1);
  EXPECT_FALSE(used()) << "back in its pool after 1 s";
  EXPECT_FALSE(clone.ActiveSelf());

  EXPECT_EQ(&Take(true, &fx), &clone);
  // Read before any frame has run: taking the clone again is what resets the timer, not its next
  // update.
  EXPECT_EQ(clone.GetComponent<DelayedDestroy>()->RemainingDelay(), 1.0f);
  run(3);
  EXPECT_TRUE(used()) << "the full delay again, not what was left";
  run(1);
  EXPECT_FALSE(used());
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(PoolHelpersTest, DelayedDestroyCountsRealTimeOnlyWhenAsked) {
  // These templates have no PooledObject, so no manager is added and the end of the delay shows as
  // a dead Ref.
  Ref<GameObject> scaled(scene.Instantiate(MakeTimed(scene, "Scaled", false, false)));
  Ref<GameObject> unscaled(scene.Instantiate(MakeTimed(scene, "Unscaled", false, true)));
  // Game time stands still from here. Five frames of 0.25 s are 1.25 s of real time, past the
  // delay of 1 s, while the scaled timer has counted nothing.
  scene.Time().SetTimeScale(0.0f);
  for (int i = 0; i < 5; ++i) scene.RunFrame(0.25);
  EXPECT_TRUE(scaled);
  EXPECT_FALSE(unscaled) << "not pooled: destroyed";
}

TEST_F(PoolHelpersTest, DelayReleaseObjectReleasesAfterGameTimeThenEnds) {
  AddManager();
  GameObject& clone = Take(true);
  // The routine runs on an object of its own, so releasing the clone, which makes it inactive,
  // does not touch the component that carries the routine.
  auto& runner = scene.CreateGameObject("Runner").AddComponent<testing::Listener>();
  runner.StartRoutine(PoolsManager::DelayReleaseObject(Ref<GameObject>(clone), 0.5f));
  // Half of the 0.5 s delay has passed; the second frame completes it.
  scene.RunFrame(0.25);
  EXPECT_TRUE(clone.GetComponent<PooledObject>()->Used());
  scene.RunFrame(0.25);
  EXPECT_FALSE(clone.GetComponent<PooledObject>()->Used());
  EXPECT_EQ(scene.Routines().RunningCount(), 1u) << "it waits one more frame";
  scene.RunFrame(0.25);
  EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST(ComponentsUtilsTest, FillsOnlyEmptyOrDeadReferences) {
  engine::Scene scene;
  GameObject& parent = scene.CreateGameObject("Parent");
  GameObject& self = scene.CreateGameObject("Self", &parent.GetTransform());
  GameObject& hidden = scene.CreateGameObject("Hidden", &self.GetTransform());
  // Created after Hidden, so a search that did not skip inactive objects would meet Hidden first
  // and the check below would fail.
  GameObject& shown = scene.CreateGameObject("Shown", &self.GetTransform());
  hidden.SetActive(false);
  auto& anchor = self.AddComponent<testing::Listener>();
  auto& onParent = parent.AddComponent<DelayedDestroy>();
  auto& onHidden = hidden.AddComponent<PooledObject>();
  auto& onShown = shown.AddComponent<PooledObject>();
  GameObject& elsewhere = scene.CreateGameObject("Elsewhere");
  auto& other = elsewhere.AddComponent<PooledObject>();

  EXPECT_EQ(ComponentsUtils::GetRequiredComponent<testing::Listener>(anchor), &anchor);
  // Null although two children carry a PooledObject: this form looks at the anchor's own object.
  EXPECT_EQ(ComponentsUtils::GetRequiredComponent<PooledObject>(anchor), nullptr);

  // The reference points outside the anchor's hierarchy, so no search from the anchor could have
  // produced it: finding it unchanged proves that it was kept.
  Ref<PooledObject> ref(other);
  EXPECT_TRUE(ComponentsUtils::GetRequiredComponentInChildren(anchor, ref));
  EXPECT_EQ(ref.Get(), &other) << "a live reference is kept";

  ref.Reset();
  EXPECT_TRUE(ComponentsUtils::GetRequiredComponentInChildren(anchor, ref));
  EXPECT_EQ(ref.Get(), &onShown) << "inactive descendants are skipped";
  EXPECT_NE(ref.Get(), &onHidden);

  Ref<DelayedDestroy> up;
  EXPECT_TRUE(ComponentsUtils::GetRequiredComponentInParent(anchor, up));
  EXPECT_EQ(up.Get(), &onParent);
  Ref<PooledObject> none;
  EXPECT_FALSE(ComponentsUtils::GetRequiredComponent(anchor, none));

  // A reference to a destroyed component counts as missing in every form.
  Ref<PooledObject> dead(other);
  // Destroyed at once, without a frame, so the reference is already dead when the lookup reads it.
  scene.DestroyImmediate(elsewhere);
  EXPECT_TRUE(ComponentsUtils::GetRequiredComponentInChildren(anchor, dead));
  EXPECT_EQ(dead.Get(), &onShown);
  dead = Ref<PooledObject>(onShown);
  // The remaining PooledObject sits on Hidden, below the anchor, where neither the parent form nor
  // the plain form looks. Both must report failure for the dead reference.
  scene.DestroyImmediate(shown);
  EXPECT_FALSE(ComponentsUtils::GetRequiredComponentInParent(anchor, dead));
  EXPECT_FALSE(ComponentsUtils::GetRequiredComponent(anchor, dead));
}

}  // namespace
}  // namespace toolkit
