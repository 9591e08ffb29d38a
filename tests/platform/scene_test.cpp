/*
 * Drives small scenes through creation, cloning, activation, frames and destruction, and checks
 * which callbacks ran and in what order. Most tests share a fixture that gives each one a fresh
 * scene; probe components append to one global list, which is emptied before each test and
 * compared as a whole. Callbacks put off by the scene, such as Start and delayed destruction, show
 * up only after RunFrame, so the frame calls between checks are part of what is tested. Later
 * tests use the same scene for transforms, routines, fixed steps, systems and lookups by type,
 * while events are tested without one.
 */
#include "platform/scene/scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/event.h"
#include "platform/log/log.h"

using namespace engine;

namespace {

// Outlives the scene of each test, so entries would leak from one test into the next if SetUp did
// not clear it.
std::vector<std::string> calls;

// Records each lifecycle callback as its tag plus the callback's name, so a single comparison
// checks both which probes were called and their order. Clones carry the tag of their template,
// which is why expected lists name them alike.
class Probe : public Component {
  ENGINE_COMPONENT(Probe)
 public:
  Probe(std::string t, bool u) : tag(std::move(t)), updates(u) {}
  std::string tag;
  // Handles for the cloning test: one to a component and one to an object, as both kinds must be
  // redirected into the clone.
  Ref<Probe> other;
  Ref<GameObject> otherObject;
  bool updates;
  int updateCount = 0;
  void Awake() override {
    calls.push_back(tag + ".Awake");
    // Update is asked for in Awake, so a probe that has not been awoken is in no process list, and
    // one made with updates false never logs an Update.
    if (updates) SetProcess(Process::Update, true);
  }
  void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
  void Start() override { calls.push_back(tag + ".Start"); }
  void Update() override {
    ++updateCount;
    calls.push_back(tag + ".Update");
  }
  void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
};

Probe& AddProbe(GameObject& go, std::string tag, bool updates = false) {
  return go.AddComponent<Probe>(std::move(tag), updates);
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  Scene scene;
};

}  // namespace

TEST_F(SceneTest, LifecycleOrderOnCloneIsParentsFirstAndDestroyChildrenFirst) {
  GameObject& tpl = scene.CreateTemplate("Root");
  AddProbe(tpl, "root", true);
  GameObject& child = scene.CreateChild("Child", tpl.GetTransform());
  AddProbe(child, "child");
  EXPECT_TRUE(calls.empty()) << "templates are never awoken";

  GameObject& clone = scene.Instantiate(tpl);
  // Instantiate runs these callbacks before it returns. The parent gets both Awake and OnEnable
  // before the child gets its Awake.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
  calls.clear();
  scene.RunFrame(0.016);
  // Start waits for the first frame, and every Start comes before the first Update. The child logs
  // no Update because it did not ask for one.
  EXPECT_EQ(calls, (std::vector<std::string>{"root.Start", "child.Start", "root.Update"}));
  calls.clear();

  scene.Destroy(clone);
  EXPECT_TRUE(calls.empty()) << "destruction waits for the end of the frame";
  // A handle made after Destroy is still valid, since the object lives until the frame ends.
  Ref<GameObject> handle(clone);
  EXPECT_TRUE(handle);
  scene.RunFrame(0.016);
  // The object still gets its Update in the frame that removes it. Disabling then goes from parent
  // to child, and only afterwards does OnDestroy go from child to parent, so a parent outlives its
  // children.
  EXPECT_EQ(calls, (std::vector<std::string>{"root.Update", "root.OnDisable", "child.OnDisable",
                                             "child.OnDestroy", "root.OnDestroy"}));
  EXPECT_FALSE(handle);
}

