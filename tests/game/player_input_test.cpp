// The player's finger: from the touch screen through the input controller and the
// joystick to the walker, the attack on lift, and the arrow and win walk.

#include <gtest/gtest.h>

#include <memory>

#include "arena/win_zone.h"
#include "character_fixture.h"
#include "characters/input_controller.h"
#include "characters/joystick_controller.h"
#include "characters/trigger_arrow_player.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "toolkit/ui/ui_input_blocker.h"
#include "toolkit/ui/ui_utils.h"

namespace tilerush::testing {
namespace {

/// Stands in for the core controller: the player listens only in the started state.
class FakeCore : public engine::Component, public IInputsListenerSource {
  ENGINE_COMPONENT(FakeCore)

 public:
  FakeCore() = default;
  FakeCore(const FakeCore& other) = default;
  // The player is handed out while `started` is true and null is returned otherwise, so a test
  // connects or cuts off the player by flipping one flag, with no state machine to run.
  toolkit::IInputsListener* GetCurrentInputsListener() const override {
    return started ? player.Get() : nullptr;
  }
  engine::Ref<Player> player;
  bool started = false;
};

// Each test begins with a player at the origin that has not had Go() called and a fake core that
// is not started; a test that wants steering has to set `started` and call Go() itself.
class PlayerInputTest : public RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    // The input and the canvas get the same 1000 by 1000 size, so a touch at a pixel meets the
    // element that AddUI placed at that pixel.
    input = &scene.AddSystem<engine::Input>(1000, 1000);
    engine::Canvas::SetScreenSize({1000, 1000});
    zone = &AddZone(1, 100);
    player = &AddPlayer(*zone, {0, 0, 0});
    engine::GameObject& core = scene.CreateGameObject("Core");
    fakeCore = &core.AddComponent<FakeCore>();
    fakeCore->player = player;
    controller = &core.AddComponent<InputController>();
    controller->core = fakeCore;
  }
  engine::Vector3 Velocity() const { return player->walker->GetVelocity(); }
  /// A screen-space element at `centre` (pixels) of `size`, carrying T.
  template <class T>
  void AddUI(engine::Vector2 centre, engine::Vector2 size) {
    // The canvas is made on first use and shared by later elements, so tests that add no interface
    // elements run without one.
    if (canvas == nullptr) {
      engine::GameObject& go =
          scene.CreateGameObject("Canvas", nullptr, std::make_unique<engine::RectTransform>());
      // Switched off while the Canvas is added and on again afterwards, so the object becomes
      // active with its component already attached.
      go.SetActive(false);
      go.AddComponent<engine::Canvas>();
      go.SetActive(true);
      canvas = &go.GetTransform();
    }
    engine::GameObject& go =
        scene.CreateGameObject("Element", canvas, std::make_unique<engine::RectTransform>());
    auto& rect = static_cast<engine::RectTransform&>(go.GetTransform());
    rect.SetSizeDelta(size);
    // Half the screen is taken off because the anchored position counts from the canvas centre:
    // pixel (100, 900) becomes (-400, 400).
    rect.SetAnchoredPosition(centre - engine::Vector2(500, 500));
    go.AddComponent<engine::Image>();
    // The element already carries an Image at this point, so for T = Image the second add is
    // skipped and it does not end up with two.
    if constexpr (!std::is_same_v<T, engine::Image>) go.AddComponent<T>();
  }

  engine::Input* input = nullptr;
  Zone* zone = nullptr;
  Player* player = nullptr;
  FakeCore* fakeCore = nullptr;
  InputController* controller = nullptr;
  engine::Transform* canvas = nullptr;
};

TEST_F(PlayerInputTest, TouchesReachThePlayerOnlyWhenTheStateListensAndTheCharacterIsActive) {
  struct Case {
    // `started` opens the path from the controller to the player and `go` makes the character
    // active; the cases show that either one alone moves nothing and that both together do.
    bool started, go;
    bool moves;
  };
  // Ordered so that Go() (which cannot be undone here) comes only after the not-yet-active case.
  for (const Case c : {Case{true, false, false}, Case{false, true, false}, Case{true, true, true}}) {
    fakeCore->started = c.started;
    if (c.go) player->Go();
    input->TouchDown(0, {500, 500});
    Frames(1);
    input->TouchMove(0, {500, 600});  // 100 px up: ratio 0.8 with the default joystick
    Frames(1);
    EXPECT_EQ(Velocity().SqrMagnitude() > 0.0f, c.moves) << c.started << c.go;
    if (c.moves) {
      EXPECT_NEAR(Velocity().z, 0.8f * def->playerDef.maxMoveSpeed, 1e-4f) << "screen up is world z";
      EXPECT_NEAR(Velocity().x, 0.0f, 1e-5f);
    }
    // Lifting at the end of each case leaves no finger down for the next one, whose TouchDown uses
    // finger 0 again.
    input->TouchUp(0, {500, 600});
    Frames(1);
    EXPECT_EQ(Velocity(), engine::Vector3::Zero());
    EXPECT_FALSE(controller->downValid());
  }
}

