/*
 * Plays batches of bot races in parallel and boils their level reports down to tables, printed
 * text and SVG charts. There are two studies: the balance one pools races by skill, level range
 * and section, while the journey one follows each run's attempts in order, with lost levels
 * replayed. In both, Run() gives the raw reports, Compute() folds them into rows through an
 * accumulator per group, and Print() writes those rows. WriteSvg() works from the raw reports, not
 * from the table, so it needs no Compute() first. A journey can also be read back from a saved
 * JSON report.
 */
#include "scenes/balance_report.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>

#include "scenes/parallel_runs.h"

namespace tilerush {

namespace {

/// Levels averaged into one point of the chart.
constexpr int64_t kChartBucket = 5;

// Sums up one group of races. Wins, eliminations and stuns need only totals, but the median needs
// every duration, so those are kept. Races may be added in any order.
struct Accumulator {
  std::vector<double> durations;
  int64_t won = 0;
  int64_t eliminated = 0;
  int64_t stuns = 0;

  void Add(const LevelReport& r) {
    durations.push_back(r.duration);
    won += r.player == "won" ? 1 : 0;
    // A race adds at most one here, however much `eliminated` holds, so the share is of races that
    // had an elimination.
    eliminated += r.eliminated.empty() ? 0 : 1;
    stuns += r.stuns;
  }

  BalanceRow Row(const std::string& skill, const std::string& group) {
    BalanceRow row;
    row.skill = skill;
    row.group = group;
    row.races = static_cast<int64_t>(durations.size());
    // An empty group must leave here: below are divisions by the race count and an index of mid -
    // 1. The other fields keep their defaults.
    if (row.races == 0) return row;
    const auto n = static_cast<double>(row.races);
    row.winShare = static_cast<double>(won) / n;
    row.eliminationShare = static_cast<double>(eliminated) / n;
    row.stunsPerRace = static_cast<double>(stuns) / n;
    std::sort(durations.begin(), durations.end());
    const size_t mid = durations.size() / 2;
    // For 40, 50, 70 the middle is index 1, giving 50. For 40, 50, 70, 90 mid is 2, giving 0.5 *
    // (50 + 70) = 60.
    row.medianDuration =
        durations.size() % 2 == 1 ? durations[mid] : 0.5 * (durations[mid - 1] + durations[mid]);
    return row;
  }
};

// A negative `last` means no upper end: {200, -1} becomes "levels 200+" and {0, 4} "levels 0-4".
// These are level indices from 0, while the journey tables number levels from 1.
std::string RangeName(const BalanceReport::Range& range) {
  return range.last < 0 ? fmt::format("levels {}+", range.first)
                        : fmt::format("levels {}-{}", range.first, range.last);
}

// Both ends belong to the range.
bool InRange(const BalanceReport::Range& range, int64_t level) {
  return level >= range.first && (range.last < 0 || level <= range.last);
}

/// The skills in the order of the reports (first seen first).
std::vector<std::string> SkillsOf(const std::vector<LevelReport>& levels) {
  // The order is kept because it sets the order of the table rows and, in the chart, which color a
  // skill gets.
  std::vector<std::string> skills;
  for (const LevelReport& r : levels)
    if (std::find(skills.begin(), skills.end(), r.skill) == skills.end()) skills.push_back(r.skill);
  return skills;
}

void PrintRows(const char* title, const std::vector<BalanceRow>& rows, std::ostream& out) {
  out << title << "\n";
  // The headings of the two percent columns are one wider than their numbers, which leaves room
  // for the % sign: 7 here against 6 and the sign below.
  out << fmt::format("  {:<8} {:<16} {:>6} {:>7} {:>11} {:>11} {:>7}\n", "skill", "group", "races", "won",
                     "median s", "eliminated", "stuns");
  for (const BalanceRow& r : rows)
    out << fmt::format("  {:<8} {:<16} {:>6} {:>6.1f}% {:>11.1f} {:>10.1f}% {:>7.2f}\n", r.skill, r.group,
                       r.races, 100.0 * r.winShare, r.medianDuration, 100.0 * r.eliminationShare,
                       r.stunsPerRace);
}

// Wraps around after the last color, so a sixth skill (index 5) shares the first one's.
const char* SkillColor(size_t index) {
  static const char* colors[] = {"#2A9D8F", "#E9C46A", "#E76F51", "#264653", "#8E7DBE"};
  return colors[index % std::size(colors)];
}

void WriteFile(const std::string& text, const std::filesystem::path& path) {
  std::ofstream file(path, std::ios::trunc);
  file << text;
  // Checked after the write, so a file that could not be opened is reported here as well: writing
  // to it leaves the stream failed.
  if (!file) throw std::runtime_error("cannot write the chart to " + path.generic_string());
}

/// Past this level number, the expert's losses are counted apart.
constexpr int64_t kLateLevel = 50;

/// One skill's journeys, added up.
struct JourneyAccumulator {
  // Add() counts straight into this row; Finish() fills in what needs the whole set, namely the
  // shares, the median, the 90th percentile and the step list.
  JourneyRow row;
  std::vector<int64_t> perLevel;                         ///< attempts of each level won
  std::map<int32_t, std::pair<int64_t, int64_t>> steps;  ///< step -> (attempts, won)
  int64_t won = 0;