TEST_F(SceneTest, ActivationCascadesAndAwakeWaitsForFirstActivation) {
  GameObject& parent = scene.CreateGameObject("Parent");
  GameObject& child = scene.CreateGameObject("Child", &parent.GetTransform());
  // Must come before the probe is added: on an active object AddComponent would run Awake and
  // OnEnable at once.
  child.SetActive(false);
  AddProbe(child, "child", true);
  EXPECT_TRUE(calls.empty()) << "an inactive object's component is not awoken yet";

  parent.SetActive(false);
  // Sets the child's own flag only. The inactive parent still decides, so the child stays inactive
  // in the hierarchy and nothing is awoken.
  child.SetActive(true);
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(calls.empty());

  parent.SetActive(true);
  // Activating the parent is the first moment the child is really active, so its delayed Awake
  // runs here and enters it in the Update list.
  EXPECT_EQ(calls, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
  EXPECT_EQ(scene.ProcessCount(Process::Update), 1u);
  calls.clear();
  parent.SetActive(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"child.OnDisable"}));
  EXPECT_EQ(scene.ProcessCount(Process::Update), 0u) << "inactive components leave the process lists";
  scene.RunFrame(0.016);
  EXPECT_EQ(calls.size(), 1u) << "no Start or Update while inactive";
}

TEST_F(SceneTest, DisabledComponentGetsNoStartUntilEnabled) {
  GameObject& go = scene.CreateGameObject("A");
  Probe& p = AddProbe(go, "p", true);
  // Awake and OnEnable already ran when the probe was added; disabling it before the first frame
  // holds back only Start and Update.
  p.SetEnabled(false);
  scene.RunFrame(0.016);
  EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable"}));
  calls.clear();
  p.SetEnabled(true);
  scene.RunFrame(0.016);
  // OnEnable runs again on each enabling, while Awake does not repeat. The Start still owed comes
  // in the next frame, ahead of Update.
  EXPECT_EQ(calls, (std::vector<std::string>{"p.OnEnable", "p.Start", "p.Update"}));
}

TEST_F(SceneTest, CloneRemapsInternalReferencesAndKeepsExternalOnes) {
  GameObject& outside = scene.CreateGameObject("Outside");
  Probe& outsideProbe = AddProbe(outside, "out");
  GameObject& tpl = scene.CreateTemplate("Tpl");
  Probe& rootProbe = AddProbe(tpl, "root");
  GameObject& child = scene.CreateChild("Child", tpl.GetTransform());
  Probe& childProbe = AddProbe(child, "child");
  // The first two references stay inside the template and must point into the clone afterwards;
  // the third leaves it and must still reach the same outside probe.
  rootProbe.other = &childProbe;
  rootProbe.otherObject = &child;
  childProbe.other = &outsideProbe;
  tpl.GetTransform().SetLocalPosition({1, 2, 3});

  GameObject& clone = scene.Instantiate(tpl);
  auto* cloneRoot = clone.GetComponent<Probe>();
  ASSERT_NE(cloneRoot, nullptr);
  ASSERT_TRUE(cloneRoot->other);
  EXPECT_NE(cloneRoot->other.Get(), &childProbe);
  // The component handle and the object handle were remapped separately, so this checks that both
  // ended at the same cloned child.
  EXPECT_EQ(&cloneRoot->other->GetGameObject(), cloneRoot->otherObject.Get());
  EXPECT_TRUE(cloneRoot->other->GetTransform().IsChildOf(clone.GetTransform()));
  EXPECT_EQ(cloneRoot->other->other.Get(), &outsideProbe) << "references leaving the template are kept";
  EXPECT_EQ(clone.GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
  EXPECT_EQ(rootProbe.other.Get(), &childProbe) << "the template is untouched";
  EXPECT_NE(clone.InstanceId(), tpl.InstanceId());
}

TEST_F(SceneTest, HandlesReadEmptyAfterDestructionAndSlotsAreNotConfused) {
  GameObject& a = scene.CreateGameObject("A");
  Probe& pa = AddProbe(a, "a");
  Ref<GameObject> ra(a);
  Ref<Probe> rpa(pa);
  // Takes effect at once, unlike Destroy, so both handles read empty without a frame in between.
  scene.DestroyImmediate(a);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rpa);
  GameObject& b = scene.CreateGameObject("B");  // may reuse the freed slot
  EXPECT_FALSE(ra) << "a reused slot has a new generation";
  EXPECT_TRUE(Ref<GameObject>(b));
}

