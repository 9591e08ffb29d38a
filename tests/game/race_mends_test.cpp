// Faults found in play, on the shipped sections: the player's walk to the finish,
// a touch the system cancels, and a revive after a defeat at a door.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "arena/door.h"
#include "arena/win_zone.h"
#include "arena/zone.h"
#include "characters/character.h"
#include "characters/input_controller.h"
#include "characters/player.h"
#include "characters/special_attack.h"
#include "characters/walker.h"
#include "core/core_controller.h"
#include "core/section.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "scenes/race_scene.h"
#include "toolkit/vibration/vibration_manager.h"

namespace tilerush {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class RaceMendsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    toolkit::VibrationManager::LogEnabled = false;
    engine::Log::SetEchoToStderr(false);
  }
  void TearDown() override { toolkit::VibrationManager::LogEnabled = true; }

  /// A race on the section `name` of the shipped data, warmed up and started.
  void Start(const std::string& name, uint32_t seed = 5) {
    engine::GlobalRandom::Seed(seed);
    RaceSceneOptions options;
    options.coreSeed = seed;
    race_ = std::make_unique<RaceScene>(options);
    Section* section = race_->Data().FindSection(name);
    ASSERT_NE(section, nullptr) << name;
    race_->Scene().RunFrame(kFrame);
    Core().debugForcedLevel = {engine::Ref<Section>(section)};
    Core().Warmup(0);
    race_->Scene().RunFrame(kFrame);
    Core().Go();
  }

  CoreController& Core() const { return race_->Core(); }
  Player& ThePlayer() const { return *Core().CurrentPlayer(); }
  Character& PlayerChara() const { return *ThePlayer().character; }
  bool InState(const toolkit::GameStateType& state) const {
    return Core().GameStateMachine.CurrentState() == &state;
  }
  template <class Done>
  bool RunUntil(double seconds, Done done) {
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame) && !done(); ++frame)
      race_->Scene().RunFrame(kFrame);
    return done();
  }
  /// The zone of the raced section whose next zone holds the win zone.
  Zone* LastZoneBeforeTheFinish() const {
    for (const auto& ref : Core().CurrentSection()->zonesTile)
      if (Zone* z = ref.Get(); z != nullptr && z->nextZone && z->nextZone->winZone) return z;
    return nullptr;
  }

  /// The player, holding enough tiles, steps into its door's trigger (just before the
  /// door's own object, which stands at the start of the bridge) and goes through.
  void StepIntoDoor(Character& chara) {
    Door& door = *chara.targetDoor;
    chara.ForceGoNextZone();  // enough tiles: the door opens
    const engine::Transform& t = door.GetTransform();
    ThePlayer().GetTransform().SetPosition(t.Position() - t.Forward() * kTriggerOffset);
  }
  static constexpr float kTriggerOffset = 0.75f;  ///< the shipped doors' trigger, before the bridge

  std::unique_ptr<RaceScene> race_;
};

// The winner crosses its door into the final zone and must reach the finish through
// the bridge's corridor; a single straight aim ran into its walls for ever.
TEST_F(RaceMendsTest, APlayerWinningThroughItsDoorWalksToTheFinishAndCelebratesThere) {
  for (const char* name : {"meadow", "maze", "twin_lanes", "river", "fortress", "fixed/first_steps"}) {
    SCOPED_TRACE(name);
    Start(name);
    Zone* last = LastZoneBeforeTheFinish();
    ASSERT_NE(last, nullptr);
    Character& chara = PlayerChara();
    if (chara.curZone.Get() != last) chara.SetZone(last);  // handed a door of the last zone
    ASSERT_NE(chara.targetDoor.Get(), nullptr);
    StepIntoDoor(chara);
    ASSERT_TRUE(RunUntil(1.0, [&] { return chara.isWin(); }));
    ASSERT_TRUE(RunUntil(30.0, [&] { return chara.makeWaveVictory(); })) << "never reached the finish";
    engine::Vector3 here = ThePlayer().GetTransform().Position();
    const engine::Vector3 finish = last->nextZone->winZone->GetTransform().Position();
    here.y = finish.y;
    EXPECT_LT(engine::Vector3::Distance(here, finish), Player::kWinArrivalDistance);
    EXPECT_TRUE(InState(Core().GS_WON));
  }
}