  // Relies on the attempts being in the order they were played. The streak and the count on a
  // level start afresh with each journey, so nothing runs over from one seed to the next.
  void Add(const Journey& journey) {
    int64_t streak = 0, onLevel = 0, level = -1;
    bool lastWon = false;
    for (const LevelReport& a : journey.attempts) {
      // Counts attempts in a row on one level. A loss and a win on index 0, then a win on index 1,
      // put 2 and 1 into perLevel.
      if (a.levelIndex != level) onLevel = 0;
      level = a.levelIndex;
      ++onLevel;
      ++row.attempts;
      const bool win = a.player == "won";
      lastWon = win;
      // A step met for the first time starts as a pair of zeros, since the map creates it on
      // access.
      auto& [played, stepWon] = steps[a.aiStep];
      ++played;
      stepWon += win ? 1 : 0;
      won += win ? 1 : 0;
      row.easedAttempts += a.easedAfter > 0 ? 1 : 0;
      row.revives += a.reviveTaken ? 1 : 0;
      // && binds tighter than ?:, so this adds one only when the revive was taken and the race was
      // won.
      row.winsAfterRevive += a.reviveTaken && win ? 1 : 0;
      // levelIndex counts from 0, so index 50 is level 51, the first one past the limit. Losses of
      // every skill are counted.
      if (!win && a.levelIndex + 1 > kLateLevel) ++row.lossesPast50;
      streak = win ? 0 : streak + 1;
      row.longestLosingStreak = std::max(row.longestLosingStreak, streak);
      if (win) perLevel.push_back(onLevel);
      // Unlike perLevel, this also sees a level that was never won. On a tie the level that
      // reached the count first is kept.
      if (onLevel > row.maxAttempts) {
        row.maxAttempts = onLevel;
        row.maxAttemptsLevel = a.levelIndex + 1;
      }
    }
    // The level number the journey stands on at its end, from 1. If the last attempt was at index
    // 7 (level 8), a win gives 9 and a loss 8. A journey without attempts stands on level 1.
    const int64_t at = journey.attempts.empty() ? 1 : level + (lastWon ? 2 : 1);
    row.reached.push_back(at);
  }

