// How the AI's difficulty values change a race, on a shipped section with the player
// standing still: the reaction delay, the share of nearest-tile choices and the AI's
// own wave, each against the same AI without it.

#include <gtest/gtest.h>

#include <memory>

#include "ai/ai.h"
#include "ai/ai_manager.h"
#include "characters/character.h"
#include "characters/player.h"
#include "characters/special_attack.h"
#include "core/core_controller.h"
#include "core/section.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "scenes/race_scene.h"
#include "toolkit/vibration/vibration_manager.h"

namespace tilerush {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class AiRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    toolkit::VibrationManager::LogEnabled = false;
    engine::Log::SetEchoToStderr(false);
    engine::GlobalRandom::Seed(11);
    RaceSceneOptions options;
    options.coreSeed = 11;
    race_ = std::make_unique<RaceScene>(options);
    Section* section = race_->Data().FindSection("wide_plain");
    ASSERT_NE(section, nullptr);
    race_->Scene().RunFrame(kFrame);
    Core().debugForcedLevel = {engine::Ref<Section>(section)};
    Core().Warmup(0);
    race_->Scene().RunFrame(kFrame);
    ASSERT_EQ(race_->AIs().ListAI().size(), 3u);
    // Every AI plays the plain rules of the base record, unless a test says otherwise.
    for (AiDef& def : defs_) def = race_->Data().coreDef->ai;
    for (size_t i = 0; i < 3; ++i) Ai(i).UseDef(defs_[i]);
  }
  void TearDown() override { toolkit::VibrationManager::LogEnabled = true; }

  CoreController& Core() const { return race_->Core(); }
  AI& Ai(size_t i) const { return *race_->AIs().ListAI()[i]; }
  Character& Chara(size_t i) const { return *Ai(i).character; }
  void Run(double seconds) {
    for (int f = 0; f < static_cast<int>(seconds / kFrame); ++f) race_->Scene().RunFrame(kFrame);
  }

  /// Tiles the first AI takes from the floor or a rival in 12 s from the start, with
  /// `tweak` on its rules (a fresh race each time: the same seed, the same places);
  /// `early` runs first, from the start.
  template <class Tweak, class Early = void (*)()>
  int ClaimedByTheFirstAi(
      Tweak tweak, Early early = [] {}) {
    SetUp();
    tweak(defs_[0]);
    int claimed = 0;
    Chara(0).onTileClaimed.Add([&claimed](Tile&) { ++claimed; });
    Core().Go();
    early();
    Run(12.0);
    return claimed;
  }

  std::unique_ptr<RaceScene> race_;
  AiDef defs_[3];
};

// An AI waiting 1.5 s before each new tile target stands still at the start and takes
// far fewer tiles in the same time than the same AI, at the same place, reacting at once.
TEST_F(AiRulesTest, AReactionDelayKeepsTheAiIdleAfterEachTargetAndCostsItTiles) {
  const int quick = ClaimedByTheFirstAi([](AiDef& def) { def.reactionDelay = 0.0f; });
  const int slow = ClaimedByTheFirstAi([](AiDef& def) { def.reactionDelay = 1.5f; },
                                       [&] {
                                         Run(1.0);
                                         EXPECT_EQ(Ai(0).state(), StateAi::none)
                                             << "still taking in the start";
                                         EXPECT_NE(Ai(1).state(), StateAi::none);
                                       });
  EXPECT_LT(slow * 3, quick * 2) << quick << " against " << slow;
}

// Choosing the nearest tiles (at least minDistBestTile away), an AI makes short hops,
// each walked at the slow end of its input ratio (the ratio grows with the distance to
// the next corner): in the same time it claims fewer tiles than the same AI drawing its
// targets anywhere in the zone, whose long walks at full speed paint tiles all the way.
// The share is no strength by itself; the steps that raise it raise speed too.
TEST_F(AiRulesTest, NearestTileChoicesMakeShortSlowHopsAndClaimFewerTilesThanRandomOnes) {
  const int random = ClaimedByTheFirstAi([](AiDef& def) { def.nearTileShare = 0.0f; });
  const int nearest = ClaimedByTheFirstAi([](AiDef& def) { def.nearTileShare = 1.0f; });
  EXPECT_LT(nearest + nearest / 10, random) << nearest << " against " << random;
}

// With its own wave, a charged AI next to the player launches and stuns it (and takes
// the tiles around); without, the same AI at the same place launches nothing.
TEST_F(AiRulesTest, AnAiWithItsOwnWaveLaunchesAtARivalInReachAndStunsIt) {
  for (const bool waves : {false, true}) {
    SCOPED_TRACE(waves);
    SetUp();
    defs_[0].useSpecialAttack = waves;
    defs_[0].attackMinCharge = 0.5f;
    defs_[0].reactionDelay = 10.0f;  // stays where it is put
    Core().Go();
    Character& player = *Core().CurrentPlayer()->character;
    Ai(0).GetTransform().SetPosition(player.GetTransform().Position() + engine::Vector3(1.0f, 0.0f, 0.0f));
    Chara(0).ActiveSpecialAttack(true);
    Chara(0).specialAttack->ChargeTo(0.6f);
    int stunnedFrames = 0;
    for (int f = 0; f < 60; ++f) {
      race_->Scene().RunFrame(kFrame);
      stunnedFrames += player.isStun() ? 1 : 0;
    }
    EXPECT_EQ(stunnedFrames > 0, waves);
    EXPECT_EQ(Chara(0).specialAttack->CurrentPoints() < 0.5f, waves) << "a launch spends the charge";
  }
}

}  // namespace
}  // namespace tilerush