TEST_F(SceneTest, WorldTransformsFollowParents) {
  GameObject& parent = scene.CreateGameObject("P");
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
  GameObject& child = scene.CreateGameObject("C", &parent.GetTransform());
  child.GetTransform().SetLocalPosition({0, 0, 1});
  const Vector3 p = child.GetTransform().Position();
  // A quarter turn about y carries the parent's forward axis from +z to +x, so the child's offset
  // (0, 0, 1) becomes (1, 0, 0) and its position 10 + 1 = 11.
  EXPECT_NEAR(p.x, 11, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  // The second argument keeps the world pose. With no parent left, local and world position are
  // the same, so 11 moves into the local position.
  child.GetTransform().SetParent(nullptr, true);
  EXPECT_NEAR(child.GetTransform().LocalPosition().x, 11, 1e-5);
  EXPECT_THROW(parent.GetTransform().GetChild(0), std::out_of_range);
}

namespace {
// The world point of `local` worked out up the chain of parents from local values
// alone: what every kept world pose must agree with.
Vector3 ChainPoint(const Transform& t, const Vector3& local) {
  // Scale, then rotation, then translation takes the point into the parent's space, where the
  // recursion repeats the step until no parent is left.
  const Vector3 inParent = t.LocalPosition() + t.LocalRotation() * Vector3::Scale(t.LocalScale(), local);
  return t.Parent() != nullptr ? ChainPoint(*t.Parent(), inParent) : inParent;
}
Quaternion ChainRotation(const Transform& t) {
  // The parent's rotation must stand on the left, as quaternion products depend on order. Scale
  // has no part in this result.
  return t.Parent() != nullptr ? ChainRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}
}  // namespace

TEST_F(SceneTest, KeptWorldPosesFollowEveryChangeAboveThem) {
  Transform& other = scene.CreateGameObject("Other").GetTransform();
  other.SetPosition({-3, 1, 2});
  Transform& grand = scene.CreateGameObject("Grand").GetTransform();
  Transform& parent = scene.CreateGameObject("Parent", &grand).GetTransform();
  Transform& leaf = scene.CreateGameObject("Leaf", &parent).GetTransform();
  Transform& tip = scene.CreateGameObject("Tip", &leaf).GetTransform();
  leaf.SetLocalPosition({0, 0, 1});
  tip.SetLocalPosition({1, 0, 0});

  // The changes build on each other, so their order matters: "other turns" reaches the leaf only
  // because the step before moved it under other, and the last step only because the leaf was
  // moved back under parent.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"grand moves",
       [&] {
         grand.SetLocalPosition({5, 0, 0});
       }},
      {"parent turns", [&] { parent.SetLocalRotation(Quaternion::Euler(0, 90, 0)); }},
      {"grand grows unevenly",
       [&] {
         grand.SetLocalScale({2, 1, 3});
       }},
      {"parent set from physics",
       [&] {
         parent.SetPoseFromPhysics({1, 2, 3}, Quaternion::Euler(0, 45, 0));
       }},
      {"leaf moves under other", [&] { leaf.SetParent(&other, false); }},
      {"other turns", [&] { other.SetRotation(Quaternion::Euler(0, -30, 0)); }},
      {"leaf back, world pose kept", [&] { leaf.SetParent(&parent, true); }},
      {"grand moves in world",
       [&] {
         grand.SetPositionAndRotation({0, 0, 7}, Quaternion::Euler(0, 10, 0));
       }},
  };
  for (const auto& [what, change] : changes) {
    (void)tip.Position();  // every pose kept before the change
    change();
    for (const Transform* t : {&leaf, &tip}) {
      const Vector3 expected = ChainPoint(*t, Vector3::Zero());
      const Vector3 got = t->Position();
      EXPECT_NEAR(got.x, expected.x, 1e-4) << what << ", " << t->GetGameObject().Name();
      EXPECT_NEAR(got.y, expected.y, 1e-4) << what << ", " << t->GetGameObject().Name();
      EXPECT_NEAR(got.z, expected.z, 1e-4) << what << ", " << t->GetGameObject().Name();
    }
    // A point off the origin also brings in the tip's rotation and the scales above it, which the
    // tip's position alone would not fully show.
    const Vector3 far = tip.TransformPoint({0, 1, 2});
    const Vector3 farExpected = ChainPoint(tip, {0, 1, 2});
    EXPECT_NEAR(Vector3::Distance(far, farExpected), 0.0f, 1e-4) << what;
    const Quaternion r = tip.Rotation();
    const Quaternion rExpected = ChainRotation(tip);
    // Compared component by component, so a quaternion of opposite sign would fail although it
    // means the same rotation.
    EXPECT_NEAR(r.x, rExpected.x, 1e-5) << what;
    EXPECT_NEAR(r.y, rExpected.y, 1e-5) << what;
    EXPECT_NEAR(r.z, rExpected.z, 1e-5) << what;
    EXPECT_NEAR(r.w, rExpected.w, 1e-5) << what;
  }
}