TEST_F(PlayerInputTest, AFingerRestingAtTouchDownStandsAndLiftingLaunchesTheAttack) {
  fakeCore->started = true;
  player->Go();
  input->TouchDown(0, {300, 300});
  // Three frames rather than one, so that a resting finger is seen to build up no movement over
  // time while its touch stays valid.
  Frames(3);
  EXPECT_EQ(Velocity(), engine::Vector3::Zero());
  EXPECT_TRUE(controller->downValid());
  input->TouchUp(0, {300, 300});
  Frames(1);
  EXPECT_EQ(Triggers(*player->character, "LevelUp"), 1);
  EXPECT_TRUE(player->character->specialAttack->isAttacking());
}

// A quick flick comes down and moves within one frame: the joystick's centre is
// where the finger came down, and the move already counts.
TEST_F(PlayerInputTest, TheJoystickCentreIsWhereTheFingerCameDownWithinItsFirstFrame) {
  fakeCore->started = true;
  player->Go();
  input->TouchDown(0, {300, 300});
  input->TouchMove(0, {300, 420});
  Frames(1);
  // The centre must be the down point (300, 300), not the moved point (300, 420). A centre taken
  // from the frame's last position would leave no offset, and the drag of 120 pixels would be
  // lost.
  EXPECT_EQ(player->joystick->refMouse(), engine::Vector2(300, 300));
  // No further touch events arrive, so any speed seen here stems from that first move.
  Frames(2);
  EXPECT_GT(Velocity().Magnitude(), 0.0f) << "the first frame's move steers";
}

TEST_F(PlayerInputTest, ATouchBeginningOnAButtonOrBlockerIsIgnoredForItsWholeLife) {
  fakeCore->started = true;
  player->Go();
  AddUI<engine::Button>({100, 100}, {100, 100});
  AddUI<toolkit::UIInputBlocker>({100, 900}, {100, 100});
  AddUI<engine::Image>({900, 900}, {100, 100});
  EXPECT_TRUE(toolkit::UIUtils::IsInputBlocked(scene, {100, 100}));
  // The blocker is 100 pixels wide around (100, 900), so it covers 50 to 150 across and 850 to 950
  // up; (120, 880) checks a point away from its centre.
  EXPECT_TRUE(toolkit::UIUtils::IsInputBlocked(scene, {120, 880}));
  EXPECT_FALSE(toolkit::UIUtils::IsInputBlocked(scene, {900, 900})) << "a plain image does not block";
  EXPECT_FALSE(toolkit::UIUtils::IsInputBlocked(scene, {500, 500}));

  for (const engine::Vector2 start : {engine::Vector2(100, 100), engine::Vector2(100, 900)}) {
    input->TouchDown(0, start);
    Frames(1);
    // The finger ends at x = 400, well past the element's edge at 150, so the touch can stay
    // ignored only if that was settled where it began.
    input->TouchMove(0, start + engine::Vector2(300, 0));  // dragged off the element
    Frames(2);
    EXPECT_EQ(Velocity(), engine::Vector3::Zero());
    input->TouchUp(0, start + engine::Vector2(300, 0));
    Frames(1);
    EXPECT_EQ(Triggers(*player->character, "LevelUp"), 0);
  }
  // The counterpart to the loop: a touch begun on the plain image steers as usual, so the
  // stillness above comes from the blocking elements and not from a dead input path.
  input->TouchDown(0, {900, 900});
  Frames(1);
  input->TouchMove(0, {1000, 900});
  Frames(1);
  EXPECT_GT(Velocity().x, 0.0f);
}

