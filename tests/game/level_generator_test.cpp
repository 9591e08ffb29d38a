// Levels from the progression: which level definition covers an index, weighted
// difficulty draws, the draws a level consumes, and the candidate pool with its
// exclusions and refills.

#include "core/level_generator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/configuration_error.h"
#include "base/core_def.h"
#include "base/random_pool.h"
#include "core/random_extensions.h"
#include "core/section.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"

namespace tilerush {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Builds a level that leaves its difficulty pools and forced list at their defaults, so a test
// that generates sections must fill in randomDiffPool or forcedSections itself.
LevelDef Level(int32_t levelCount, int32_t sectionCount = 1) {
  LevelDef level;
  level.levelCount = levelCount;
  level.sectionCount = sectionCount;
  return level;
}

// The progression is allocated anew on each call, so two definitions built here share no level
// list. It hangs off the returned CoreDef, which keeps it alive for references taken from
// GetLevel.
CoreDef WithLevels(std::vector<LevelDef> levels) {
  CoreDef def;
  auto progression = std::make_shared<ProgressionDef>();
  progression->levels = std::move(levels);
  def.SetProgression(progression);
  return def;
}

TEST(GetLevelTest, RunsOfLevelCountCoverConsecutiveIndicesAndTheLastRepeats) {
  const CoreDef def = WithLevels({Level(3), Level(2), Level(5)});
  const auto& levels = def.GetProgression().levels;
  // Counts 3, 2 and 5 give the runs 0 to 2, 3 to 4 and 5 to 9. Index 10 and beyond stay on entry
  // 2, and a negative index falls on entry 0.
  const struct {
    int64_t index;
    size_t entry;
  } cases[] = {{0, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {9, 2}, {10, 2}, {11, 2}, {1000, 2}, {-7, 0}};
  // Addresses are compared rather than values, so GetLevel has to return a reference into the
  // progression's own list; a copy with equal fields would fail.
  for (const auto& c : cases) EXPECT_EQ(&def.GetLevel(c.index), &levels[c.entry]) << "index " << c.index;
}

TEST(GetLevelTest, ZeroCountEntriesAreSkippedUnlessLastAndOneEntryServesAll) {
  // Entry 0 covers no index, so indices 0 and 1 belong to entry 1. Index 2 is past every run and
  // lands on the last entry, although that entry's count is also zero.
  const CoreDef skipFirst = WithLevels({Level(0), Level(2), Level(0)});
  EXPECT_EQ(&skipFirst.GetLevel(0), &skipFirst.GetProgression().levels[1]);
  EXPECT_EQ(&skipFirst.GetLevel(1), &skipFirst.GetProgression().levels[1]);
  EXPECT_EQ(&skipFirst.GetLevel(2), &skipFirst.GetProgression().levels[2]);

  const CoreDef single = WithLevels({Level(1)});
  // The last index, 2 to the power 40, does not fit in 32 bits; the single entry still answers for
  // it.
  for (int64_t index : {int64_t{0}, int64_t{1}, int64_t{1} << 40})
    EXPECT_EQ(&single.GetLevel(index), &single.GetProgression().levels[0]);

  // With no entries there is no last one to repeat, so the lookup throws instead of returning a
  // reference.
  EXPECT_THROW(WithLevels({}).GetLevel(0), ConfigurationError);
}

// Exact float comparison works here because both sides are float values of the same literal. Keep
// the f suffix when adding a field: 0.1 as a double does not equal 0.1f.
TEST(DefinitionsTest, NewRecordsHoldTheirDefaults) {
  const CoreDef def;
  EXPECT_EQ(def.sectionEndingDuration, 0.5f);
  EXPECT_EQ(def.sectionTransitionDuration, 1.0f);
  EXPECT_EQ(def.maxReviveDuration, 5.0f);
  const CharaDef& c = def.charaDef;
  EXPECT_TRUE(c.specialAttackActive);
  EXPECT_EQ(c.pointsPerSec, 0.1f);
  EXPECT_EQ(c.pointsPerTile, 0.1f);
  EXPECT_EQ(c.pointsMax, 1.0f);
  EXPECT_EQ(c.minRadius, 1.0f);
  EXPECT_EQ(c.maxRadius, 4.0f);
  EXPECT_EQ(c.maxRadiusForceAttack, 4.0f);
  EXPECT_EQ(c.growSpeed, 1.0f);
  EXPECT_EQ(c.pointsPerSecAttack, 0.5f);
  EXPECT_EQ(c.timeBetweenWaveWin, 2.0f);
  EXPECT_EQ(def.playerDef.maxMoveSpeed, 7.0f);
  EXPECT_EQ(def.ai.maxMoveSpeed, 7.0f);
  const ProgressionDef progression;
  EXPECT_TRUE(progression.replaySameLevelsAfterGameOver);
  EXPECT_FALSE(progression.removePreviousSectionsForNextGame);
  EXPECT_THAT(progression.sectionDirs, ElementsAre("Assets/Prefabs/Sections"));
  EXPECT_EQ(DifficultyPoolElem().weight, 1);
}

// ---- weighted pools and generator utilities ------------------------------------------

/// What one draw gives for each value r of Next(0, total + 1), over enough seeds to
/// meet every r; also checks that exactly one draw was consumed.
std::vector<int32_t> DrawByR(const std::vector<DifficultyPoolElem>& pool, int32_t total) {
  // One slot for each r from 0 to total. The value -1 marks an r that no seed produced, so drawn
  // difficulties must not be negative, and a slot left at -1 fails the caller's ElementsAre.
  std::vector<int32_t> byR(static_cast<size_t>(total + 1), -1);
  for (uint32_t seed = 1; seed < 400; ++seed) {
    engine::Random random(seed);
    // The probe starts from the same state and makes the expected call first, so r is the number
    // the pool draw is about to see. Equal states afterwards show that the draw used one number
    // from the same range.
    engine::Random probe = random;
    const int32_t r = probe.Next(0, total + 1);
    const int32_t drawn = RandomPoolUtils::DrawElementFromPool(random, pool);
    EXPECT_EQ(random, probe) << "one draw per pick";
    int32_t& seen = byR.at(static_cast<size_t>(r));
    // Many seeds give the same r. They must all lead to the same element, which shows that the
    // pick depends on r alone.
    if (seen >= 0) {
      EXPECT_EQ(seen, drawn) << "r = " << r;
    }
    seen = drawn;
  }
  return byR;
}

TEST(RandomPoolTest, DrawsIncludeTheUpperBoundAndSkipWeightsBelowOne) {
  // The running weight sums are 1, 2 and 4, and the pick is the first element whose sum reaches r.
  // So r = 0 and 1 give 0, r = 2 gives 1, and r = 3 and 4 give 2. Because r = 0 also falls to the
  // first drawable element, that one gets an extra chance beyond its weight.
  EXPECT_THAT(DrawByR({{0, 1}, {1, 1}, {2, 2}}, 4), ElementsAre(0, 0, 1, 2, 2));
  // Difficulty 5 has weight 0 and is passed over even at r = 0, where its running sum of 0 would
  // already match.
  EXPECT_THAT(DrawByR({{5, 0}, {6, 3}}, 3), ElementsAre(6, 6, 6, 6));
  // A negative weight lowers the total but is never drawn itself.
  EXPECT_THAT(DrawByR({{4, -1}, {7, 2}}, 1), ElementsAre(7, 7));
}

TEST(RandomPoolTest, EmptyOrWeightlessPoolsStillConsumeOneDrawAndGiveTheDefault) {
  for (const std::vector<DifficultyPoolElem>& pool : {std::vector<DifficultyPoolElem>{}, {{9, 0}}}) {
    engine::Random random(3);
    engine::Random probe = random;
    // Both pools have a total weight of 0, so the range is Next(0, 1). Its result can be nothing
    // but 0, yet the call moves the generator on, and later draws of a seeded level depend on that
    // step.
    probe.Next(0, 1);
    // The result is the default difficulty 0, not the 9 of the weightless element.
    EXPECT_EQ(RandomPoolUtils::DrawElementFromPool(random, pool), 0);
    EXPECT_EQ(random, probe);
  }
}

TEST(RandomExtensionsTest, MinMaxIncludesBothBoundsAndDrawsNothingWhenEqual) {
  engine::Random random(11);
  const engine::Random before = random;
  EXPECT_EQ(RandomExtensions::MinMax(random, 5, 5), 5);
  EXPECT_EQ(random, before);
  std::vector<bool> seen(5, false);
  // The bounds are passed in reverse order and still mean 3 to 7. The seed is fixed, so whether
  // 200 draws meet all five values does not vary between runs.
  for (int i = 0; i < 200; ++i) {
    const int32_t v = RandomExtensions::MinMax(random, 7, 3);
    ASSERT_GE(v, 3);
    ASSERT_LE(v, 7);
    seen[static_cast<size_t>(v - 3)] = true;
  }
  EXPECT_THAT(seen, ElementsAre(true, true, true, true, true));
  const std::vector<int> one{42};
  const engine::Random beforeElem = random;
  // A list of one entry leaves the generator untouched, just like equal bounds above, while an
  // empty list is a configuration error.
  EXPECT_EQ(RandomExtensions::ListElem(random, one), 42);
  EXPECT_EQ(random, beforeElem);
  EXPECT_THROW(RandomExtensions::ListElem(random, std::vector<int>{}), ConfigurationError);
}

TEST(ConfigurationErrorTest, ConfiguredAtGivesTheEntryOrNamesTheListAndWhatItHolds) {
  std::vector<int> list{4, 5};
  // The assignment goes through the returned reference; the check on the next line would still
  // read 5 if a copy came back.
  ConfiguredAt(list, 1, "the list") = 6;
  EXPECT_EQ(list[1], 6) << "the entry itself, not a copy";
  const struct {
    size_t index;
    const char* message;
  } cases[] = {{2, "the palette has no entry 2 (it holds 2)"},
               {100, "the palette has no entry 100 (it holds 2)"}};
  // The exception is caught by hand because its exact message is under test. ADD_FAILURE covers
  // the case where the call returns normally, which would otherwise pass unnoticed.
  for (const auto& c : cases) {
    try {
      ConfiguredAt(list, c.index, "the palette");
      ADD_FAILURE() << "no error for index " << c.index;
    } catch (const ConfigurationError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(RandomExtensionsTest, RestoreContinuesWhereTheSavedGeneratorStood) {
  engine::Random random(77);
  // One number is drawn before saving, so the state lies inside the sequence and a restore that
  // merely reseeded would give different numbers.
  random.Next();
  const RandomState state = RandomExtensions::Save(random);
  engine::Random restored = RandomExtensions::Restore(state);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(restored.Next(), random.Next());
  std::vector<uint8_t> broken = state.State();
  // Flipping every bit of the last byte is certain to change it. Restore must reject the altered
  // state with std::invalid_argument rather than continue from it.
  broken.back() ^= 0xFF;
  EXPECT_THROW(RandomExtensions::Restore(RandomState(broken)), std::invalid_argument);
}

// ---- level generation -------------------------------------------------------------------

class LevelGeneratorTest : public ::testing::Test {
 protected:
  // The fixture and def hold the same ProgressionDef, so a test can change progression after SetUp
  // and GenerateLevel sees the change through def.
  void SetUp() override {
    progression = std::make_shared<ProgressionDef>();
    def.SetProgression(progression);
  }

  // The scene creates the template object that carries the section; the returned Ref is what the
  // pool, the fixed places and the expectations compare.
  engine::Ref<Section> MakeSection(const std::string& name, int32_t difficulty) {
    Section& s = scene.CreateTemplate(name).AddComponent<Section>();
    s.difficulty = difficulty;
    return engine::Ref<Section>(s);
  }

  /// Sections a..c of difficulty 0, d and e of difficulty 1 in the pool.
  void FivePooled() {
    for (const char* name : {"a", "b", "c"})
      progression->sections.push_back(named[name] = MakeSection(name, 0));
    for (const char* name : {"d", "e"}) progression->sections.push_back(named[name] = MakeSection(name, 1));
  }

  // Set progression->levels before calling. The generator is passed by reference so that a test
  // can compare its state afterwards and tell how much was drawn.
  SectionList Generate(engine::Random& random, int64_t levelIdx = 0, const SectionList& force = {},
                       const SectionList& previous = {}) {
    return LevelGenerator::GenerateLevel(def, levelIdx, random, force, previous);
  }

  // Being declared first, the scene is destroyed last, after the progression and the map whose
  // Refs point to sections it created.
  engine::Scene scene;
  CoreDef def;
  std::shared_ptr<ProgressionDef> progression;
  // Lookup uses operator[], so a misspelt name adds a default Ref instead of failing.
  std::map<std::string, engine::Ref<Section>> named;
};

TEST_F(LevelGeneratorTest, EachPositionDrawsADifficultyThenASectionOnlyAmongSeveral) {
  FivePooled();
  progression->initialSection = MakeSection("first", 0);
  progression->finalSection = MakeSection("last", 0);
  // Five sections with both ends fixed leave positions 1 to 3 to be drawn.
  LevelDef level = Level(1, 5);
  level.randomDiffPool = {{0, 1}, {1, 1}};
  progression->levels = {level};

  engine::Random random(1234);
  engine::Random replay = random;
  const SectionList sections = Generate(random);
  ASSERT_EQ(sections.size(), 5u);
  EXPECT_EQ(sections.front(), progression->initialSection);
  EXPECT_EQ(sections.back(), progression->finalSection);

  // Replay the same draws by hand: per position one Next(0, 3), then one Next() when the
  // difficulty still has two candidates or more in the shrinking pool.
  std::map<int32_t, int> left{{0, 3}, {1, 2}};
  for (int position = 1; position <= 3; ++position) {
    const int32_t r = replay.Next(0, 3);
    // Weights 1 and 1 total 2, so r runs from 0 to 2: 0 and 1 pick difficulty 0, and 2 picks
    // difficulty 1.
    const int32_t diff = r <= 1 ? 0 : 1;
    EXPECT_EQ(sections[static_cast<size_t>(position)]->difficulty, diff);
    if (left[diff] == 0) left[diff] = diff == 0 ? 3 : 2;  // refilled
    // A sole candidate is taken without a draw. Three picks of difficulty 1 in a row would draw
    // with two left, take the last one freely, then refill to two and draw again.
    if (left[diff] >= 2) replay.Next();
    --left[diff];
  }
  // Equal end states prove that the fixed first and last sections cost no draws and that the hand
  // count above is complete.
  EXPECT_EQ(random, replay);

  engine::Random again(1234);
  EXPECT_EQ(Generate(again), sections);
}

TEST_F(LevelGeneratorTest, FixedSectionsTakeTheirPlacesEvenWhenTheCountLeavesNoneToDraw) {
  FivePooled();
  progression->initialSection = MakeSection("first", 0);
  progression->finalSection = MakeSection("last", 0);
  LevelDef level = Level(1, 2);
  level.randomDiffPool = {{0, 1}};
  // A count of 2 leaves no place between the ends, and a count of 1 is even less than the fixed
  // sections need. Both still give two sections and leave the generator as it was.
  for (int32_t count : {2, 1}) {
    level.sectionCount = count;
    progression->levels = {level};
    engine::Random random(5);
    const engine::Random before = random;
    EXPECT_THAT(Generate(random), ElementsAre(progression->initialSection, progression->finalSection));
    EXPECT_EQ(random, before);
  }
}

TEST_F(LevelGeneratorTest, ForcedListsIgnorePoolsAndExclusionsAndDrawNothing) {
  FivePooled();
  LevelDef level = Level(1, 4);
  level.randomDiffPool = {{0, 1}};
  // Two forced sections against a sectionCount of 4: the length of the list decides the size of
  // the level.
  level.forcedSections = {named["e"], named["a"]};
  progression->levels = {level};
  engine::Random random(9);
  const engine::Random before = random;
  // Section a is in the previous list and would be excluded from a draw, but a forced list keeps
  // it. On the next line the caller's own list takes precedence over the level's forced one.
  EXPECT_THAT(Generate(random, 0, {}, {named["a"]}), ElementsAre(named["e"], named["a"]));
  EXPECT_THAT(Generate(random, 0, {named["d"]}), ElementsAre(named["d"]));
  EXPECT_EQ(random, before);
}

TEST_F(LevelGeneratorTest, TheAlternativePoolServesOddPositionsOnly) {
  FivePooled();
  LevelDef level = Level(1, 5);
  level.randomDiffPool = {{0, 1}};
  level.randomDiffPoolAlt = {{1, 1}};
  progression->levels = {level};
  engine::Random random(21);
  std::vector<int32_t> diffs;
  // Positions count from 0, so 0, 2 and 4 use the main pool and 1 and 3 the alternative. Each pool
  // has a single difficulty, which makes the outcome independent of the seed.
  for (const auto& s : Generate(random)) diffs.push_back(s->difficulty);
  EXPECT_THAT(diffs, ElementsAre(0, 1, 0, 1, 0));
}

TEST_F(LevelGeneratorTest, NoSectionRepeatsWhileItsDifficultyLastsThenTheDifficultyStartsOver) {
  FivePooled();
  LevelDef level = Level(1, 6);
  level.randomDiffPool = {{1, 1}};
  progression->levels = {level};
  engine::LogCapture log;
  engine::Random random(8);
  const SectionList sections = Generate(random, 0, {}, {named["d"]});
  // d is excluded: e, then the pool runs out and both come back (d included).
  ASSERT_EQ(sections.size(), 6u);
  EXPECT_EQ(sections[0], named["e"]);
  // After e at position 0, each refill serves two positions: 1 and 2, then 3 and 4. Position 5
  // opens a third refill and has no partner to compare with.
  for (size_t pair = 1; pair + 1 < sections.size(); pair += 2)
    EXPECT_NE(sections[pair], sections[pair + 1]) << "a refilled difficulty is used up before it repeats";
  // The refills happen before positions 1, 3 and 5, each logging once. Running out of a known
  // difficulty is normal, hence no warning.
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "No more section with diff 1"), 3u);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(LevelGeneratorTest, AnUnknownDifficultyWarnsAndFallsBackOnTheWholeList) {
  FivePooled();
  LevelDef level = Level(4, 3);
  level.randomDiffPool = {{7, 1}};
  progression->levels = {level};
  engine::LogCapture log;
  engine::Random random(4);
  // Index 3 is still inside the run of four levels, and it is this index, not the entry's place in
  // the list, that the warning names. Each of the three positions reports the missing difficulty
  // anew.
  const SectionList sections = Generate(random, 3);
  EXPECT_EQ(sections.size(), 3u);
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "No more section with diff 7"), 3u);
  EXPECT_EQ(
      log.Count(
          engine::LogLevel::Warning,
          "No section with difficulty 7 found, referenced in level 3. Will use random other difficulty"),
      3u);
}

TEST_F(LevelGeneratorTest, AnEmptySectionListIsAConfigurationFault) {
  LevelDef level = Level(1, 2);
  level.randomDiffPool = {{0, 1}};
  progression->levels = {level};
  engine::Random random(1);
  // Neither the difficulty nor the fallback on the whole list can supply a section here. The test
  // accepts any exception type.
  EXPECT_ANY_THROW(Generate(random));
}

}  // namespace
}  // namespace tilerush