TEST_F(SceneTest, ChildrenKeepTheirOrderWhenTakenFromEitherEndOrTheMiddle) {
  // The way a pool container is used: children leave from the front and come
  // back at the end, many times over, with a few other moves in between.
  Transform& box = scene.CreateGameObject("Box").GetTransform();
  Transform& elsewhere = scene.CreateGameObject("Elsewhere").GetTransform();
  // A plain model of the child list: every move made on the box is repeated here by hand, then the
  // two are compared.
  std::vector<Transform*> expected;
  for (int i = 0; i < 9; ++i)
    expected.push_back(&scene.CreateGameObject(std::to_string(i), &box).GetTransform());
  auto order = [&] {
    std::vector<Transform*> now;
    for (int i = 0; i < box.ChildCount(); ++i) now.push_back(box.GetChild(i));
    return now;
  };
  for (int round = 0; round < 40; ++round) {
    Transform* first = expected.front();
    first->SetParent(&elsewhere, false);
    expected.erase(expected.begin());
    ASSERT_EQ(order(), expected) << "round " << round;
    first->SetParent(&box, false);
    expected.push_back(first);
    ASSERT_EQ(order(), expected) << "round " << round;
    // True in rounds 3, 10, 17, 24, 31 and 38, so moves from the middle fall between the moves
    // from front to back.
    if (round % 7 == 3) {
      Transform* middle = expected[5];
      middle->SetAsFirstSibling();
      // Erased before it is inserted at the front; inserting first would shift the child to index
      // 6, and this would remove its neighbour.
      expected.erase(expected.begin() + 5);
      expected.insert(expected.begin(), middle);
      ASSERT_EQ(order(), expected) << "round " << round;
      EXPECT_EQ(middle->SiblingIndex(), 0);
      // All nine children are back in the box at this point, so the last index is 8.
      EXPECT_EQ(expected.back()->SiblingIndex(), 8);
    }
  }
  expected.back()->SetParent(nullptr, false);
  expected.pop_back();
  EXPECT_EQ(order(), expected);
}

TEST(EventTest, ListenerRemovedDuringItsOwnDispatch) {
  Event<int> e;
  std::vector<int> seen;
  // Declared ahead of Add because the listener captures it by reference; it holds the handle by
  // the time Invoke runs the listener.
  ListenerHandle self;
  self = e.Add([&](int v) {
    seen.push_back(v);
    // The lambda goes on using its captures after removing itself, so the event has to keep the
    // callable alive until it returns.
    e.Remove(self);
    e.Add([&](int w) { seen.push_back(100 + w); });
  });
  e.Add([&](int v) { seen.push_back(10 + v); });
  e.Invoke(1);
  // The first listener gives 1 and the second 10 + 1. The one added during the dispatch has to
  // wait, or 101 would be here too.
  EXPECT_EQ(seen, (std::vector<int>{1, 11}));
  e.Invoke(2);
  // The first listener is gone, so the second gives 12 and the newly added one 102.
  EXPECT_EQ(seen, (std::vector<int>{1, 11, 12, 102}));
  Event<int> copy = e;
  EXPECT_EQ(copy.ListenerCount(), 0u) << "copies start without listeners";
}

namespace {
class Waiter : public Component {
  ENGINE_COMPONENT(Waiter)
 public:
  std::vector<std::string> log;
  // Passes through a game-time wait, a real-time wait and a nested routine, logging after each, so
  // the log shows how far it has got. After Inner is awaited, it goes on only once Inner has
  // finished.
  Routine Run() {
    co_await WaitForSeconds{0.5f};
    log.push_back("game");
    co_await WaitForSecondsRealtime{0.5f};
    log.push_back("real");
    co_await Inner();
    log.push_back("after-inner");
  }
  Routine Inner() {
    co_await NextFrame{};
    log.push_back("inner");
  }
};
}  // namespace

