#pragma once
// BalanceReport: how the shipped content plays for bots of each skill, so that a
// designer sees the difficulty curve at a glance.
//
//   Run(options)           plays `levels` level indices once each (lost ones too) for
//                          every skill and every one of `seeds` seeds, through the
//                          whole app (RaceRunner), and returns what each level gave;
//                          each skill and seed plays on a thread of its own, and the
//                          result is the same for any number of threads
//   Compute(levels)        the table: per skill, per level range and per section,
//                          the win share, the median race duration, the share of
//                          races with an elimination and the stuns per race
//   Print(table, out)      the table as text, with the targets' figures
//   WriteSvg(levels, path) a chart of the win share by level for each skill
//
// `tilerush --balance --levels N --seeds K [--chart file.svg]` prints and writes it.
// The same options give the same report.
//
// JourneyReport: the same content played as a player plays it. Each skill plays
// `attempts` attempts from level 1 for each seed: a loss replays the level (with the
// easing the data gives a losing streak), a win moves on, a revive offered is taken
// (fake ads on, so that the rewarded video plays).
//
//   Run(options)             the journeys, one per skill and seed, through the whole app
//                            (on `threads` threads, as the table's races)
//   Compute(journeys)        per skill: levels reached, attempts per level (median,
//                            90th percentile, maximum), the longest losing streak, the
//                            win share, losses past level 50, revives and the wins after
//                            them; and the win share per AI step raced
//   Print(table, out)        the table as text
//   WriteSvg(journeys, path) levels reached against attempts, one line per journey
//   FromReport(json)         a journey from an `--autoplay --report` file, so that
//                            journeys played by separate processes make one table
//
// `tilerush --balance --journey --attempts N --seeds K [--skill S] [--chart file.svg]`
// plays and prints them; `--journey-from a.json b.json ...` reads them instead.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "scenes/race_runner.h"

namespace tilerush {

struct BalanceOptions {
  int64_t levels = 200;
  int seeds = 3;
  uint32_t seed = 1;  ///< the first seed; seed k of a skill is seed + k
  std::filesystem::path dataDir;
  std::vector<std::string> skills = AutoplaySettings::SkillNames();
  int threads = 0;  ///< the races' threads (ParallelRuns); 0: one per core
};

/// One row: the races of one skill in one group (a level range or a section).
struct BalanceRow {
  std::string skill;
  std::string group;  ///< "levels 0-4", or a section name
  int64_t races = 0;
  double winShare = 0.0;
  double medianDuration = 0.0;
  double eliminationShare = 0.0;  ///< races in which someone was left behind at a door
  double stunsPerRace = 0.0;
};

struct BalanceTable {
  std::vector<BalanceRow> byLevels;
  std::vector<BalanceRow> bySection;
  std::vector<BalanceRow> overall;  ///< one per skill
};

class BalanceReport {
 public:
  /// The level ranges of the table: [first, last], the last open-ended.
  struct Range {
    int64_t first;
    int64_t last;
  };
  static const std::vector<Range>& Ranges();

  static std::vector<LevelReport> Run(const BalanceOptions& options);
  static BalanceTable Compute(const std::vector<LevelReport>& levels);
  static void Print(const BalanceTable& table, std::ostream& out);
  /// Throws std::runtime_error naming the file when it cannot be written.
  static void WriteSvg(const std::vector<LevelReport>& levels, const std::filesystem::path& path);
};

struct JourneyOptions {
  int64_t attempts = 500;  ///< attempts per skill and seed
  int seeds = 2;
  uint32_t seed = 1;  ///< the first seed; seed k of a skill is seed + k
  int threads = 0;    ///< the journeys' threads (ParallelRuns); 0: one per core
  std::filesystem::path dataDir;
  std::vector<std::string> skills = AutoplaySettings::SkillNames();
};

/// One player's journey: its attempts in order.
struct Journey {
  std::string skill;
  uint32_t seed = 0;
  std::vector<LevelReport> attempts;
};

/// The attempts raced at one AI step (as raced: an eased retry counts at its easier step).
struct JourneyStepShare {
  int32_t step = -1;
  int64_t attempts = 0;
  double winShare = 0.0;
};

/// One skill's journeys (every seed together).
struct JourneyRow {
  std::string skill;
  std::vector<int64_t> reached;  ///< per journey, the level number it stands at (1-based)
  int64_t attempts = 0;
  double winShare = 0.0;
  /// Attempts per level won; the level still unbeaten at the end counts in the maximum.
  double medianAttempts = 0.0;
  int64_t p90Attempts = 0;  ///< nearest rank
  int64_t maxAttempts = 0;
  int64_t maxAttemptsLevel = 0;  ///< the level number that took them (the first such)
  int64_t longestLosingStreak = 0;
  int64_t lossesPast50 = 0;   ///< lost attempts at level numbers above 50
  int64_t easedAttempts = 0;  ///< attempts played with the losing-streak easing
  int64_t revives = 0;
  int64_t winsAfterRevive = 0;
  std::vector<JourneyStepShare> steps;  ///< by step, ascending
};

struct JourneyTable {
  std::vector<JourneyRow> rows;  ///< one per skill, first seen first
};

class JourneyReport {
 public:
  static std::vector<Journey> Run(const JourneyOptions& options);
  static JourneyTable Compute(const std::vector<Journey>& journeys);
  static void Print(const JourneyTable& table, std::ostream& out);
  /// Throws std::runtime_error naming the file when it cannot be written.
  static void WriteSvg(const std::vector<Journey>& journeys, const std::filesystem::path& path);
  /// A journey from the JSON of an autoplay report (RaceRunner::ReportJson). Throws
  /// std::runtime_error naming what is missing or wrong.
  static Journey FromReport(const nlohmann::json& report);
};

}  // namespace tilerush