  // Meant to be called once, after the last Add(): it appends to row.steps, so a second call would
  // list the steps twice.
  JourneyRow Finish() {
    if (row.attempts > 0) row.winShare = static_cast<double>(won) / static_cast<double>(row.attempts);
    std::sort(perLevel.begin(), perLevel.end());
    if (!perLevel.empty()) {
      const size_t n = perLevel.size(), mid = n / 2;
      row.medianAttempts = n % 2 == 1 ? static_cast<double>(perLevel[mid])
                                      : 0.5 * static_cast<double>(perLevel[mid - 1] + perLevel[mid]);
      // The 90th percentile by nearest rank: the smallest count that at least 90% of the won
      // levels did not exceed. With 11 levels, 0.9 * 11 = 9.9 rounds up to rank 10, which is index
      // 9.
      const auto rank = static_cast<size_t>(std::ceil(0.9 * static_cast<double>(n)));
      row.p90Attempts = perLevel[std::max<size_t>(rank, 1) - 1];
    }
    // The map is sorted by key, so the steps come out in ascending order.
    for (const auto& [step, counts] : steps)
      row.steps.push_back(
          {step, counts.first,
           counts.first > 0 ? static_cast<double>(counts.second) / static_cast<double>(counts.first) : 0.0});
    return row;
  }
};

// One number per journey, in the order added: 9, 12 and 8 become "9/12/8".
std::string JoinReached(const std::vector<int64_t>& reached) {
  std::string text;
  for (const int64_t r : reached) text += (text.empty() ? "" : "/") + std::to_string(r);
  return text;
}

}  // namespace

// The ranges meet without gaps or overlaps, so an index from 0 up falls into exactly one. The cut
// between 30 and 31 matches the "levels 31+" row of Compute(); change them together.
const std::vector<BalanceReport::Range>& BalanceReport::Ranges() {
  static const std::vector<Range> ranges{{0, 4},   {5, 9},   {10, 19},   {20, 30},
                                         {31, 59}, {60, 99}, {100, 199}, {200, -1}};
  return ranges;
}

std::vector<LevelReport> BalanceReport::Run(const BalanceOptions& options) {
  std::vector<RaceRunnerOptions> runs;
  for (size_t s = 0; s < options.skills.size(); ++s) {
    const std::optional<AutoplaySettings> bot = AutoplaySettings::ForSkill(options.skills[s]);
    // All races are set up before the first one starts, so an unknown skill stops the batch before
    // anything is played.
    if (!bot) throw std::invalid_argument("no bot skill named \"" + options.skills[s] + "\"");
    for (int k = 0; k < options.seeds; ++k) {
      RaceRunnerOptions race;
      race.levels = options.levels;
      // With seed 100 and three seeds, each skill races on 100, 101 and 102.
      race.seed = options.seed + static_cast<uint32_t>(k);  // the same levels for every skill
      race.dataDir = options.dataDir;
      race.bot = *bot;
      // Set only for the balance study; the journeys leave it at its default, as there a lost
      // level is replayed.
      race.advanceAfterLoss = true;
      race.saveFile = "balance_saved_data.json";
      runs.push_back(std::move(race));
    }
  }
  // Sized beforehand so that each job writes only to its own slot. No lock is needed, and the
  // order of results does not depend on which race ends first.
  std::vector<std::vector<LevelReport>> played(runs.size());
  ParallelRuns::Run(runs.size(), options.threads, [&](size_t i) { played[i] = RaceRunner(runs[i]).Run(); });
  std::vector<LevelReport> all;
  // Joined in the order of the runs, skill by skill and then seed by seed, which SkillsOf() later
  // turns back into the order of the options.
  for (std::vector<LevelReport>& levels : played)
    all.insert(all.end(), std::make_move_iterator(levels.begin()), std::make_move_iterator(levels.end()));
  return all;
}

// Goes through the reports once per skill, filling all groups of that skill together. A race lands
// in several groups at once: its range, its section, the skill's total and, past index 30, the
// late row.
BalanceTable BalanceReport::Compute(const std::vector<LevelReport>& levels) {
  BalanceTable table;
  Accumulator everyone;
  for (const LevelReport& r : levels) everyone.Add(r);
  for (const std::string& skill : SkillsOf(levels)) {
    std::vector<Accumulator> ranges(Ranges().size());
    std::map<std::string, Accumulator> sections;
    Accumulator all;
    Accumulator late;  // beyond level 30
    for (const LevelReport& r : levels) {
      if (r.skill != skill) continue;
      all.Add(r);
      if (r.levelIndex > 30) late.Add(r);
      for (size_t i = 0; i < Ranges().size(); ++i)
        if (InRange(Ranges()[i], r.levelIndex)) ranges[i].Add(r);
      // Only the first section counts, and a race without one goes under "?", so the section rows
      // of a skill add up to all its races.
      sections[r.sections.empty() ? std::string("?") : r.sections.front()].Add(r);
    }
    // Ranges nobody played get no row, rather than a row of zeros.
    for (size_t i = 0; i < Ranges().size(); ++i)
      if (!ranges[i].durations.empty())
        table.byLevels.push_back(ranges[i].Row(skill, RangeName(Ranges()[i])));
    // Section rows come out sorted by name, because the map is.
    for (auto& [name, acc] : sections) table.bySection.push_back(acc.Row(skill, name));
    table.overall.push_back(all.Row(skill, "all levels"));
    if (!late.durations.empty()) table.overall.push_back(late.Row(skill, "levels 31+"));
  }
  if (!everyone.durations.empty()) table.overall.push_back(everyone.Row("all", "all levels"));
  return table;
}

void BalanceReport::Print(const BalanceTable& table, std::ostream& out) {
  PrintRows("by level range", table.byLevels, out);
  PrintRows("by section", table.bySection, out);
  PrintRows("overall", table.overall, out);
}

void BalanceReport::WriteSvg(const std::vector<LevelReport>& levels, const std::filesystem::path& path) {
  constexpr double kW = 900, kH = 420, kLeft = 60, kRight = 130, kTop = 30, kBottom = 50;
  int64_t maxLevel = 0;
  for (const LevelReport& r : levels) maxLevel = std::max(maxLevel, r.levelIndex);
  // Whole division makes the groups: a highest index of 23 gives 23 / 5 + 1 = 5 groups, the last
  // being 20 to 24. Without reports there is still one.
  const int64_t buckets = maxLevel / kChartBucket + 1;
  const double plotW = kW - kLeft - kRight;
  const double plotH = kH - kTop - kBottom;
  // Spreads the groups from edge to edge. The plot is 710 wide, so the third of five groups lands
  // at 60 + 710 * 2 / 4 = 415. A single group goes in the middle, which also avoids a division by
  // zero.
  const auto x = [&](double bucket) { return kLeft + plotW * (buckets > 1 ? bucket / (buckets - 1) : 0.5); };
  // SVG counts y downwards, hence 1 - share: 100% is at 30, 50% at 200 and 0% at 370.
  const auto y = [&](double share) { return kTop + plotH * (1.0 - share); };

  std::string svg = fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
      "font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      "<text x=\"{2}\" y=\"18\" font-size=\"14\">Win share by level (levels in groups of {3})</text>\n",
      kW, kH, kLeft, kChartBucket);
  for (int i = 0; i <= 4; ++i) {
    const double share = i / 4.0;
    svg += fmt::format(
        "<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2}\" y2=\"{1:.1f}\" stroke=\"#DDD\"/><text x=\"{3}\" "
        "y=\"{4:.1f}\" text-anchor=\"end\">{5}%</text>\n",
        kLeft, y(share), kLeft + plotW, kLeft - 6, y(share) + 4, i * 25);
  }
  // Keeps the labels from crowding: 43 groups give one label every 4. Below 10 groups the division
  // gives 0, and without the minimum of 1 the loop would never advance.
  const int64_t tickEvery = std::max<int64_t>(1, buckets / 10);
  for (int64_t b = 0; b < buckets; b += tickEvery)
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">{}</text>\n", x(double(b)),
                       kTop + plotH + 18, b * kChartBucket);
  svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">level</text>\n",
                     kLeft + plotW / 2, kH - 8);

  const std::vector<std::string> skills = SkillsOf(levels);
  for (size_t s = 0; s < skills.size(); ++s) {
    std::vector<int64_t> won(static_cast<size_t>(buckets)), played(static_cast<size_t>(buckets));
    for (const LevelReport& r : levels) {
      // A negative index would turn into a huge size_t and point outside the vectors. The upper
      // end needs no test, as maxLevel covers every report.
      if (r.skill != skills[s] || r.levelIndex < 0) continue;
      const auto b = static_cast<size_t>(r.levelIndex / kChartBucket);
      ++played[b];
      won[b] += r.player == "won" ? 1 : 0;
    }
    std::string points;
    // A group without races is left out, so the line joins its neighbours instead of dropping to
    // 0%.
    for (size_t b = 0; b < played.size(); ++b)
      if (played[b] > 0)
        points += fmt::format("{:.1f},{:.1f} ", x(double(b)), y(double(won[b]) / double(played[b])));
    svg += fmt::format("<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"2\" points=\"{}\"/>\n",
                       SkillColor(s), points);
    // The key sits in the right margin, one line every 20 units: 40, 60 and so on.
    const double ly = kTop + 20.0 * static_cast<double>(s) + 10;
    svg += fmt::format(
        "<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2}\" y2=\"{1:.1f}\" stroke=\"{3}\" stroke-width=\"3\"/>"
        "<text x=\"{4}\" y=\"{5:.1f}\">{6}</text>\n",
        kW - kRight + 15, ly, kW - kRight + 40, SkillColor(s), kW - kRight + 46, ly + 4, skills[s]);
  }
  svg += "</svg>\n";
  WriteFile(svg, path);
}