TEST_F(SceneTest, RoutinesRunOnBothClocksAndStopWithTheirObject) {
  GameObject& go = scene.CreateGameObject("W");
  Waiter& w = go.AddComponent<Waiter>();
  w.StartRoutine(w.Run());
  scene.Time().SetTimeScale(0.0f);
  // Ten seconds of real time pass, yet the first wait of half a second does not end, as it counts
  // scaled time.
  for (int i = 0; i < 100; ++i) scene.RunFrame(0.1);
  EXPECT_TRUE(w.log.empty()) << "game time stands still at time scale 0";
  scene.Time().SetTimeScale(1.0f);
  for (int i = 0; i < 5; ++i) scene.RunFrame(0.1);
  EXPECT_EQ(w.log, (std::vector<std::string>{"game"}));
  scene.Time().SetTimeScale(0.0f);
  // Six frames add 0.6 s of real time, enough for the half second that began once "game" was
  // logged, though game time is frozen again.
  for (int i = 0; i < 6; ++i) scene.RunFrame(0.1);
  EXPECT_EQ(w.log, (std::vector<std::string>{"game", "real"})) << "real time runs at time scale 0";
  scene.RunFrame(0.1);
  scene.RunFrame(0.1);
  EXPECT_EQ(w.log, (std::vector<std::string>{"game", "real", "inner", "after-inner"}));

  w.log.clear();
  w.StartRoutine(w.Run());
  go.SetActive(false);
  EXPECT_EQ(scene.Routines().RunningCount(), 0u);
  go.SetActive(true);
  scene.Time().SetTimeScale(1.0f);
  // Two seconds would be ample for the first wait, so an empty log means that reactivating the
  // object did not resume the routine.
  for (int i = 0; i < 20; ++i) scene.RunFrame(0.1);
  EXPECT_TRUE(w.log.empty()) << "deactivation stopped the routine for good";
}

namespace {
class Ticker : public Component {
  ENGINE_COMPONENT(Ticker)
 public:
  int ticks = 0;
  // Has no end of its own and adds one tick per frame, so it leaves the running count only when
  // something stops it.
  Routine Tick() {
    for (;;) {
      co_await NextFrame{};
      ++ticks;
    }
  }
  Routine DestroyOwnObject() {
    co_await NextFrame{};
    // Destroys the component whose routine is running. From here on the body touches no member and
    // only suspends once more, which leaves the scheduler to deal with a routine whose owner is
    // gone.
    Scene().DestroyImmediate(GetGameObject());
    co_await NextFrame{};
  }
};
}  // namespace

