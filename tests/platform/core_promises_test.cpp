// The engine core's documented promises: events and process lists changed while
// they are walked, the rotation maths against known values, the headless host.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/while_alive.h"
#include "platform/host/headless_host.h"
#include "platform/math/quaternion.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"

using namespace engine;

namespace {

// ---- Events changed during a dispatch -------------------------------------------------

TEST(EventPromiseTest, AListenerRemovedDuringADispatchIsNotCalledLaterInIt) {
  Event<> e;
  std::vector<std::string> seen;
  // The first listener captures b by reference because the handle exists only once the second Add
  // has returned. By the time Invoke runs, b holds the real handle.
  ListenerHandle b, c;
  e.Add([&] {
    seen.push_back("a");
    e.Remove(b);  // later in the list: must not run in this dispatch
  });
  b = e.Add([&] { seen.push_back("b"); });
  c = e.Add([&] { seen.push_back("c"); });
  e.Invoke();
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "c"}));
  // The second dispatch calls Remove(b) once more with a handle that is already gone. That must
  // change nothing, so a and c are still heard.
  seen.clear();
  e.Invoke();
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "c"})) << "and it stays removed";
}

// Traced from Invoke(0): the first listener logs 0 and dispatches again with 1, which logs 1 and
// then removes the third listener before its turn. Back at depth 0 the second listener does
// nothing and the third is gone, so 100 and 101 never appear.
TEST(EventPromiseTest, RemovalInsideANestedDispatchHoldsForTheOuterOne) {
  Event<int> e;
  std::vector<int> seen;
  ListenerHandle last;
  e.Add([&](int depth) {
    seen.push_back(depth);
    // The depth test also ends the recursion: at depth 1 the listener only logs.
    if (depth == 0) e.Invoke(1);  // the inner dispatch removes `last`
  });
  e.Add([&](int depth) {
    if (depth == 1) e.Remove(last);
  });
  last = e.Add([&](int depth) { seen.push_back(100 + depth); });
  e.Invoke(0);
  EXPECT_EQ(seen, (std::vector<int>{0, 1})) << "neither the inner nor the outer dispatch calls it";
  EXPECT_EQ(e.ListenerCount(), 2u);
}

// Clear also removes the listener that is running at the time, so its body must be able to finish
// and even add another. The log is not emptied between the two calls: the first adds "a", the
// second only "late".
TEST(EventPromiseTest, ClearDuringADispatchStopsTheRestAndAddedListenersWaitForTheNext) {
  Event<> e;
  std::vector<std::string> seen;
  e.Add([&] {
    seen.push_back("a");
    e.Clear();
    e.Add([&] { seen.push_back("late"); });
  });
  e.Add([&] { seen.push_back("b"); });
  e.Invoke();
  EXPECT_EQ(seen, (std::vector<std::string>{"a"}));
  e.Invoke();
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "late"}));
}

class Listener : public Component {
  ENGINE_COMPONENT(Listener)

 public:
  std::vector<int> heard;
  void Hear(int v) { heard.push_back(v); }
};

TEST(EventPromiseTest, AWhileAliveListenerReachesItsObjectOnlyWhileItLives) {
  Scene scene;
  GameObject& go = scene.CreateGameObject("L");
  Listener& l = go.AddComponent<Listener>();
  Event<int> e;
  // Both forms are covered: a member function given as a template argument, and a callable that
  // receives the object as its first parameter. Invoke(3) therefore logs 3 and then -3.
  e.Add(WhileAlive<&Listener::Hear>(&l));
  e.Add(WhileAlive(&l, [](Listener& self, int v) { self.Hear(-v); }));
  e.Invoke(3);
  EXPECT_EQ(l.heard, (std::vector<int>{3, -3}));
  scene.DestroyImmediate(go);
  e.Invoke(4);  // must not reach the destroyed listener
  // The event does not drop entries whose object has died. Both wrappers stay registered, and it
  // is their own check that stops the call.
  EXPECT_EQ(e.ListenerCount(), 2u);
  // Kept in place by the event: small and trivially copyable, so adding it allocates nothing.
  using Made = decltype(WhileAlive<&Listener::Hear>(static_cast<Listener*>(nullptr)));
  // The null pointer above stands inside decltype and is never evaluated; only the type of the
  // wrapper is measured, at compile time.
  static_assert(std::is_trivially_copyable_v<Made> && sizeof(Made) <= 16);
}

// ---- Process lists changed during a walk ------------------------------------------------

class Member : public Component {
  ENGINE_COMPONENT(Member)