std::vector<Journey> JourneyReport::Run(const JourneyOptions& options) {
  std::vector<Journey> journeys;
  std::vector<RaceRunnerOptions> runs;
  for (const std::string& skill : options.skills) {
    const std::optional<AutoplaySettings> bot = AutoplaySettings::ForSkill(skill);
    if (!bot) throw std::invalid_argument("no bot skill named \"" + skill + "\"");
    for (int k = 0; k < options.seeds; ++k) {
      RaceRunnerOptions race;
      race.levels = options.attempts;
      race.seed = options.seed + static_cast<uint32_t>(k);
      race.dataDir = options.dataDir;
      race.bot = *bot;
      race.fakeAds = true;  // the revive's rewarded video plays, so that revives are taken
      race.saveFile = "journey_saved_data.json";
      // Pushed in step with runs, so index i means the same race in both. The attempts stay empty
      // until that race has been played.
      journeys.push_back({skill, race.seed, {}});
      runs.push_back(std::move(race));
    }
  }
  // Both vectors have reached their full size by now. The jobs reach into them by index, so
  // nothing may be added while they run.
  ParallelRuns::Run(runs.size(), options.threads,
                    [&](size_t i) { journeys[i].attempts = RaceRunner(runs[i]).Run(); });
  return journeys;
}

