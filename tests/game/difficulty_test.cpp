// The difficulty as data: the AI steps along the curve over the level index, the
// reader's faults, the warm-up handing each AI its level's rules; and the balance
// table computed from a small fixed set of races.

#include <gtest/gtest.h>

#include <memory>

#include "ai/ai.h"
#include "ai/ai_manager.h"
#include "content/core_def_reader.h"
#include "content/game_data.h"
#include "content/json_values.h"
#include "core/core_controller.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "scenes/balance_report.h"
#include "scenes/race_scene.h"
#include "toolkit/vibration/vibration_manager.h"

namespace tilerush {
namespace {

TEST(DifficultyTest, TheShippedCurveGivesEachLevelItsStepAndRepeatsItsTailWithBreathers) {
  engine::Scene scene;
  content::Report report;
  content::GameData data;
  ASSERT_TRUE(content::LoadGameData(scene, content::DefaultDataDir(), report, data));
  const CoreDef& def = *data.coreDef;
  ASSERT_EQ(def.aiSteps.size(), 6u);
  // Level index to step: gentle first levels, rising, a breather in each ten, and
  // from 40 on the tens of 30-39 over again.
  const struct {
    int64_t level;
    int32_t step;
  } table[] = {{0, 0},  {4, 0},  {6, 1},  {12, 2}, {16, 0}, {22, 3},  {26, 1}, {32, 4},
               {36, 1}, {39, 3}, {40, 2}, {42, 4}, {46, 1}, {199, 3}, {-3, 0}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.level);
    EXPECT_EQ(def.aiCurve.StepFor(row.level), row.step);
    EXPECT_EQ(&def.AiFor(row.level), &def.aiSteps[static_cast<size_t>(row.step)]);
  }
  // Each step is a stronger opponent than the one before; the first two never attack.
  for (size_t s = 1; s < def.aiSteps.size(); ++s) {
    EXPECT_GT(def.aiSteps[s].maxMoveSpeed, def.aiSteps[s - 1].maxMoveSpeed) << s;
    EXPECT_LE(def.aiSteps[s].reactionDelay, def.aiSteps[s - 1].reactionDelay) << s;
  }
  EXPECT_FALSE(def.aiSteps[0].useSpecialAttack);
  EXPECT_FALSE(def.aiSteps[1].useSpecialAttack);
  EXPECT_TRUE(def.aiSteps.back().useSpecialAttack);
  // A step keeps what it does not set from the base rules.
  EXPECT_EQ(def.aiSteps[0].minDistBestTile, def.ai.minDistBestTile);
}

TEST(DifficultyTest, ACurveWithoutStepsPlaysTheBaseRulesAndBadCurvesAreRefused) {
  CoreDef def;
  EXPECT_EQ(def.aiCurve.StepFor(7), -1);
  EXPECT_EQ(&def.AiFor(7), &def.ai);

  content::Json core = content::LoadJsonFile(content::DefaultDataDir() / "core/core_def.json");
  const auto read = [&](const content::Json& curve) {
    content::Json j = core;
    j["aiCurve"] = curve;
    return content::ReadCoreDef(j);
  };
  const AiCurve curve = read(content::Json{{"steps", {0, 5, 2}}, {"repeatFrom", 1}}).def->aiCurve;
  EXPECT_EQ(curve.StepFor(3), 5);  // past the list: 5, 2, 5, 2 ...
  EXPECT_EQ(curve.StepFor(4), 2);
  EXPECT_EQ(curve.StepFor(5), 5);
  for (const content::Json& bad : {content::Json{{"steps", {0, 6}}}, content::Json{{"steps", {0, -1}}},
                                   content::Json{{"steps", content::Json::array()}},
                                   content::Json{{"steps", {0, 1}}, {"repeatFrom", 2}}}) {
    SCOPED_TRACE(bad.dump());
    EXPECT_THROW(read(bad), content::JsonError);
  }
}

TEST(DifficultyTest, TheWarmUpHandsEachAiTheRulesOfItsLevel) {
  toolkit::VibrationManager::LogEnabled = false;
  engine::Log::SetEchoToStderr(false);
  engine::GlobalRandom::Seed(3);
  RaceSceneOptions options;
  options.coreSeed = 3;
  RaceScene race(options);
  race.Scene().RunFrame(1.0 / 60.0);
  const CoreDef& def = *race.Data().coreDef;
  for (const int64_t level : {0, 32}) {
    race.Core().Warmup(level);
    race.Scene().RunFrame(1.0 / 60.0);
    ASSERT_FALSE(race.AIs().ListAI().empty());
    for (const auto& ai : race.AIs().ListAI()) EXPECT_EQ(&ai->Def(), &def.AiFor(level)) << level;
  }
  toolkit::VibrationManager::LogEnabled = true;
}

LevelReport Race(const char* skill, int64_t level, const char* section, bool won, double duration,
                 bool eliminated, int32_t stuns) {
  LevelReport r;
  r.skill = skill;
  r.levelIndex = level;
  r.sections = {section};
  r.player = won ? "won" : "lost";
  r.duration = duration;
  if (eliminated) r.eliminated.push_back({1, 0, duration / 2});
  r.stuns = stuns;
  return r;
}

TEST(BalanceReportTest, TheTableGroupsRacesBySkillLevelRangeAndSection) {
  const std::vector<LevelReport> races = {
      Race("novice", 0, "meadow", true, 40, true, 2),   Race("novice", 3, "maze", true, 60, true, 4),
      Race("novice", 4, "meadow", false, 50, false, 0), Race("novice", 35, "maze", false, 70, true, 6),
      Race("expert", 1, "meadow", true, 30, true, 1),
  };
  const BalanceTable table = BalanceReport::Compute(races);

  ASSERT_EQ(table.byLevels.size(), 3u);  // novice 0-4, novice 31-59, expert 0-4
  const BalanceRow& early = table.byLevels[0];
  EXPECT_EQ(early.skill, "novice");
  EXPECT_EQ(early.group, "levels 0-4");
  EXPECT_EQ(early.races, 3);
  EXPECT_NEAR(early.winShare, 2.0 / 3.0, 1e-9);
  EXPECT_DOUBLE_EQ(early.medianDuration, 50.0);
  EXPECT_NEAR(early.eliminationShare, 2.0 / 3.0, 1e-9);
  EXPECT_DOUBLE_EQ(early.stunsPerRace, 2.0);
  EXPECT_EQ(table.byLevels[1].group, "levels 31-59");
  EXPECT_EQ(table.byLevels[2].skill, "expert");

  ASSERT_EQ(table.bySection.size(), 3u);  // novice maze, novice meadow, expert meadow
  EXPECT_EQ(table.bySection[0].group, "maze");
  EXPECT_DOUBLE_EQ(table.bySection[0].medianDuration, 65.0) << "an even count takes the middle two";
  EXPECT_DOUBLE_EQ(table.bySection[0].winShare, 0.5);

  // Per skill: all levels, then beyond level 30 when there were such races; then everyone.
  ASSERT_EQ(table.overall.size(), 4u);
  EXPECT_EQ(table.overall[1].group, "levels 31+");
  EXPECT_DOUBLE_EQ(table.overall[1].winShare, 0.0);
  EXPECT_EQ(table.overall[2].skill, "expert");
  EXPECT_EQ(table.overall[3].skill, "all");
  EXPECT_EQ(table.overall[3].races, 5);
  EXPECT_DOUBLE_EQ(table.overall[3].winShare, 0.6);
}

}  // namespace
}  // namespace tilerush