// A touch taken away by the system ends the touch: the walker stops and nothing is
// launched; a later touch that begins on the interface then moves nothing.
TEST_F(RaceMendsTest, ACancelledTouchStopsThePlayerWithoutLaunchingAndLeavesNoTouchBehind) {
  Start("meadow");
  engine::Input& input = race_->Input();
  Walker& walker = *ThePlayer().walker;
  input.TouchDown(0, {540, 960});
  race_->Scene().RunFrame(kFrame);
  input.TouchMove(0, {280, 960});
  race_->Scene().RunFrame(kFrame);
  RunUntil(1.0, [] { return false; });  // walks and charges
  ASSERT_LT(walker.GetVelocity().x, 0.0f);
  const float charge = PlayerChara().specialAttack->CurrentPoints();
  ASSERT_GT(charge, 0.0f);
  input.TouchCancel(0);
  race_->Scene().RunFrame(kFrame);
  EXPECT_FALSE(race_->Inputs().downValid());
  EXPECT_EQ(walker.GetVelocity(), engine::Vector3::Zero());
  EXPECT_FALSE(PlayerChara().specialAttack->isAttacking()) << "a cancel launches nothing";
  EXPECT_GE(PlayerChara().specialAttack->CurrentPoints(), charge) << "the charge is kept";
  // The next touch begins and ends normally: only its own lift launches.
  input.TouchDown(0, {540, 960});
  race_->Scene().RunFrame(kFrame);
  EXPECT_TRUE(race_->Inputs().downValid());
  input.TouchUp(0, {540, 960});
  race_->Scene().RunFrame(kFrame);
  EXPECT_TRUE(PlayerChara().specialAttack->isAttacking());
}

// Eliminated at a door, the player comes back where it stood with its door usable,
// and the race can be won again: by the player through its door, or by a rival, whose
// win ends the revived attempt in game over rather than leaving it started for ever.
TEST_F(RaceMendsTest, ARevivedPlayerIsBackInTheRaceAndTheLevelStillEnds) {
  Start("meadow");
  Character& chara = PlayerChara();
  // Nobody touches the screen: the rivals take the doors and the player is left behind.
  ASSERT_TRUE(RunUntil(300.0, [&] { return !chara.isAlive(); }));
  ASSERT_TRUE(InState(Core().GS_GAME_OVER));
  ASSERT_FALSE(Core().SomeoneWon());
  Zone* lostIn = chara.curZone.Get();
  Door* door = chara.targetDoor.Get();
  ASSERT_NE(door, nullptr);
  ASSERT_FALSE(door->CanBeUse);

  ASSERT_TRUE(Core().CanRevive());
  Core().Revive();
  EXPECT_TRUE(InState(Core().GS_STARTED));
  EXPECT_TRUE(chara.isAlive());
  EXPECT_TRUE(chara.isActive());
  EXPECT_EQ(chara.curZone.Get(), lostIn);
  EXPECT_TRUE(door->CanBeUse);
  EXPECT_TRUE(chara.specialAttack->IsActive);
  EXPECT_FALSE(Core().CanRevive()) << "one revive per attempt";

  // Through each door as soon as it holds one: in the next zone the survivors hold
  // every door, so it takes the one of the rival furthest behind (the shipped terms)
  // or waits for one to come free, and the race stays winnable.
  int zonesPassed = 0;
  const bool ended = RunUntil(300.0, [&] {
    if (InState(Core().GS_GAME_OVER) || InState(Core().GS_WON)) return true;
    Door* door = chara.targetDoor.Get();
    if (door != nullptr && door->curZone.Get() == chara.curZone.Get() && door->CanBeUse && !door->isUse()) {
      EXPECT_EQ(door->character(), &chara);
      const Zone* before = chara.curZone.Get();
      StepIntoDoor(chara);
      if (RunUntil(2.0, [&] { return chara.curZone.Get() != before; })) ++zonesPassed;
    }
    return false;
  });
  ASSERT_TRUE(ended);
  EXPECT_GE(zonesPassed, 2) << "went on through its own door and then another";
  EXPECT_TRUE(InState(Core().GS_WON));
  EXPECT_TRUE(chara.isWin());
  EXPECT_FALSE(Core().CanRevive());
}