JourneyTable JourneyReport::Compute(const std::vector<Journey>& journeys) {
  // bySkill sorts by name, so the order in which the skills first appear is kept here and used for
  // the rows.
  std::vector<std::string> order;
  std::map<std::string, JourneyAccumulator> bySkill;
  for (const Journey& j : journeys) {
    if (bySkill.find(j.skill) == bySkill.end()) {
      order.push_back(j.skill);
      bySkill[j.skill].row.skill = j.skill;
    }
    bySkill[j.skill].Add(j);
  }
  JourneyTable table;
  for (const std::string& skill : order) table.rows.push_back(bySkill[skill].Finish());
  return table;
}

void JourneyReport::Print(const JourneyTable& table, std::ostream& out) {
  out << "journey (a loss replays the level, a win moves on; level numbers from 1)\n";
  // The widths are minimums: with many seeds the "reached" text can outgrow its 11 places, and it
  // then pushes the rest of its row to the right.
  out << fmt::format("  {:<8} {:>8} {:>11} {:>6} {:>7} {:>5} {:>5} {:>9} {:>7} {:>7} {:>6} {:>8} {:>9}\n",
                     "skill", "attempts", "reached", "won", "median", "p90", "max", "at level", "streak",
                     "lost>50", "eased", "revives", "rev. won");
  for (const JourneyRow& r : table.rows)
    out << fmt::format(
        "  {:<8} {:>8} {:>11} {:>5.1f}% {:>7.1f} {:>5} {:>5} {:>9} {:>7} {:>7} {:>6} {:>8} {:>9}\n", r.skill,
        r.attempts, JoinReached(r.reached), 100.0 * r.winShare, r.medianAttempts, r.p90Attempts,
        r.maxAttempts, r.maxAttemptsLevel, r.longestLosingStreak, r.lossesPast50, r.easedAttempts, r.revives,
        r.winsAfterRevive);
  out << "win share per AI step (attempts as raced)\n";
  for (const JourneyRow& r : table.rows) {
    std::string line = fmt::format("  {:<8}", r.skill);
    for (const JourneyStepShare& s : r.steps)
      line += fmt::format("  {}: {:.0f}% of {}", s.step, 100.0 * s.winShare, s.attempts);
    out << line << "\n";
  }
}

