// The difficulty as data: the AI steps along the curve over the level index, the
// reader's faults, the warm-up handing each AI its level's rules; and the balance
// table computed from a small fixed set of races.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "ai/ai.h"
#include "ai/ai_manager.h"
#include "characters/player.h"
#include "content/core_def_reader.h"
#include "content/game_data.h"
#include "content/json_values.h"
#include "content/validator.h"
#include "core/core_controller.h"
#include "core/section.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "scenes/balance_report.h"
#include "scenes/race_scene.h"
#include "toolkit/vibration/vibration_manager.h"

namespace tilerush {
namespace {

// Past its last point the curve plays its tail over and over, each round higher by
// the rise (rounded down), until the tail's hardest level plays the top step; from
// then on the tail repeats as it stands, its breather still lower.
TEST(DifficultyTest, PastItsLastPointTheCurveRisesRoundByRoundThenHoldsItsBreathers) {
  AiCurve curve;
  curve.steps = {0, 1, 3, 1};  // the tail (from 2): 3, then the breather 1
  curve.repeatFrom = 2;
  curve.topStep = 5;
  const int32_t flat[] = {0, 1, 3, 1, 3, 1, 3, 1};
  for (int64_t level = 0; level < 8; ++level) EXPECT_EQ(curve.StepFor(level), flat[level]) << level;
  curve.risePerRepeat = 0.5f;
  const struct {
    int64_t level;
    int32_t step;
  } table[] = {{3, 1},  {4, 3},  {5, 1},  {6, 4},  {7, 2},    {8, 4}, {9, 2},
               {10, 5}, {11, 3}, {12, 5}, {13, 3}, {1001, 3}, {-3, 0}};
  for (const auto& row : table) EXPECT_EQ(curve.StepFor(row.level), row.step) << row.level;
}

// The shipped curve, as a player meets it: every level has a step, the first levels
// are the gentlest, each later ten is at least as hard as the one before and still
// holds a breather well below its hardest level, and the hardest step comes at last.
TEST(DifficultyTest, TheShippedCurveKeepsRisingWithABreatherInEveryTen) {
  engine::Scene scene;
  content::Report report;
  content::GameData data;
  ASSERT_TRUE(content::LoadGameData(scene, content::DefaultDataDir(), report, data));
  const CoreDef& def = *data.coreDef;
  const auto top = static_cast<int32_t>(def.aiSteps.size()) - 1;
  for (int64_t level = 0; level < 5; ++level) EXPECT_EQ(def.AiStepFor(level), 0) << level;
  int32_t hardestBefore = -1;
  bool topReached = false;
  for (int64_t ten = 0; ten < 40; ++ten) {
    int32_t hardest = 0, easiest = top;
    for (int64_t level = ten * 10; level < ten * 10 + 10; ++level) {
      const int32_t step = def.AiStepFor(level);
      ASSERT_GE(step, 0);
      ASSERT_LE(step, top);
      hardest = std::max(hardest, step);
      easiest = std::min(easiest, step);
    }
    SCOPED_TRACE(ten);
    EXPECT_GE(hardest, hardestBefore);
    if (ten >= 1) {
      EXPECT_GE(hardest - easiest, 2) << "a breather in every ten";
    }
    hardestBefore = hardest;
    topReached = topReached || hardest == top;
  }
  EXPECT_TRUE(topReached);
  EXPECT_GT(def.AiStepFor(90), def.AiStepFor(30)) << "no longer a repeat of 30-39";
}

// A losing streak eases the retries by the list's steps (its last entry holding for
// longer streaks), never below the first step.
TEST(DifficultyTest, ALosingStreakLowersTheStepByTheEasingList) {
  CoreDef def;
  def.aiSteps.resize(6);
  def.aiCurve.steps = {4};
  def.aiCurve.topStep = 5;
  EXPECT_EQ(def.AiStepFor(0, 3), 4) << "no easing, no change";
  def.easing.stepsDown = {0, 1, 3};
  def.easing.newSectionFrom = 2;
  const int32_t expected[] = {4, 4, 3, 1, 1, 1};
  for (int32_t losses = 0; losses < 6; ++losses)
    EXPECT_EQ(def.AiStepFor(0, losses), expected[losses]) << losses;
  EXPECT_EQ(&def.AiFor(0, 3), &def.aiSteps[1]);
  EXPECT_FALSE(def.easing.Eases(1));
  EXPECT_TRUE(def.easing.Eases(2));
  EXPECT_FALSE(def.easing.DrawsAnew(1));
  EXPECT_TRUE(def.easing.DrawsAnew(5));
  def.easing.stepsDown = {9};
  EXPECT_EQ(def.AiStepFor(0, 1), 0) << "never below the first step";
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
  const auto steps = static_cast<int>(core["aiSteps"].size());
  for (const content::Json& bad :
       {content::Json{{"steps", {0, steps}}}, content::Json{{"steps", {0, -1}}},
        content::Json{{"steps", content::Json::array()}}, content::Json{{"steps", {0, 1}}, {"repeatFrom", 2}},
        content::Json{{"steps", {0, 1}}, {"risePerRepeat", -1}}}) {
    SCOPED_TRACE(bad.dump());
    EXPECT_THROW(read(bad), content::JsonError);
  }
  EXPECT_EQ(read(content::Json{{"steps", {0}}}).def->aiCurve.topStep, steps - 1)
      << "a rise may reach the last step";

  // The easing and the revive's terms: a shorter streak may not ease more than a longer one.
  const auto readMember = [&](const char* name, const content::Json& value) {
    content::Json j = core;
    j[name] = value;
    return content::ReadCoreDef(j);
  };
  EXPECT_THROW(readMember("easing", content::Json{{"stepsDown", {2, 1}}}), content::JsonError);
  EXPECT_THROW(readMember("easing", content::Json{{"newSectionFrom", -1}}), content::JsonError);
  EXPECT_THROW(readMember("revive", content::Json{{"tileShare", 1.5}}), content::JsonError);
  EXPECT_THROW(readMember("revive", content::Json{{"holdRivalsTime", -1}}), content::JsonError);
  EXPECT_THROW(readMember("revive", content::Json{{"shield", 3}}), content::JsonError) << "a misspelt term";
}

// The validator refuses an AI that runs faster than the player can on its best line:
// the AI's top speed over its own input ratios against the player's over the whole
// joystick.
TEST(DifficultyTest, TheValidatorRefusesAnAiFasterThanThePlayer) {
  engine::Scene scene;
  content::Report shipped;
  content::GameData data;
  ASSERT_TRUE(content::LoadGameData(scene, content::DefaultDataDir(), shipped, data));
  CoreDef def = *data.coreDef;
  content::Report ok;
  content::CheckDifficulty(def, ok);
  EXPECT_EQ(ok.FaultCount(), 0u);

  def.aiSteps[2].maxMoveSpeed = def.playerDef.maxMoveSpeed + 0.3f;
  def.aiSteps[2].maxRatioInputAI = 1.0f;
  content::Report fast;
  content::CheckDifficulty(def, fast);
  EXPECT_EQ(fast.FaultCount(), 1u);
  std::ostringstream text;
  fast.Print(text);
  EXPECT_NE(text.str().find("/aiSteps/2/maxMoveSpeed"), std::string::npos) << text.str();
  // The same top speed never reached (its input ratio stays low) is no faster.
  def.aiSteps[2].maxRatioInputAI = 0.6f;
  def.aiSteps[2].minRatioInputAI = 0.3f;
  content::Report capped;
  content::CheckDifficulty(def, capped);
  EXPECT_EQ(capped.FaultCount(), 0u);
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

// The losing streak as the core counts it: a warm-up of the same level after a game
// over is one more loss in a row, a quit mid-race leaves the count, a win or another
// level ends it. The retries play the eased step, and from newSectionFrom on each one
// draws the level anew, without the section just lost in.
TEST(DifficultyTest, RetriesAfterLossesInARowPlayEasierStepsAndAnotherSection) {
  toolkit::VibrationManager::LogEnabled = false;
  engine::Log::SetEchoToStderr(false);
  engine::GlobalRandom::Seed(5);
  RaceSceneOptions options;
  options.coreSeed = 5;
  RaceScene race(options);
  race.Scene().RunFrame(1.0 / 60.0);
  CoreDef& def = *race.Data().coreDef;
  def.easing.stepsDown = {1, 3};
  def.easing.newSectionFrom = 2;
  CoreController& core = race.Core();
  constexpr int64_t kLevel = 38;  // a hard level of the shipped curve
  const int32_t step = def.AiStepFor(kLevel);
  ASSERT_GE(step, 3);
  const auto attempt = [&] {
    core.Warmup(kLevel);
    race.Scene().RunFrame(1.0 / 60.0);
    core.Go();
    race.Scene().RunFrame(1.0 / 60.0);
  };
  const auto lose = [&] {
    core.CurrentPlayer()->character->LoseLevel();
    race.Scene().RunFrame(1.0 / 60.0);
    ASSERT_EQ(core.GameStateMachine.CurrentState(), &core.GS_GAME_OVER);
  };
  const auto aisPlay = [&](int32_t expected) {
    EXPECT_EQ(core.CurrentAiStep(), expected);
    for (const auto& ai : race.AIs().ListAI())
      EXPECT_EQ(&ai->Def(), &def.aiSteps[static_cast<size_t>(expected)]);
  };

  attempt();
  EXPECT_EQ(core.LosingStreak(), 0);
  aisPlay(step);
  const int32_t firstSeed = core.CurrentSeed();
  const Section* firstSection = core.CurrentLevelPrefabs().front().Get();
  lose();
  attempt();
  EXPECT_EQ(core.LosingStreak(), 1);
  EXPECT_TRUE(core.Eased());
  aisPlay(step - 1);
  EXPECT_EQ(core.CurrentSeed(), firstSeed) << "one loss: the same level again";
  lose();
  attempt();
  EXPECT_EQ(core.LosingStreak(), 2);
  aisPlay(step - 3);
  EXPECT_NE(core.CurrentSeed(), firstSeed);
  EXPECT_NE(core.CurrentLevelPrefabs().front().Get(), firstSection) << "another section than the one lost in";
  // A quit from the race is no loss; a loss after it goes on counting.
  attempt();
  EXPECT_EQ(core.LosingStreak(), 2);
  lose();
  attempt();
  EXPECT_EQ(core.LosingStreak(), 3);
  aisPlay(step - 3);  // the list's last entry holds
  // A win ends the streak, and so does another level.
  core.GameStateMachine.SetState(&core.GS_WON);
  attempt();
  EXPECT_EQ(core.LosingStreak(), 0);
  aisPlay(step);
  lose();
  core.Warmup(kLevel + 1);
  EXPECT_EQ(core.LosingStreak(), 0);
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

/// One attempt of a journey: level number (from 1), won, the AI step raced.
LevelReport Attempt(int64_t level, bool won, int32_t step, bool revived = false, int32_t eased = 0) {
  LevelReport r = Race("casual", level - 1, "meadow", won, 45, true, 3);
  r.aiStep = step;
  r.reviveTaken = revived;
  r.easedAfter = eased;
  return r;
}

TEST(JourneyReportTest, TheTableCountsAttemptsPerLevelStreaksStepsAndRevives) {
  // Level 1 at once, level 2 in three (a revive won the third), level 51 lost twice
  // and still unbeaten: it counts in the maximum, not in the median.
  Journey a{"casual",
            1,
            {Attempt(1, true, 0), Attempt(2, false, 3), Attempt(2, false, 3, true, 1),
             Attempt(2, true, 2, true, 2), Attempt(51, false, 5), Attempt(51, false, 5, false, 1),
             Attempt(51, false, 4, false, 2), Attempt(51, false, 4, false, 3)}};
  Journey b{"casual", 2, {Attempt(1, true, 0), Attempt(2, true, 3)}};
  Journey c{"expert", 1, {Attempt(1, true, 0)}};
  c.attempts[0].skill = "expert";
  const JourneyTable table = JourneyReport::Compute({a, b, c});
  ASSERT_EQ(table.rows.size(), 2u);
  const JourneyRow& casual = table.rows[0];
  EXPECT_EQ(casual.skill, "casual");
  EXPECT_EQ(casual.reached, (std::vector<int64_t>{51, 3})) << "where each journey stands";
  EXPECT_EQ(casual.attempts, 10);
  EXPECT_DOUBLE_EQ(casual.winShare, 0.4);
  EXPECT_DOUBLE_EQ(casual.medianAttempts, 1.0);  // won levels took 1, 3, 1, 1
  EXPECT_EQ(casual.p90Attempts, 3);
  EXPECT_EQ(casual.maxAttempts, 4);
  EXPECT_EQ(casual.maxAttemptsLevel, 51);
  EXPECT_EQ(casual.longestLosingStreak, 4);
  EXPECT_EQ(casual.lossesPast50, 4);
  EXPECT_EQ(casual.easedAttempts, 5);
  EXPECT_EQ(casual.revives, 2);
  EXPECT_EQ(casual.winsAfterRevive, 1);
  ASSERT_EQ(casual.steps.size(), 5u);  // steps 0, 2, 3, 4, 5
  EXPECT_EQ(casual.steps[2].step, 3);
  EXPECT_EQ(casual.steps[2].attempts, 3);
  EXPECT_NEAR(casual.steps[2].winShare, 1.0 / 3.0, 1e-9);
  EXPECT_EQ(table.rows[1].reached, (std::vector<int64_t>{2}));
  std::ostringstream text;
  JourneyReport::Print(table, text);
  EXPECT_NE(text.str().find("51/3"), std::string::npos) << text.str();
}

TEST(JourneyReportTest, AJourneyReadsBackFromAnAutoplayReportAndBadReportsAreNamed) {
  Journey a{"casual", 9, {Attempt(1, true, 0), Attempt(2, false, 3, true, 1)}};
  RaceSummary summary;
  const nlohmann::json report = RaceRunner::ReportJson(9, a.attempts, summary);
  const Journey back = JourneyReport::FromReport(report);
  EXPECT_EQ(back.skill, "casual");
  EXPECT_EQ(back.seed, 9u);
  ASSERT_EQ(back.attempts.size(), 2u);
  EXPECT_EQ(RaceRunner::ToJson(back.attempts[1]).dump(), RaceRunner::ToJson(a.attempts[1]).dump());

  nlohmann::json noLevels = report;
  noLevels.erase("levels");
  nlohmann::json noOutcome = report;
  noOutcome["levels"][1].erase("player");
  nlohmann::json mixed = report;
  mixed["levels"][1]["skill"] = "expert";
  for (const auto& [bad, says] :
       {std::pair{noLevels, "levels"}, std::pair{noOutcome, "\"player\""}, std::pair{mixed, "mixes"}}) {
    try {
      JourneyReport::FromReport(bad);
      ADD_FAILURE() << says;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace tilerush