// The revive's terms: the player comes back with its door open, shielded from stuns,
// its wave charged, while the rivals stand still; arriving late in a zone whose doors
// are all held, it takes the door of the rival furthest behind, who waits for one.
TEST_F(RaceMendsTest, ARevivedPlayerComesBackOnTheRevivesTermsAndFindsADoorAhead) {
  Start("meadow");
  ReviveDef& terms = race_->Data().coreDef->revive;
  terms = {};
  terms.tileShare = 1.0f;
  terms.shieldTime = 2.0f;
  terms.charge = 1.0f;
  terms.holdRivalsTime = 1.0f;
  terms.takeDoor = true;
  Character& chara = PlayerChara();
  ASSERT_TRUE(RunUntil(300.0, [&] { return !chara.isAlive(); }));
  ASSERT_TRUE(Core().CanRevive());
  std::vector<std::pair<Character*, engine::Vector3>> rivals;
  for (const auto& ref : Core().Characters())
    if (Character* c = ref.Get(); c != &chara && c->isAlive())
      rivals.emplace_back(c, c->GetTransform().Position());
  ASSERT_FALSE(rivals.empty());

  Core().Revive();
  EXPECT_TRUE(chara.haveEnough) << "the whole need: its door opens";
  EXPECT_GE(chara.nbrTile(), chara.nbrTileNeed);
  EXPECT_GE(chara.specialAttack->ReadyRatio(), 1.0f);
  EXPECT_TRUE(chara.isShielded());
  Character& rival = *rivals.front().first;
  chara.StunCharacter(rival);
  EXPECT_FALSE(chara.isStun()) << "shielded from a wave's stun";
  for (auto& [c, at] : rivals) EXPECT_TRUE(c->isHeld());
  RunUntil(0.9, [] { return false; });
  for (auto& [c, at] : rivals)
    EXPECT_LT(engine::Vector3::Distance(c->GetTransform().Position(), at), 0.05f) << "held where it stood";
  RunUntil(2.0, [] { return false; });
  bool moved = false;
  for (auto& [c, at] : rivals) {
    EXPECT_FALSE(c->isHeld());
    moved = moved || engine::Vector3::Distance(c->GetTransform().Position(), at) > 0.5f;
  }
  EXPECT_TRUE(moved) << "the rivals race on after the hold";
  EXPECT_FALSE(chara.isShielded());
  chara.StunCharacter(rival);
  EXPECT_TRUE(chara.isStun()) << "the shield is over";

  // Through its open door into the zone ahead, where every door is held.
  RunUntil(2.0, [&] { return !chara.isStun(); });
  Zone* next = chara.curZone->nextZone.Get();
  ASSERT_NE(next, nullptr);
  Character* behind = nullptr;
  for (const auto& ref : next->listChara) {
    Character* c = ref.Get();
    const Door* held = c != nullptr ? c->targetDoor.Get() : nullptr;
    if (held == nullptr || held->isUse() || held->curZone.Get() != next) continue;
    if (behind == nullptr || c->nbrTile() <= behind->nbrTile()) behind = c;
  }
  bool allHeld = true;
  for (const auto& ref : next->doors)
    allHeld = allHeld && ref->character() != nullptr && !ref->isUse() && ref->CanBeUse;
  ASSERT_TRUE(allHeld && behind != nullptr) << "the rivals ahead hold every door of their zone";
  Door* taken = behind->targetDoor.Get();
  StepIntoDoor(chara);
  ASSERT_TRUE(RunUntil(2.0, [&] { return chara.curZone.Get() == next; }));
  EXPECT_EQ(chara.targetDoor.Get(), taken);
  EXPECT_EQ(taken->character(), &chara);
  EXPECT_EQ(behind->targetDoor.Get(), nullptr) << "it waits for a door in its turn";
  EXPECT_TRUE(behind->isAlive());
}

TEST_F(RaceMendsTest, ReviveIsRefusedOnceARivalHasWon) {
  Start("meadow");
  Character& chara = PlayerChara();
  ASSERT_TRUE(RunUntil(600.0, [&] { return Core().SomeoneWon(); }));
  ASSERT_FALSE(chara.isAlive());
  ASSERT_TRUE(InState(Core().GS_GAME_OVER));
  EXPECT_FALSE(Core().CanRevive());
  int revives = 0;
  Core().onRevive.Add([&] { ++revives; });
  Core().Revive();
  EXPECT_EQ(revives, 0);
  EXPECT_FALSE(chara.isAlive());
  EXPECT_TRUE(InState(Core().GS_GAME_OVER)) << "a decided race is not started again";
}

}  // namespace
}  // namespace tilerush