TEST_F(PlayerInputTest, ACancelledTouchEndsTheTouchAndALaterTouchOnAButtonMovesNothing) {
  fakeCore->started = true;
  player->Go();
  AddUI<engine::Button>({100, 100}, {100, 100});
  input->TouchDown(0, {500, 500});
  Frames(1);
  input->TouchMove(0, {600, 500});
  Frames(1);
  input->TouchCancel(0);
  Frames(2);
  EXPECT_FALSE(controller->downValid());
  EXPECT_EQ(Triggers(*player->character, "LevelUp"), 0);
  EXPECT_EQ(Velocity(), engine::Vector3::Zero()) << "the cancel stops the walker";
  // Begun on a button, dragged off it and lifted: neither steers nor launches.
  input->TouchDown(0, {100, 100});
  Frames(1);
  // The drag ends where the cancelled one did. Had the old centre (500, 500) survived the cancel,
  // this would read as a pull of 100 pixels to the right.
  input->TouchMove(0, {600, 500});
  Frames(1);
  input->TouchUp(0, {600, 500});
  Frames(1);
  EXPECT_EQ(Velocity(), engine::Vector3::Zero());
  EXPECT_EQ(Triggers(*player->character, "LevelUp"), 0);
}

TEST_F(PlayerInputTest, AWinnerWalksToTheWinZoneAndCelebratesThere) {
  fakeCore->started = true;
  player->Go();
  int victories = 0;
  player->onVictory.Add([&] { ++victories; });
  WinZone& finish = scene.CreateGameObject("Finish").AddComponent<WinZone>();
  // On the ground the finish is 5 units from the player (4 across, 3 ahead). Its height of 3 plays
  // no part in the arrival check below, which sets both heights to 0.
  finish.GetTransform().SetPosition({4, 3, 3});
  player->character->WinLevelZone(finish);
  EXPECT_EQ(victories, 1);
  EXPECT_FALSE(player->character->isActive());
  EXPECT_NEAR(Velocity().Magnitude(), def->ai.maxMoveSpeed, 1e-4f);
  // Input no longer steers.
  input->TouchDown(0, {500, 500});
  Frames(1);
  // This drag points left and down, away from the finish, so a walker still obeying the finger
  // would miss the distance check.
  input->TouchMove(0, {100, 100});
  Seconds(1.0f);
  const engine::Vector3 p = player->GetTransform().Position();
  EXPECT_LT(engine::Vector3::Distance({p.x, 0, p.z}, {4, 0, 3}), Player::kWinArrivalDistance);
  EXPECT_TRUE(player->character->makeWaveVictory());
  EXPECT_EQ(Velocity(), engine::Vector3::Zero());
}

TEST_F(PlayerInputTest, TheArrowShowsWhenWantedAndTriggersHideItWithoutForgettingTheWish) {
  engine::GameObject& arrow = *player->arrow;
  EXPECT_FALSE(arrow.ActiveSelf());
  player->ActiveArrow(true);
  EXPECT_TRUE(arrow.ActiveSelf());

  engine::GameObject& spot = scene.CreateGameObject("ArrowTrigger");
  auto& box = spot.AddComponent<engine::BoxCollider>();
  box.SetTrigger(true);
  box.SetSize({4, 4, 4});
  // With sides of 4 around z = 5 the box begins at z = 3, so the player at the origin starts
  // outside and has to walk in.
  spot.GetTransform().SetPosition({0, 0, 5});
  spot.AddComponent<TriggerArrowPlayer>().needActive = false;
  player->Go();
  player->walker->InputMove({0, 1, 0}, 1.0f, 5.0f);
  Seconds(0.6f);
  // Shown and wanted are separate: the trigger hides the arrow but leaves the wish, which lets a
  // later trigger call bring it back.
  EXPECT_FALSE(arrow.ActiveSelf());
  EXPECT_TRUE(player->ArrowNeedActive());
  player->TriggerNeedActiveArrow(true);
  EXPECT_TRUE(arrow.ActiveSelf());

  player->ActiveArrow(false);
  player->TriggerNeedActiveArrow(true);
  EXPECT_FALSE(arrow.ActiveSelf()) << "a trigger shows only a wanted arrow";
  player->character->LoseLevel();
  // The wish is set again after the loss, so the arrow stays hidden because of the lost character
  // and not because of the earlier ActiveArrow(false).
  player->ActiveArrow(true);
  EXPECT_FALSE(arrow.ActiveSelf()) << "no arrow for a character that lost";
}

}  // namespace
}  // namespace tilerush::testing