 public:
  explicit Member(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
  std::string name;
  // Borrowed from the fixture and shared by its members, so the order of the entries is the order
  // of the walk.
  std::vector<std::string>* log;
  Member* wakes = nullptr;  ///< asked into the list during this one's Update
  Member* stops = nullptr;  ///< taken out of the list during this one's Update
  void Update() override {
    // The name is logged before the list is changed, so a member's own turn is on record whatever
    // it then does to the others.
    log->push_back(name);
    if (wakes != nullptr) wakes->SetProcess(Process::Update, true);
    if (stops != nullptr) stops->SetProcess(Process::Update, false);
  }
};

class ProcessListPromiseTest : public ::testing::Test {
 protected:
  // Members that update join the list in the order of these calls, which the expected logs rely
  // on. One added with false exists in the scene but is not walked until something asks it in.
  Member& Add(const std::string& name, bool updates) {
    Member& m = scene.CreateGameObject(name).AddComponent<Member>(name, &log);
    m.SetProcess(Process::Update, updates);
    return m;
  }
  // The log is emptied first, so the returned copy holds the calls of this one frame.
  std::vector<std::string> Frame() {
    log.clear();
    scene.RunFrame(0.016);
    return log;
  }
  Scene scene;
  std::vector<std::string> log;
};

TEST_F(ProcessListPromiseTest, AMemberJoiningDuringAWalkWaitsForTheNextWalk) {
  Member& a = Add("a", true);
  Add("b", true);
  Member& late = Add("late", false);
  a.wakes = &late;
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "b"}));
  a.wakes = nullptr;
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "b", "late"}));
}

// When a takes b out, b is still ahead in the walk and must be passed over without losing c.
// Clearing stops before the second frame keeps a from removing b again.
TEST_F(ProcessListPromiseTest, AMemberLeavingDuringAWalkIsSkippedAndCanRejoin) {
  Member& a = Add("a", true);
  Member& b = Add("b", true);
  Add("c", true);
  a.stops = &b;
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "c"}));
  a.stops = nullptr;
  b.SetProcess(Process::Update, true);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "c", "b"})) << "a member that rejoins comes last";
}

// ---- Rotation maths against known values ------------------------------------------------

void ExpectNear(const Vector3& got, const Vector3& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

TEST(RotationMathsTest, EulerAnglesTurnAxesAsExpectedAndComeBack) {
  // About 0.7071, the sine and cosine of 45 degrees, for the case that turns forward halfway to
  // the right.
  const float h = std::sqrt(0.5f);
  const struct {
    Vector3 euler;
    Vector3 input;
    Vector3 turned;
  } cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},  // yaw: forward turns to the right
      {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch: forward turns down
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // roll: right turns up
      {{0, 45, 0}, {0, 0, 1}, {h, 0, h}},
      {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // pitched straight down, yaw does not matter
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // roll first, then yaw: right goes up and stays
  };
  for (const auto& c : cases) {
    const std::string what = "Euler(" + std::to_string(c.euler.x) + ", " + std::to_string(c.euler.y) + ", " +
                             std::to_string(c.euler.z) + ")";
    ExpectNear(Quaternion::Euler(c.euler) * c.input, c.turned, what);
  }
  // The angles themselves are not compared, because several triples describe one rotation: a yaw
  // of 359 may come back as -1. Comparing the rebuilt rotations accepts either.
  const Vector3 angles[] = {{10, 20, 30}, {-30, 170, 5}, {0, 359, 0}, {45, 0, -60}};
  for (const Vector3& e : angles) {
    const Quaternion q = Quaternion::Euler(e);
    const Quaternion back = Quaternion::Euler(q.EulerAngles());
    EXPECT_LT(Quaternion::Angle(q, back), 0.01f) << "EulerAngles then Euler gives the same rotation";
  }
}

TEST(RotationMathsTest, LookRotationPointsForwardAndKeepsUpRight) {
  const struct {
    Vector3 forward;
    Vector3 up;
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}}, {{1, -1, 1}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 0}}};
  // Forward need not have unit length or be square to up, so it is normalised before comparing.
  // For (1, -1, 1) the up axis tilts to about (0.41, 0.82, 0.41): square to forward, and its dot
  // product with the asked up is 0.82.
  for (const auto& c : cases) {
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    ExpectNear(q * Vector3::Forward(), c.forward.Normalized(), "forward");
    const Vector3 up = q * Vector3::Up();
    EXPECT_NEAR(Vector3::Dot(up, c.forward.Normalized()), 0.0f, 1e-4f) << "up stays square to forward";
    EXPECT_GT(Vector3::Dot(up, c.up), 0.0f) << "and on the side of the asked up";
  }
  ExpectNear(Quaternion::LookRotation({0, 0, 1}) * Vector3::Right(), Vector3::Right(), "identity");
}

