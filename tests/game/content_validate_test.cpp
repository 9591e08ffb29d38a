/*
 * Runs the content loader and validator over the shipped data folder and over temporary copies
 * with something spoiled, then checks the fault or warning text that comes back. The first tests
 * take the shipped data as it stands and draw levels from it. For the others the fixture builds a
 * small valid folder in SetUp, a test overwrites files in it, and ValidateData or a loader fills a
 * Report that the test searches. Where a test runs a table, each case rewrites or restores what
 * the last one spoiled, so faults do not pile up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/figure_reader.h"
#include "content/game_data.h"
#include "content/json_values.h"
#include "content/validator.h"
#include "core/level_generator.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/scene/scene.h"
#include "scenes/race_scene.h"

using namespace tilerush;

namespace {
namespace fs = std::filesystem;

// Gives the whole report as one string, both for substring searches and as the message of a failed
// check, so a failure shows which faults were really found.
std::string Printed(const content::Report& report) {
  std::ostringstream text;
  report.Print(text);
  return text.str();
}

// Warnings are counted separately because they leave the result at 0: a data set with warnings
// alone would pass the first check.
TEST(ContentValidateTest, StarterDataIsValid) {
  content::Report report;
  const int result = content::ValidateData(content::DefaultDataDir(), report);
  EXPECT_EQ(result, 0) << Printed(report);
  EXPECT_EQ(report.WarningCount(), 0u) << Printed(report);
}

TEST(ContentValidateTest, StarterDataHasTheVarietyALevelNeeds) {
  engine::Scene scene;
  content::Report report;
  content::GameData data;
  ASSERT_TRUE(content::LoadGameData(scene, content::DefaultDataDir(), report, data)) << Printed(report);
  const ProgressionDef& progression = data.coreDef->GetProgression();
  EXPECT_GE(progression.sections.size(), 10u);
  // A set keeps distinct values only, so ten sections that share one difficulty count as one here
  // and the check below measures spread, not quantity.
  std::set<int32_t> difficulties;
  for (const auto& s : progression.sections) difficulties.insert(s->difficulty);
  EXPECT_GE(difficulties.size(), 4u);
  EXPECT_FALSE(progression.initialSection);
  EXPECT_FALSE(progression.finalSection);
  EXPECT_GE(progression.levels.size(), 4u);
  EXPECT_GE(data.coreDef->listColorCharacter.size(), 6u);
}

TEST(ContentValidateTest, EveryLevelOfTheProgressionIsDrawnWithoutFallingBack) {
  engine::Scene scene;
  content::Report report;
  content::GameData data;
  ASSERT_TRUE(content::LoadGameData(scene, content::DefaultDataDir(), report, data)) << Printed(report);
  // Created after the load, so the warning count at the end is about drawing levels and not about
  // reading the files.
  engine::LogCapture log;
  // The fixed seed makes the 40 draws the same on each run, so a failing level number can be
  // reproduced.
  engine::Random random(2024);
  // Empty for level 0; after that it holds the sections of the level before, which the generator
  // takes as an input.
  SectionList previous;
  for (int64_t level = 0; level < 40; ++level) {
    const SectionList sections = LevelGenerator::GenerateLevel(*data.coreDef, level, random, {}, previous);
    // This has to be an ASSERT: front() below must not be called on an empty list.
    ASSERT_EQ(sections.size(), 1u) << "a level is the section raced: " << level;
    for (const auto& s : sections) EXPECT_TRUE(s) << level;
    if (level == 0) {
      EXPECT_EQ(data.NameOf(*sections.front()), "fixed/first_steps");
    }
    previous = sections;
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << "every drawn difficulty has sections";
}

/// A data folder of its own: the starter core files, a progression over sections/ and
/// the starter "meadow" section, which each case breaks in its own way.
class BrokenSectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps the cases of one run apart, and the process id keeps simultaneous runs
    // apart.
    dir =
        fs::path(::testing::TempDir()) /
        ("tilerush_validate_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         // Other checkouts run the same tests at the same time: a folder per process.
         "_" + std::to_string(::getpid()));
    // Clears what an aborted run with the same name and process id may have left. A folder that
    // does not exist is no error, whereas leftover files would make the copies below fail, since
    // they do not overwrite.
    fs::remove_all(dir);
    fs::create_directories(dir / "core");
    fs::create_directories(dir / "sections");
    const fs::path source = content::DefaultDataDir();
    // Only this file is taken from core/: the progression is written below, so that it names just
    // the sections/ folder made here.
    fs::copy_file(source / "core/core_def.json", dir / "core/core_def.json");
    // Without options, fs::copy takes the files directly inside a folder and does not descend into
    // subfolders.
    fs::copy(source / "abtests", dir / "abtests");
    fs::copy(source / "locales", dir / "locales");
    // Screens, pictures, camera, sounds and figures as shipped: the faults are the section's.
    for (const char* folder : {"layouts", "sprites", "camera", "audio", "characters"})
      fs::copy(source / folder, dir / folder);
    // One level that draws from difficulty 0, which is the difficulty of the meadow section, so
    // the pool is not empty while good.json is present.
    Write("core/progression.json",
          R"({"sectionDirs": ["sections"], "levels": [{"levelCount": 1, "sectionCount": 1,
              "randomDiffPool": [{"element": 0}]}]})");
    meadow = content::LoadJsonFile(source / "sections/meadow.json");
    // An untouched copy beside the broken one. It shows that a fault is blamed on the right file,
    // and it keeps the progression supplied with a usable section.
    Write("sections/good.json", meadow.dump());
  }
  void TearDown() override { fs::remove_all(dir); }

  // The temporary stream is closed at the end of the statement, so the text is on disk before a
  // validator opens the file. Existing content is replaced; the folder must already exist, as a
  // stream does not create it.
  void Write(const std::string& file, const std::string& text) const { std::ofstream(dir / file) << text; }

  /// Validates with `broken` written as sections/broken.json; the report's text.
  std::string Validate(const content::Json& broken, int* result = nullptr) {
    // The same file name is used each time, so a case replaces the broken section of the case
    // before it.
    Write("sections/broken.json", broken.dump());
    content::Report report;
    const int code = content::ValidateData(dir, report);
    if (result != nullptr) *result = code;
    const std::string text = Printed(report);
    // Checked for each broken section: the intact neighbour must not appear in the report,
    // whatever is wrong with this one.
    EXPECT_EQ(text.find("sections/good.json"), std::string::npos) << text;
    return text;
  }

  fs::path dir;
  // The parsed section as shipped. Tests change copies of it, so it stays the common starting
  // point.
  content::Json meadow;
};

// Each case changes one aspect of the meadow section and expects a text made of file, JSON pointer
// and reason. The pointer matters as much as the reason: it is what leads an author to the faulty
// value.
TEST_F(BrokenSectionTest, EachFaultIsNamedByFilePointerAndReason) {
  using Mutation = std::function<void(content::Json&)>;
  // Makes a wall from x, z, width and depth. The height is 2.5 and y is half of that, 1.25, so a
  // box centred there stands on y = 0.
  const auto box = [](float x, float z, float w, float d) {
    return content::Json{{"position", {x, 1.25, z}}, {"size", {w, 2.5, d}}};
  };
  // The expected text is searched for as a substring, so it may stop early where the rest of the
  // message does not matter.
  const struct {
    const char* what;
    Mutation mutate;
    const char* expected;
  } cases[] = {
      {"too few doors", [](content::Json& s) { s["zones"][1]["doors"].erase(2); },
       "sections/broken.json#/zones/1/doors: zone 1 has 2 doors for 3 characters"},
      {"too few colours",
       [](content::Json& s) {
         // Adds five points at x = -6 to -2. With the section's own four that makes 9, more than
         // the 6 palette colours, so some characters would have no colour of their own.
         for (int i = 0; i < 5; ++i) s["spawnPoints"].push_back({-6.0 + i, 0, 3.0});
       },
       "sections/broken.json#/spawnPoints: 9 spawn points but the palette has only 6 colours"},
      {"spawn off the floor",
       [](content::Json& s) {
         s["spawnPoints"][0] = {100, 0, 100};
       },
       "sections/broken.json#/spawnPoints/0: spawn point 0 at (100.00, 0.00, 100.00) is off the navigation "
       "mesh"},
      {"spawn walled in",
       [&](content::Json& s) {
         // Four walls form a closed pen around spawn point 0, leaving x from -4.7 to -1.9 and z
         // from 0.2 to 2.8 inside. Unlike the case above, the point is still on the mesh, but no
         // path leads out to a door.
         auto& walls = s["zones"][0]["walls"];
         walls.push_back(box(-3.3f, 0.0f, 3.8f, 0.4f));
         walls.push_back(box(-3.3f, 3.0f, 3.8f, 0.4f));
         walls.push_back(box(-4.9f, 1.5f, 0.4f, 3.4f));
         walls.push_back(box(-1.7f, 1.5f, 0.4f, 3.4f));
       },
       "sections/broken.json#/spawnPoints/0: spawn point 0 cannot walk to door 0 of its zone"},
      {"bridge out of order",
       [](content::Json& s) {
         // The order becomes 2, 1, 0. The fault is expected at index 1 because that is the first
         // tile with a predecessor to follow.
         auto& tiles = s["zones"][0]["doors"][1]["bridge"]["tiles"];
         std::swap(tiles[0], tiles[2]);
       },
       "sections/broken.json#/zones/0/doors/1/bridge/tiles/1: bridge tiles must follow"},
      {"door exit walled up",
       [&](content::Json& s) { s["zones"][0]["doors"][0]["walls"].push_back(box(0.0f, 4.55f, 2.0f, 0.4f)); },
       "sections/broken.json#/zones/0/doors/0: the door does not lead into zone 1"},
      {"door at its entrance",
       [](content::Json& s) {
         // The same door with its object moved back to the entrance and its parts kept in place.
         content::Json& door = s["zones"][0]["doors"][2];
         // Child coordinates are relative to the door, so taking 1.75 from the door's z and adding
         // 1.75 to each child's z leaves the children where they were. For a door at z = 10 with a
         // part at 1, the part is at 11 before and at 8.25 + 2.75 = 11 after.
         const float dz = 1.75f;
         door["position"][2] = door["position"][2].get<float>() - dz;
         const auto shift = [&](content::Json& point) { point[2] = point[2].get<float>() + dz; };
         shift(door["approach"]);
         // These four keep their place under "center", while the parts, walls and floors below use
         // "position" and the bridge tiles are bare points, hence the separate loops.
         for (const char* c : {"barrier", "trigger", "blocker", "reset"}) shift(door[c]["center"]);
         for (auto& tile : door["bridge"]["tiles"]) shift(tile);
         for (const char* list : {"parts", "walls", "floors"})
           for (auto& b : door[list]) shift(b["position"]);
       },
       "sections/broken.json#/zones/0/doors/2/position: an AI character stops 1.0 units short"},
      {"unreachable win zone",
       [](content::Json& s) {
         s["zones"][3]["winZone"] = {40, 0, 2.5};
       },
       "sections/broken.json#/zones: the win zone cannot be reached"},
      {"zone ids twice", [](content::Json& s) { s["zones"][2]["id"] = 1; },
       "sections/broken.json#/zones/2/id: zone id 1 is used twice"},
      {"unknown next zone", [](content::Json& s) { s["zones"][0]["nextZone"] = 9; },
       "sections/broken.json#/zones/0/nextZone: no zone has the id 9"},
      {"far too many tiles",
       [](content::Json& s) {
         // Three grids of 100 x 100 make 30000 tiles, over the limit of 20000. Two would add only
         // 20000, the limit itself.
         for (int i = 0; i < 3; ++i)
           s["zones"][0]["grids"].push_back({{"position", {0, 0, 0}}, {"xCount", 100}, {"zCount", 100}});
       },
       "sections/broken.json#/zones: a section holds at most 20000 tiles"},
      {"far away point",
       [](content::Json& s) {
         // One million is a perfectly readable number, so it is the range check that has to refuse
         // it, not the JSON parser.
         s["spawnPoints"][1] = {1e6, 0, 0};
       },
       "sections/broken.json#/spawnPoints/1: a coordinate must lie in [-10000, 10000]"},
      {"misspelt member", [](content::Json& s) { s["zones"][1]["nbrTileNeeds"] = 3; },
       "sections/broken.json#/zones/1"},
  };
  for (const auto& c : cases) {
    // A fresh copy per case; mutating the shared section would carry each fault into the cases
    // after it.
    content::Json broken = meadow;
    c.mutate(broken);
    int result = 0;
    const std::string text = Validate(broken, &result);
    EXPECT_NE(text.find(c.expected), std::string::npos) << c.what << ":\n" << text;
    EXPECT_EQ(result, 1) << c.what;
  }
}

TEST_F(BrokenSectionTest, AnUnreadableFileCostsOnlyItselfAndIsNamed) {
  // The text ends after a comma with the object still open, so parsing itself fails and there is
  // no section to check.
  Write("sections/broken.json", R"({"difficulty": 0, "spawnPoints": [[0, 0, 0]],)");
  engine::Scene scene;
  content::Report report;
  content::GameData data;
  // The result is false although data is filled with whatever could be read; the checks below
  // depend on that partial content.
  EXPECT_FALSE(content::LoadGameData(scene, dir, report, data));
  ASSERT_EQ(report.FaultCount(), 1u) << Printed(report);
  EXPECT_EQ(report.Entries()[0].file, "sections/broken.json");
  EXPECT_NE(data.FindSection("good"), nullptr) << "the other sections still load";
  EXPECT_EQ(data.FindSection("broken"), nullptr);
  // Stops the test here if there is no progression, because the next line dereferences it. The one
  // section left in it is good.json.
  ASSERT_TRUE(data.coreDef->HasProgression());
  EXPECT_EQ(data.coreDef->GetProgression().sections.size(), 1u);
}

TEST_F(BrokenSectionTest, ABadCoreFileIsReportedWithoutLoadingFurther) {
  // An empty palette is well-formed JSON of the right type, so only the rule about its size can
  // catch it.
  Write("core/core_def.json", R"({"listColorCharacter": [], "layersNavMesh": [0]})");
  content::Report report;
  EXPECT_EQ(content::ValidateData(dir, report), 1);
  EXPECT_TRUE(
      report.HasFault("core/core_def.json#/listColorCharacter: the palette needs at least one colour"))
      << Printed(report);
}

// The revive offer's countdown divides by its duration: 0 would offer nothing, or worse.
TEST_F(BrokenSectionTest, TheReviveOfferMustLastAPositiveTime) {
  for (const double seconds : {0.0, -2.0}) {
    // Read again from the shipped file on each pass, so the duration is the only value that
    // differs from valid data. Zero tests the edge of the range and -2 a value beyond it.
    content::Json core = content::LoadJsonFile(content::DefaultDataDir() / "core/core_def.json");
    core["maxReviveDuration"] = seconds;
    Write("core/core_def.json", core.dump());
    content::Report report;
    EXPECT_EQ(content::ValidateData(dir, report), 1) << seconds;
    EXPECT_TRUE(report.HasFault("core/core_def.json#/maxReviveDuration: must lie in")) << Printed(report);
  }
}

TEST_F(BrokenSectionTest, ACharacterFileIsCheckedToo) {
  fs::create_directories(dir / "characters");
  // A string stands where a number is needed. Only the file and pointer are matched below, leaving
  // the wording of the reason open.
  Write("characters/ai.json", R"({"walker": {"rotationSpeed": "fast"}})");
  content::Report report;
  EXPECT_EQ(content::ValidateData(dir, report), 1);
  EXPECT_TRUE(report.HasFault("characters/ai.json#/walker/rotationSpeed")) << Printed(report);
}

// The figures file: each fault names the figure and the field, the other figures still
// read, and a character naming a figure the file lacks is a fault of the character's file.
TEST_F(BrokenSectionTest, AFigureFaultNamesTheFigureAndItsFieldAndCostsOnlyThatFigure) {
  // This figure goes before the bad one in each file. It must still be returned, which shows that
  // a fault drops one figure and not the whole list.
  const std::string good = R"("good": {"parts": [{"shape": "sphere"}]})";
  const struct {
    const char* name;
    std::string figure;
    const char* expected;
  } cases[] = {
      {"unknown shape", R"({"parts": [{"shape": "cube"}]})",
       "characters/figures.json#/figures/bad/parts/0/shape: unknown value \"cube\" (known: sphere, "
       "hemisphere"},
      {"misspelt member", R"({"parts": [{"shape": "sphere", "colour": "owner"}]})",
       "#/figures/bad/parts/0/colour: unknown member"},
      {"no parts", R"({"parts": []})", "#/figures/bad/parts: a figure needs a part"},
      {"unknown channel",
       R"({"channels": {"run": {"source": "speed"}}, "parts": [{"shape": "sphere", "showWith": "stun"}]})",
       "#/figures/bad/parts/0/showWith: no channel \"stun\" in this figure (channels: run)"},
      {"not a trigger",
       R"({"channels": {"stun": {"source": "trigger", "trigger": "Stunned"}}, "parts": [{"shape": "sphere"}]})",
       "#/figures/bad/channels/stun/trigger: \"Stunned\" is not a trigger of a character's animator"},
      {"a trigger's member on a speed channel",
       R"({"channels": {"run": {"source": "speed", "attack": 1}}, "parts": [{"shape": "sphere"}]})",
       "#/figures/bad/channels/run/attack: unknown member"},
      {"two kinds in a motion",
       R"({"body": {"motions": [{"move": [0, 1, 0], "turn": [0, 0, 9]}]}, "parts": [{"shape": "sphere"}]})",
       "#/figures/bad/body/motions/0: a motion has exactly one of"},
      {"a size of nothing", R"({"parts": [{"shape": "sphere", "size": [0.2, 0, 0.2]}]})",
       "#/figures/bad/parts/0/size: every axis of a size must be above 0"},
  };
  fs::create_directories(dir / "characters");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Builds {"figures": {"good": ..., "bad": ...}}, so the pointers in the expected texts all
    // pass through /figures/bad.
    Write("characters/figures.json", R"({"figures": {)" + good + R"(, "bad": )" + c.figure + "}}");
    content::Report report;
    // Reads the figures file alone. Full validation would also report characters whose figure is
    // absent from this small file, and the count of exactly one fault would not hold.
    const std::vector<engine::FigureDesc> figures = content::ReadFigureFile(dir, report);
    EXPECT_THAT(Printed(report), testing::HasSubstr(c.expected));
    EXPECT_EQ(report.FaultCount(), 1u) << Printed(report);
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures[0].name, "good");
  }
  // Now the figures file itself is valid but holds only "good". The player's character file asks
  // for "runner", so the fault belongs to that file, and it takes full validation to compare the
  // two.
  Write("characters/figures.json", R"({"figures": {)" + good + "}}");
  content::Report report;
  EXPECT_EQ(content::ValidateData(dir, report), 1);
  EXPECT_TRUE(
      report.HasFault("characters/player.json#/body/figure: no figure \"runner\" in characters/figures.json"))
      << Printed(report);
}

// A count that sizes work has a ceiling: 2147483647 sections passed and then hung level building.
TEST_F(BrokenSectionTest, CountsThatSizeWorkAreBounded) {
  // Each entry is the inside of a level object, without braces. 2147483647 is the largest signed
  // 32-bit value, so it reads without overflow and only the upper bound can stop it; 0 and -1 try
  // the lower bounds.
  const struct {
    const char* level;
    const char* expected;
  } cases[] = {
      {R"("levelCount": 1, "sectionCount": 2147483647)",
       "core/progression.json#/levels/0/sectionCount: must lie in [1, 50], found 2147483647"},
      {R"("levelCount": 1, "sectionCount": 0)",
       "core/progression.json#/levels/0/sectionCount: must lie in [1, 50]"},
      {R"("levelCount": -1, "sectionCount": 1)",
       "core/progression.json#/levels/0/levelCount: must lie in [0, 1000000]"},
      {R"("levelCount": 1, "sectionCount": 1, "randomDiffPoolAlt": [{"element": 0, "weight": 2147483647}])",
       "core/progression.json#/levels/0/randomDiffPoolAlt/0/weight: must lie in [0, 1000000]"},
  };
  for (const auto& c : cases) {
    // Adds a valid randomDiffPool after the case's members, so the count or weight under test is
    // the only thing wrong with the level.
    Write("core/progression.json", std::string(R"({"sectionDirs": ["sections"], "levels": [{)") + c.level +
                                       R"(, "randomDiffPool": [{"element": 0}]}]})");
    content::Report report;
    EXPECT_EQ(content::ValidateData(dir, report), 1) << c.level;
    EXPECT_TRUE(report.HasFault(c.expected)) << Printed(report);
  }
  // The same rule for a number held in a section: 1000000000 repeats against a limit of 1000.
  content::Json repeated = meadow;
  repeated["testRepeatCount"] = 1000000000;
  EXPECT_THAT(Validate(repeated),
              testing::HasSubstr("sections/broken.json#/testRepeatCount: must lie in [1, 1000]"));
}

TEST_F(BrokenSectionTest, TheABFilesAreValidatedWithTheLoadersWarnings) {
  // The flag says how the entry must be classed: a fault makes the result 1, a warning leaves it
  // at 0. The duplicate cohort is the only warning here.
  const struct {
    const char* file;
    const char* text;  // nullptr: the file is missing
    const char* expected;
    bool warning;
  } cases[] = {
      {"abtests/cohorts.json", nullptr, "abtests/cohorts.json: ", false},
      {"abtests/features.json", R"({"features": [{"id": "X", "default": true}]})",
       R"(abtests/features.json#/features/0/default: unknown member "default")", false},
      {"abtests/cohorts.json", R"({"cohortPercentageChance": 0.2, "cohorts": ["A", "A"]})",
       R"(abtests/cohorts.json#/cohorts/1: cohort "A" is listed twice)", true},
  };
  const fs::path source = content::DefaultDataDir() / "abtests";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // The whole folder is replaced because a case may have removed a file or changed a different
    // one. It must be deleted first, since fs::copy reports an error for files that already exist.
    fs::remove_all(dir / "abtests");
    fs::copy(source, dir / "abtests");
    if (c.text != nullptr) {
      Write(c.file, c.text);
    } else {
      fs::remove(dir / c.file);
    }
    content::Report report;
    EXPECT_EQ(content::ValidateData(dir, report), c.warning ? 0 : 1) << Printed(report);
    const auto& entries = report.Entries();
    // Guards front() below, which needs at least one entry. The first entry is compared from its
    // beginning, so nothing may be reported ahead of the expected one.
    ASSERT_FALSE(entries.empty());
    EXPECT_THAT(entries.front().Text(), testing::StartsWith(c.expected));
    EXPECT_EQ(entries.front().warning, c.warning);
  }
}

// A section left out at run time changes the game: start-up says so in the validator's words.
TEST_F(BrokenSectionTest, StartUpLogsEveryContentFaultAsTheValidatorGivesIt) {
  // Two faults in different files, one in a section and one in the camera settings, so the
  // comparison covers more than one reader.
  content::Json broken = meadow;
  broken["spawnPoints"][1] = {1e6, 0, 0};
  Write("sections/broken.json", broken.dump());
  Write("camera/camera.json", R"({"pitch": 200})");
  content::Report validated;
  content::ValidateData(dir, validated);
  // Makes sure there is something to look for: with an empty report the loop at the end would pass
  // without checking anything.
  ASSERT_EQ(validated.FaultCount(), 2u) << Printed(validated);

  // Must exist before the scene is built, because the content is loaded, and its faults logged,
  // while RaceScene is constructed.
  engine::LogCapture log;
  RaceSceneOptions options;
  options.dataDir = dir;
  RaceScene race(options);
  for (const content::ReportEntry& fault : validated.Entries())
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, fault.Text())) << fault.Text();
}

/// The first bytes of a PNG whose header declares `side` x `side` pixels (no pixels follow).
std::string PngHeader(uint32_t side) {
  // The length is given because the text contains zero bytes; without it the string would end at
  // the first one.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  // Writes the side twice, for width and height, highest byte first as PNG requires. 16000 is
  // 0x3E80 and becomes the bytes 00 00 3E 80.
  for (int i = 0; i < 2; ++i)
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((side >> shift) & 0xff);
  png += std::string("\x08\x06\0\0\0", 5);
  // Filler makes up the rest, so a file of about a kilobyte claims 256 million pixels at a side of
  // 16000. A reader has to judge the declared size before it reserves memory.
  return png + std::string(4, '\0') + std::string(1000, 'x');
}

// Every file the game reads is checked, and none can hang the check or fill memory:
// special files and names leaving the content folder are faults naming the file.
TEST_F(BrokenSectionTest, EveryFileTheGameReadsIsCheckedAndNoneCanHangIt) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoil;
    const char* expected;
  };
  // Returns a step that swaps the file for a named pipe. Opening a pipe to read normally waits for
  // a writer, and none comes, so a plain open would block the test. The old file is removed first
  // because mkfifo fails on an existing path.
  const auto fifo = [](const char* file) {
    return [file](const fs::path& d) {
      fs::remove(d / file);
      ASSERT_EQ(::mkfifo((d / file).c_str(), 0600), 0);
    };
  };
  // The text is captured by value, since it is often a temporary that is gone by the time the case
  // runs.
  const auto write = [this](const char* file, std::string text) {
    return [this, file, text](const fs::path&) { Write(file, text); };
  };
  const Case cases[] = {
      {"core as a FIFO", fifo("core/core_def.json"), "core/core_def.json: cannot be read: "},
      {"core endless",
       [](const fs::path& d) {
         // /dev/zero never reaches an end, so reading until end of file would fill memory. The
         // link replaces the file, which must be gone before the link can be made.
         fs::remove(d / "core/core_def.json");
         fs::create_symlink("/dev/zero", d / "core/core_def.json");
       },
       "core/core_def.json: cannot be read: "},
      {"HUD as a FIFO", fifo("layouts/hud.json"), "layouts/hud.json: cannot be read: "},
      {"camera as a FIFO", fifo("camera/camera.json"), "camera/camera.json: cannot be read: "},
      {"camera value", write("camera/camera.json", R"({"fieldOfView": 500})"),
       "camera/camera.json#/fieldOfView"},
      {"no layouts", [](const fs::path& d) { fs::remove_all(d / "layouts"); },
       "layouts/ui_root.json: is missing"},
      {"garbage sprite", write("sprites/icon_sound.png", "not a picture"), "/image/sprite: "},
      {"huge sprite", write("sprites/icon_sound.png", PngHeader(16000)), "declares 16000 x 16000 pixels"},
      {"sounds value", write("audio/sounds.json", R"({"stun": {"clip": "stun", "volume": 3}})"),
       "audio/sounds.json#/stun/volume"},
      {"clip leaving", write("audio/sounds.json", R"({"stun": {"clip": "../../core/core_def"}})"),
       "audio/sounds.json#/stun: \"../../core/core_def.wav\" has a part \"..\""},
      {"clip absolute", write("audio/sounds.json", R"({"stun": {"clip": "/etc/passwd"}})"),
       "audio/sounds.json#/stun: \"/etc/passwd.wav\" is an absolute path"},
      {"component member misspelt",
       [](const fs::path& d) {
         std::ifstream in(d / "layouts/hud.json");
         std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
         // 9 is the length of "uiCoins" with its two quotes, so the key is replaced whole. If the
         // layout lost that key, replace would throw and the case would fail, not pass unnoticed.
         text.replace(text.find("\"uiCoins\""), 9, "\"uiCoin\"");
         std::ofstream(d / "layouts/hud.json") << text;
       },
       "layouts/hud.json#/components/0/uiCoin: unknown member \"uiCoin\""},
      {"include absolute", write("layouts/ui_root.json", R"({"name": "R", "include": "/etc/hostname"})"),
       "layouts/ui_root.json#/include: \"/etc/hostname\" is an absolute path"},
      {"sectionDirs leaving",
       write("core/progression.json", R"({"sectionDirs": ["../sections"], "levels": [{"levelCount": 1,
              "sectionCount": 1, "randomDiffPool": [{"element": 0}]}]})"),
       "core/progression.json#/sectionDirs/0: \"../sections\" has a part"},
  };
  const fs::path source = content::DefaultDataDir();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.spoil(dir);
    content::Report report;
    EXPECT_EQ(content::ValidateData(dir, report), 1);
    EXPECT_THAT(Printed(report), testing::HasSubstr(c.expected)) << Printed(report);
    // Back as shipped for the next case.
    for (const char* folder : {"core", "layouts", "sprites", "camera", "audio"}) {
      // Deletes pipes and links as well as files; a link is removed without touching its target.
      // The folder has to be gone because fs::copy does not overwrite.
      fs::remove_all(dir / folder);
      fs::copy(source / folder, dir / folder);
    }
    // Copying core/ brought back the shipped progression, so the fixture's own is written over it
    // again.
    Write("core/progression.json",
          R"({"sectionDirs": ["sections"], "levels": [{"levelCount": 1, "sectionCount": 1,
              "randomDiffPool": [{"element": 0}]}]})");
  }
}

TEST_F(BrokenSectionTest, ADifficultyWithoutSectionsAndSectionsNeverRacedAreWarnings) {
  // Two warnings are meant: the second section of a level is not raced, and no section has
  // difficulty 4. Difficulty 6 has no section either, but its weight of 0 means it cannot be
  // drawn, so it must stay silent.
  Write("core/progression.json",
        R"({"sectionDirs": ["sections"], "levels": [{"levelCount": 1, "sectionCount": 2,
      "randomDiffPool": [{"element": 0}, {"element": 6, "weight": 0}], "randomDiffPoolAlt": [{"element": 4}]}]})");
  content::Report report;
  EXPECT_EQ(content::ValidateData(dir, report), 0) << Printed(report);
  // An exact count, so a third warning for the zero-weight entry would fail here. It also guards
  // front() and back() below.
  ASSERT_EQ(report.WarningCount(), 2u) << Printed(report);
  EXPECT_EQ(
      report.Entries().front().Text(),
      "core/progression.json#/levels/0: a level is raced in its first section only: the sections after it "
      "are never played");
  EXPECT_EQ(report.Entries().back().Text(),
            "core/progression.json#/levels/0/randomDiffPoolAlt/0: no section of the pool has difficulty 4");
}

}  // namespace