TEST_F(SceneTest, RoutinesStopWithTheirOwnComponentOnlyAndMayDestroyTheirOwner) {
  GameObject& a = scene.CreateGameObject("A");
  GameObject& b = scene.CreateGameObject("B");
  Ticker& ta = a.AddComponent<Ticker>();
  Ticker& tb = b.AddComponent<Ticker>();
  Ticker& tb2 = b.AddComponent<Ticker>();
  // The first ticker is listed twice and so runs two routines that share one counter; the other
  // two tickers sit on the same object.
  for (Ticker* t : {&ta, &ta, &tb, &tb2}) t->StartRoutine(t->Tick());
  scene.RunFrame(0.1);
  EXPECT_EQ(ta.ticks, 2) << "both of its routines ran";
  tb.SetEnabled(false);  // disabling keeps routines running; deactivation stops them
  a.SetActive(false);
  // Four routines were running. Deactivating the first object ends its two, while the disabled
  // ticker and its neighbour keep theirs.
  EXPECT_EQ(scene.Routines().RunningCount(), 2u);
  scene.RunFrame(0.1);
  EXPECT_EQ(ta.ticks, 2);
  EXPECT_EQ(tb.ticks, 2);
  EXPECT_EQ(tb2.ticks, 2);

  tb2.StartRoutine(tb2.DestroyOwnObject());
  scene.RunFrame(0.1);
  // Destroying the object from inside one of its routines ends three at once: the two tickers and
  // the routine that did it.
  EXPECT_EQ(scene.Routines().RunningCount(), 0u) << "its routines went with the object";
  scene.RunFrame(0.1);
  EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(SceneTest, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Component {
    ENGINE_COMPONENT(Thrower)
   public:
    void Awake() override { SetProcess(Process::Update, true); }
    void Update() override { throw std::runtime_error("boom"); }
  };
  GameObject& go = scene.CreateGameObject("T");
  go.AddComponent<Thrower>();
  Probe& p = AddProbe(go, "p", true);
  // Set up before the frame so that the exception logged during it is captured.
  LogCapture capture;
  scene.RunFrame(0.016);
  EXPECT_TRUE(capture.Contains(LogLevel::Exception, "boom"));
  // The throwing component was added first; the probe still gets its one Update, so the exception
  // did not end the frame.
  EXPECT_EQ(p.updateCount, 1);
}

TEST_F(SceneTest, FixedStepsFollowGameTime) {
  struct Stepper : Component {
    ENGINE_COMPONENT(Stepper)
   public:
    int steps = 0;
    void Awake() override { SetProcess(Process::FixedUpdate, true); }
    void FixedUpdate() override { ++steps; }
  };
  Stepper& s = scene.CreateGameObject("S").AddComponent<Stepper>();
  for (int i = 0; i < 50; ++i) scene.RunFrame(0.02);
  // Fifty frames of 0.02 s give one fixed step each, which rests on a default step of 0.02 s.
  EXPECT_EQ(s.steps, 50);
  scene.Time().SetTimeScale(0.0f);
  for (int i = 0; i < 50; ++i) scene.RunFrame(0.02);
  EXPECT_EQ(s.steps, 50);
  scene.Time().SetTimeScale(1.0f);
  scene.RunFrame(0.1);
  // One long frame catches up with 0.1 / 0.02 = 5 steps, raising the count from 50 to 55.
  EXPECT_EQ(s.steps, 55);
}

TEST_F(SceneTest, SystemsAreFoundByTheirOwnTypeOrABaseAndAnswersFollowAddSystem) {
  struct Counter : SceneSystem {};
  struct FineCounter : Counter {};
  struct Other : SceneSystem {};
  // Asked for before any is added: none, and a later AddSystem is still seen.
  EXPECT_EQ(scene.GetSystem<Counter>(), nullptr);
  Other& other = scene.AddSystem<Other>();
  // An unrelated system must not answer for Counter, even though the scene is no longer empty of
  // systems.
  EXPECT_EQ(scene.GetSystem<Counter>(), nullptr);
  FineCounter& fine = scene.AddSystem<FineCounter>();
  EXPECT_EQ(scene.GetSystem<Counter>(), &fine);  // through its base
  EXPECT_EQ(scene.GetSystem<FineCounter>(), &fine);
  EXPECT_EQ(scene.GetSystem<Other>(), &other);
  // The first match wins, as before the second was added.
  scene.AddSystem<Counter>();
  EXPECT_EQ(scene.GetSystem<Counter>(), &fine);
  // Another scene has its own answers.
  Scene second;
  EXPECT_EQ(second.GetSystem<Counter>(), nullptr);
  Counter& own = second.AddSystem<Counter>();
  EXPECT_EQ(second.GetSystem<Counter>(), &own);
  EXPECT_EQ(scene.GetSystem<Counter>(), &fine);
}

namespace {
// Has no tie to Component, so a lookup can reach it only through the runtime type of the object,
// which needs a virtual function here.
class Greeter {
 public:
  virtual ~Greeter() = default;
  virtual int Greet() const = 0;
};
class Animal : public Component {
  ENGINE_COMPONENT(Animal)
};
// Its Component part comes through Animal and its Greeter part is a separate base, so a Component
// pointer has to be adjusted, not just reinterpreted, to become a Greeter pointer.
class Dog : public Animal, public Greeter {
  ENGINE_COMPONENT(Dog)
 public:
  int Greet() const override { return 7; }
};
class Stone : public Component {
  ENGINE_COMPONENT(Stone)
};
}  // namespace

TEST_F(SceneTest, LookupsByTypeGiveDynamicCastsAnswersEveryTimeTheyAreAsked) {
  GameObject& go = scene.CreateGameObject("Kennel");
  // The order of adding matters: the dog is attached before the plain animal, so it is the first
  // match for Animal, and the stone in front must be passed over.
  Stone& stone = go.AddComponent<Stone>();
  Dog& dog = go.AddComponent<Dog>();
  Animal& animal = go.AddComponent<Animal>();
  Stone loose;  // never attached: no class id yet, answered by dynamic_cast
  // Twice each: the first answer of a class is worked out, the second read back.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(go.GetComponent<Dog>(), &dog);
    EXPECT_EQ(go.GetComponent<Animal>(), &dog);  // the first that is one, through its base
    // Casting to Component first hides the static type, so the answer has to come from what the
    // object is at run time.
    EXPECT_EQ(ComponentCast<Animal>(static_cast<Component*>(&animal)), &animal);
    EXPECT_EQ(ComponentCast<Dog>(static_cast<Component*>(&animal)), nullptr);
    EXPECT_EQ(ComponentCast<Animal>(static_cast<Component*>(&stone)), nullptr);
    // An interface beside Component: a cross-cast that lands on the right subobject.
    const Greeter* greeter = go.GetComponent<Greeter>();
    ASSERT_EQ(greeter, static_cast<const Greeter*>(&dog));
    EXPECT_EQ(greeter->Greet(), 7);
    EXPECT_EQ(ComponentCast<Greeter>(static_cast<Component*>(&stone)), nullptr);
    const Component& constDog = dog;
    EXPECT_EQ(ComponentCast<Animal>(&constDog), static_cast<const Animal*>(&dog));
    EXPECT_EQ(ComponentCast<Stone>(static_cast<Component*>(&loose)), &loose);
    EXPECT_EQ(ComponentCast<Dog>(static_cast<Component*>(&loose)), nullptr);
    std::vector<Animal*> animals;
    go.GetComponents(animals);
    // Matches come in the order of attachment, with the dog included through its base and the
    // stone left out.
    EXPECT_EQ(animals, (std::vector<Animal*>{&dog, &animal}));
  }
  EXPECT_EQ(ComponentCast<Stone>(static_cast<Component*>(nullptr)), nullptr);
  EXPECT_NE(dog.TypeId(), animal.TypeId());
  EXPECT_EQ(loose.TypeId(), kMaxComponentTypes);
}

