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

#include <cstdint>
#include <filesystem>
#include <iosfwd>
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

}  // namespace tilerush
