// Whole races on the starter content, headless: the core controller, the characters,
// the AI and the bot playing the player through the touch input.

#include <gtest/gtest.h>

#include <vector>

#include "characters/character.h"
#include "characters/player.h"
#include "core/core_controller.h"
#include "core/section.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "scenes/autoplay/autoplay_bot.h"
#include "scenes/race_scene.h"
#include "toolkit/vibration/vibration_manager.h"

namespace tilerush {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMaxFrames = 60 * 600;

class RaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    toolkit::VibrationManager::LogEnabled = false;
    engine::Log::SetEchoToStderr(false);
  }
  void TearDown() override { toolkit::VibrationManager::LogEnabled = true; }

  /// A scene whose core and global sources are seeded with `seed`, warmed up and started.
  RaceScene& Start(uint32_t seed) {
    engine::GlobalRandom::Seed(seed);
    RaceSceneOptions options;
    options.coreSeed = seed;
    race_ = std::make_unique<RaceScene>(options);
    race_->Scene().RunFrame(kFrame);
    Core().Warmup(0);
    race_->Scene().RunFrame(kFrame);
    Core().Go();
    return *race_;
  }

  CoreController& Core() const { return race_->Core(); }
  bool InState(const toolkit::GameStateType& state) const {
    return Core().GameStateMachine.CurrentState() == &state;
  }

  /// Runs frames (the bot playing when given) until `done` or the frame cap.
  template <class Done>
  void RunUntil(AutoplayBot* bot, Done done) {
    for (int frame = 0; frame < kMaxFrames && !done(); ++frame) {
      if (bot != nullptr) bot->Tick();
      race_->Scene().RunFrame(kFrame);
    }
    ASSERT_TRUE(done()) << "the race did not end within " << kMaxFrames << " frames";
  }

  int Winners() const {
    int n = 0;
    for (const auto& ref : Core().Characters())
      if (ref->isWin()) ++n;
    return n;
  }

  /// Exactly one winner, and every other character out of the race.
  void ExpectOneWinnerAndTheRestLost() const {
    ASSERT_EQ(Winners(), 1);
    for (const auto& ref : Core().Characters()) {
      if (!ref->isWin()) {
        EXPECT_FALSE(ref->isAlive()) << "character " << ref->idChara();
      }
    }
  }

  std::unique_ptr<RaceScene> race_;
};

TEST_F(RaceTest, ABotRaceEndsWithOneWinnerTheOthersLostAndTheMatchingState) {
  for (const uint32_t seed : {3u, 7u, 11u}) {
    SCOPED_TRACE(seed);
    Start(seed);
    ASSERT_GE(Core().Characters().size(), 2u);
    AutoplayBot bot(race_->Scene(), Core(), seed);
    RunUntil(&bot, [&] { return Winners() > 0; });
    ExpectOneWinnerAndTheRestLost();
    const bool playerWon = Core().CurrentPlayer()->character->isWin();
    EXPECT_TRUE(InState(playerWon ? Core().GS_WON : Core().GS_GAME_OVER));
  }
}

TEST_F(RaceTest, APlayerLeftStandingIsEliminatedAndARivalWinsTheRest) {
  Start(5);
  Character& player = *Core().CurrentPlayer()->character;
  // Nobody touches the screen: the rivals fill the doors and the player is left behind.
  RunUntil(nullptr, [&] { return !player.isAlive(); });
  EXPECT_FALSE(player.isWin());
  EXPECT_TRUE(InState(Core().GS_GAME_OVER));
  EXPECT_EQ(Winners(), 0) << "eliminated at a door, not beaten to the end";
  RunUntil(nullptr, [&] { return Winners() > 0; });
  ExpectOneWinnerAndTheRestLost();
  EXPECT_TRUE(InState(Core().GS_GAME_OVER));
}

TEST_F(RaceTest, AReplayAfterGameOverRebuildsTheSameSectionsAndAReviveComesOncePerAttempt) {
  Start(5);
  Character& player = *Core().CurrentPlayer()->character;
  RunUntil(nullptr, [&] { return InState(Core().GS_GAME_OVER); });
  const std::vector<engine::Ref<Section>> played = Core().CurrentLevelPrefabs();

  int revives = 0;
  Core().onRevive.Add([&] { ++revives; });
  ASSERT_TRUE(Core().CanRevive());
  Core().Revive();
  EXPECT_TRUE(InState(Core().GS_STARTED));
  EXPECT_EQ(Core().GetCurrentInputsListener(), Core().CurrentPlayer());
  EXPECT_TRUE(Core().ReviveDone());
  EXPECT_FALSE(Core().CanRevive()) << "one revive per attempt";
  EXPECT_EQ(revives, 1);
  EXPECT_TRUE(player.isAlive()) << "the player is back in the race";

  Core().Warmup(Core().CurrentLevelIdx());  // the retry
  EXPECT_EQ(Core().CurrentLevelPrefabs(), played);
  EXPECT_TRUE(Core().CanRevive()) << "a new attempt offers a revive again";
  EXPECT_TRUE(InState(Core().GS_WARMUP));
  EXPECT_EQ(Core().GetCurrentInputsListener(), nullptr);
}

}  // namespace
}  // namespace tilerush