namespace {
class PoseWatcher : public Component {
  ENGINE_COMPONENT(PoseWatcher)
 public:
  int told = 0;
  // The watcher asks for notices when enabled, so only pose changes after that are counted in
  // told.
  void OnEnable() override { GetGameObject().WatchTransform(true); }
  void OnTransformChanged() override { ++told; }
};
}  // namespace

TEST_F(SceneTest, AWorldPoseWrittenAgainUnchangedTellsNoWatcher) {
  GameObject& parent = scene.CreateGameObject("Parent");
  parent.GetTransform().SetPosition({1, 0, 0});
  parent.GetTransform().SetRotation(Quaternion::Euler({0, 30, 0}));
  GameObject& child = scene.CreateGameObject("Child", &parent.GetTransform());
  // Added after the parent has its first pose, so those writes are not in the count.
  PoseWatcher& w = child.AddComponent<PoseWatcher>();
  Transform& t = child.GetTransform();
  const Quaternion turn = Quaternion::Euler({0, 75, 0});
  t.SetPosition({3, 0, 2});
  t.SetRotation(turn);
  // Position and rotation are set by separate calls, and each one tells the watcher once.
  EXPECT_EQ(w.told, 2);
  t.SetPosition({3, 0, 2});
  t.SetRotation(turn);
  EXPECT_EQ(w.told, 2) << "the same local pose again";
  // Once the parent has moved, the same world pose is a new local one.
  parent.GetTransform().SetPosition({2, 0, 0});
  // The watcher sits on the child, so a move of the parent alone is reported to it as well.
  EXPECT_EQ(w.told, 3);
  // Seen from the parent, before its rotation is undone, the offset was (2, 0, 2) and is now (1,
  // 0, 2). The local position therefore changes, and the write is reported.
  t.SetPosition({3, 0, 2});
  EXPECT_EQ(w.told, 4);
  EXPECT_NEAR(t.Position().x, 3.0f, 1e-5f);
  EXPECT_NEAR(t.Position().z, 2.0f, 1e-5f);
}