TEST(RotationMathsTest, SlerpMovesAtAnEvenAngleTheShortWay) {
  const Quaternion a = Quaternion::Identity();
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  const float ts[] = {0.0f, 0.25f, 0.5f, 1.0f};
  // The quarter point is what tells an even turn from a normalised straight blend: 22.5 degrees is
  // wanted, while the blend would give about 21.6. Halfway the two agree.
  for (const float t : ts) {
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, t)), 90.0f * t, 1e-2f) << "t = " << t;
  }
  ExpectNear(Quaternion::Slerp(a, b, 0.5f) * Vector3::Forward(), {std::sqrt(0.5f), 0, std::sqrt(0.5f)},
             "half way");
  // The same rotation written with the opposite sign: still the short way (20 degrees, not 340).
  const Quaternion c = Quaternion::Euler(0, 20, 0);
  // Negating all four parts leaves the rotation the same but puts it on the far side for a blend.
  // Without a sign flip inside Slerp, the halfway point would be 170 degrees from the start
  // instead of 10.
  const Quaternion negC{-c.x, -c.y, -c.z, -c.w};
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, negC, 0.5f)), 10.0f, 1e-2f);
  // The last argument is a limit in degrees: 30 of the 90 are taken here, while the 120 below
  // exceeds the whole distance and must not overshoot.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(a, b, 30.0f), a), 30.0f, 1e-2f);
  EXPECT_LT(Quaternion::Angle(Quaternion::RotateTowards(a, b, 120.0f), b), 1e-3f)
      << "a step past the target lands on it";
}

// ---- The headless host ---------------------------------------------------------------

class Counter : public Component {
  ENGINE_COMPONENT(Counter)

 public:
  int updates = 0;
  int fixedSteps = 0;
  bool quit = false;
  // Joins both lists, so one frame can be counted by its updates and by the fixed steps it took.
  void Awake() override {
    SetProcess(Process::Update, true);
    SetProcess(Process::FixedUpdate, true);
  }
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixedSteps; }
  void OnApplicationQuit() override { quit = true; }
};

TEST(HeadlessHostTest, RunsFixedFramesFeedsInputFirstAndStopsWhenAsked) {
  Scene scene;
  Counter& counter = scene.CreateGameObject("Counter").AddComponent<Counter>();
  HeadlessHost host(scene, {.frameTime = 0.01, .pacedToRealTime = false});
  std::vector<int> updatesSeenBefore;
  // Frame i must find exactly i updates done, which holds only if this hook runs before the
  // scene's own update.
  host.beforeFrame = [&] { updatesSeenBefore.push_back(counter.updates); };

  EXPECT_EQ(host.Run(10), 10);
  EXPECT_EQ(counter.updates, 10);
  EXPECT_EQ(updatesSeenBefore, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}))
      << "input comes before each frame";
  EXPECT_NEAR(scene.Time().RealTime(), 0.1, 1e-9) << "the real clock advances by the frame time";
  EXPECT_NEAR(scene.Time().GameTime(), 0.1, 1e-6) << "game time sums the (float) frame durations";
  // No fixed step is set here, so this relies on the scene's default of 0.02 s: one step for every
  // two frames of 0.01 s.
  EXPECT_EQ(counter.fixedSteps, 5) << "0.1 s holds five 0.02 s physics steps";

  // Ten updates are already counted, so the frames bring 11, 12 and 13, and the run ends after the
  // third, far below its limit of 100.
  EXPECT_EQ(host.Run(100, [&] { return counter.updates >= 13; }), 3) << "the stop test runs after each frame";
  EXPECT_EQ(host.Run(0), 0);
  host.Quit();
  EXPECT_TRUE(counter.quit);
}

// The clocks are compared exactly, without a tolerance: the same additions in the same order must
// give the same bits, even for 1/30, which a double cannot hold exactly. Each run builds its own
// scene, so nothing carries over.
TEST(HeadlessHostTest, TwoRunsWithTheSameFramesAgree) {
  const auto run = [] {
    Scene scene;
    scene.CreateGameObject("Counter").AddComponent<Counter>();
    HeadlessHost host(scene, {.frameTime = 1.0 / 30.0, .pacedToRealTime = false});
    host.Run(45);
    return std::vector<double>{scene.Time().GameTime(), scene.Time().RealTime(), scene.Time().FixedTime(),
                               static_cast<double>(scene.Time().FrameCount())};
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