void JourneyReport::WriteSvg(const std::vector<Journey>& journeys, const std::filesystem::path& path) {
  constexpr double kW = 900, kH = 420, kLeft = 60, kRight = 150, kTop = 30, kBottom = 50;
  // Both start at 1 because x() and y() divide by them, even when there are no journeys.
  int64_t maxAttempts = 1, maxLevel = 1;
  for (const Journey& j : journeys) {
    maxAttempts = std::max<int64_t>(maxAttempts, static_cast<int64_t>(j.attempts.size()));
    // index + 2 is the number of the level after this one, the highest point a win can draw, so
    // the line stays inside the plot.
    for (const LevelReport& a : j.attempts) maxLevel = std::max(maxLevel, a.levelIndex + 2);
  }
  const double plotW = kW - kLeft - kRight;
  const double plotH = kH - kTop - kBottom;
  const auto x = [&](double attempt) { return kLeft + plotW * attempt / static_cast<double>(maxAttempts); };
  // The scale starts at 0 though levels count from 1, so a journey begins a little above the
  // bottom line: with maxLevel 20, level 1 is at 30 + 340 * 0.95 = 353.
  const auto y = [&](double level) { return kTop + plotH * (1.0 - level / static_cast<double>(maxLevel)); };

  std::string svg = fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
      "font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      "<text x=\"{2}\" y=\"18\" font-size=\"14\">Level reached against attempts (a loss replays the "
      "level)</text>\n",
      kW, kH, kLeft);
  // The grid stands at exact quarters while its labels are rounded: with maxLevel 9 the second
  // line is at 2.25 and reads 2.
  for (int i = 0; i <= 4; ++i) {
    const double level = static_cast<double>(maxLevel) * i / 4.0;
    svg += fmt::format(
        "<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2}\" y2=\"{1:.1f}\" stroke=\"#DDD\"/><text x=\"{3}\" "
        "y=\"{4:.1f}\" text-anchor=\"end\">{5:.0f}</text>\n",
        kLeft, y(level), kLeft + plotW, kLeft - 6, y(level) + 4, level);
    const double attempt = static_cast<double>(maxAttempts) * i / 4.0;
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">{:.0f}</text>\n", x(attempt),
                       kTop + plotH + 18, attempt);
  }
  svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">attempts</text>\n",
                     kLeft + plotW / 2, kH - 8);

  std::vector<std::string> skills;
  for (const Journey& j : journeys)
    if (std::find(skills.begin(), skills.end(), j.skill) == skills.end()) skills.push_back(j.skill);
  // How many journeys of each skill have been drawn so far. The first is a solid line and later
  // ones are dashed, all in the skill's color.
  std::map<std::string, int> seen;
  for (const Journey& j : journeys) {
    const auto s = static_cast<size_t>(std::find(skills.begin(), skills.end(), j.skill) - skills.begin());
    // The level each attempt was played at; the line ends where the journey stands.
    std::string points = fmt::format("{:.1f},{:.1f} ", x(0), y(1));
    int64_t at = 1;
    for (size_t i = 0; i < j.attempts.size(); ++i) {
      const LevelReport& a = j.attempts[i];
      // Where the journey stands after the attempt: index 3 gives 4 on a loss and 5 on a win. It
      // is drawn at i + 1, since position 0 is taken by the start on level 1.
      at = a.levelIndex + (a.player == "won" ? 2 : 1);
      points += fmt::format("{:.1f},{:.1f} ", x(static_cast<double>(i + 1)), y(static_cast<double>(at)));
    }
    // The old value is tested before it is raised, and a new skill begins at 0, so its first
    // journey is not dashed.
    const bool dashed = seen[j.skill]++ > 0;
    svg += fmt::format("<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"2\"{} points=\"{}\"/>\n",
                       SkillColor(s), dashed ? " stroke-dasharray=\"6 3\"" : "", points);
  }
  // One key line per skill, not per journey, as the seeds of a skill share a color.
  for (size_t s = 0; s < skills.size(); ++s) {
    const double ly = kTop + 20.0 * static_cast<double>(s) + 10;
    svg += fmt::format(
        "<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2}\" y2=\"{1:.1f}\" stroke=\"{3}\" stroke-width=\"3\"/>"
        "<text x=\"{4}\" y=\"{5:.1f}\">{6}</text>\n",
        kW - kRight + 15, ly, kW - kRight + 40, SkillColor(s), kW - kRight + 46, ly + 4, skills[s]);
  }
  // Placed below the last key line: with two skills at 30 + 40 + 14 = 84.
  svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" fill=\"#666\">dashed: next seeds</text>\n",
                     kW - kRight + 15, kTop + 20.0 * static_cast<double>(skills.size()) + 14);
  svg += "</svg>\n";
  WriteFile(svg, path);
}

// Turns one saved report into a journey that Compute() and WriteSvg() accept like a freshly played
// one. Whatever does not fit throws, so no partly filled journey is returned.
Journey JourneyReport::FromReport(const nlohmann::json& report) {
  // The checks run left to right, and each makes the next one valid: "levels" is looked up only
  // once the report is known to be an object that has it.
  if (!report.is_object() || !report.contains("levels") || !report["levels"].is_array())
    throw std::runtime_error("not an autoplay report (no \"levels\" list)");
  Journey journey;
  // A report without a seed gets 0.
  journey.seed = report.value("seed", 0u);
  for (const nlohmann::json& level : report["levels"])
    journey.attempts.push_back(RaceRunner::FromJson(level));
  // Has to come before front(), which needs at least one attempt.
  if (journey.attempts.empty()) throw std::runtime_error("the report has no level");
  journey.skill = journey.attempts.front().skill;
  // A journey carries a single skill, and rows and colors go by it, so one differing attempt
  // rejects the whole report.
  for (const LevelReport& a : journey.attempts)
    if (a.skill != journey.skill)
      throw std::runtime_error("the report mixes the skills \"" + journey.skill + "\" and \"" + a.skill +
                               "\"");
  return journey;
}

}  // namespace tilerush
