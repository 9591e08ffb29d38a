#pragma once
// RaceRunner: plays levels in a row headless, through the whole app, and reports
// each one.
//
// The loop is the app controller's (AppScene, AppController): the level index comes
// from the saved data; the level is warmed up behind the main menu, the autoplay
// driver presses play, the autoplay bot plays the player through the touch input
// until the player has won or lost; a win is counted and saved, the run's coins are
// paid as the victory screen pays them and the next index follows; a loss replays
// the same index (rebuilt from the same seed when the progression says so) through
// the game-over screen's retry. After the player's defeat the race goes on behind
// the game-over screen until a winner is known, so that the report tells the whole
// race; a race still open at the time limit is left as the in-game quit leaves it.
//
// The runner keeps its progress in a save file of its own (`saveFile`, in the data
// folder), started afresh at `startLevel` by every run, so the player's own save is
// never touched and the same seed gives the same report; for the same reason the A/B
// cohort is drawn from the seed (a cohort stored by an earlier run is forgotten).
//
// Report, per level (JSON, members in this order):
//   level       the level index          seed      the level's seed
//   sections    the section names        winner    the winner's id (-1: none in time)
//   player      "won", "lost" or "timeout"
//   eliminated  [{id, zone, time}] who was left behind at a zone's last door, when
//   losers      ids put out by another character's win
//   duration    game seconds from the start to the winner (or to the time limit)
//   frames      frames of the race
//   score       the run's score          coinsPaid   coins the victory screen paid
//   reviveOffered, reviveTaken           the game-over screen's offer and the bot's answer
//   multiplier  the victory multiplier the bot stopped the needle on (0: none)
//   skill       the bot's skill
//   stuns       stuns during the race    aiStep    the AI's difficulty step raced (-1: base rules)
//   easedAfter  the losses in a row at this level that eased the attempt (0: none)
// and the one-line summary. The bot plays the screens through their buttons
// (AutoplayDriver); a level's report is handed on once its screens have led back to
// the menu. Only game time is reported: the same seed and the same
// data give the same report.
//
// A stop signal (platform/host/stop_signals.h) ends the run early: a race still in
// play is abandoned and left out of the reports, a finished one is completed.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "scenes/autoplay/autoplay_bot.h"

namespace tilerush {

struct RaceRunnerOptions {
  int64_t levels = 1;      ///< levels played (attempts, replays included)
  uint32_t seed = 0;       ///< seeds the global source, the core controller and the bot
  int64_t startLevel = 0;  ///< the first level index
  /// The runner's save file in the data folder, replaced at the start of each run.
  std::string saveFile = "autoplay_saved_data.json";
  double frameTime = 1.0 / 60.0;   ///< game seconds per frame
  double maxLevelSeconds = 600.0;  ///< a race still open after this is stopped
  std::filesystem::path dataDir;   ///< empty: the default data folder
  /// Fake ads on (true) or off (false); unset: as the content's ads settings say.
  std::optional<bool> fakeAds;
  AutoplaySettings bot;
  /// Every attempt plays the next level index, lost ones too (the balance report
  /// plays each level once); otherwise a loss replays the same index, as in the game.
  bool advanceAfterLoss = false;
  /// Whether the runner's own save waits for the disk at every write (a bot's
  /// progress is thrown away at the next run; the player's files are not touched).
  bool durableSaves = false;
};

struct Elimination {
  int32_t idChara = -1;
  int32_t zone = -1;  ///< idZone of the zone it was left behind in
  double time = 0.0;  ///< game seconds since the start of the race
};

struct LevelReport {
  int64_t levelIndex = 0;
  int32_t seed = 0;
  std::vector<std::string> sections;
  int32_t winner = -1;
  std::string player;  ///< "won", "lost", "timeout"
  std::vector<Elimination> eliminated;
  std::vector<int32_t> losers;
  double duration = 0.0;
  int64_t frames = 0;
  int64_t score = 0;      ///< the run's score at the end of the race
  int64_t coinsPaid = 0;  ///< what the victory screen paid
  bool reviveOffered = false;
  bool reviveTaken = false;
  int64_t multiplier = 0;  ///< the victory multiplier the coins were paid with (0: none)
  std::string skill;       ///< the bot's skill
  int32_t stuns = 0;       ///< stuns started on any character during the race
  int32_t aiStep = -1;     ///< the AI's difficulty step raced (-1: the base AI rules)
  int32_t easedAfter = 0;  ///< losses in a row at this level that eased the attempt (0: none)
};

struct RaceSummary {
  int64_t played = 0;
  int64_t won = 0;
  int64_t lost = 0;
  int64_t timeouts = 0;
  int64_t nextLevel = 0;  ///< the level index the next attempt would play (the saved one)
  double gameSeconds = 0.0;
  int64_t frames = 0;
};

class RaceRunner {
 public:
  explicit RaceRunner(RaceRunnerOptions options);

  /// Plays the levels; `onLevel` hears each report as soon as its level ends.
  /// Throws ConfigurationError when the data cannot make a race.
  std::vector<LevelReport> Run(const std::function<void(const LevelReport&)>& onLevel = {});

  const RaceSummary& Summary() const { return summary_; }
  const RaceRunnerOptions& Options() const { return options_; }

  static nlohmann::ordered_json ToJson(const LevelReport& report);
  /// The report ToJson wrote. Throws std::runtime_error naming a missing or mistyped
  /// member (older reports without `easedAfter` read it as 0).
  static LevelReport FromJson(const nlohmann::json& j);
  static nlohmann::ordered_json ToJson(const RaceSummary& summary);
  /// The whole report: seed, levels and summary.
  static nlohmann::ordered_json ReportJson(uint32_t seed, const std::vector<LevelReport>& levels,
                                           const RaceSummary& summary);
  /// "played 10 levels: won 6, lost 4, timeouts 0; next level 6; 512.3 game s" and,
  /// given the wall time, the speed-up over real time.
  static std::string SummaryLine(const RaceSummary& summary, double wallSeconds = -1.0);

 private:
  RaceRunnerOptions options_;
  RaceSummary summary_;
};

}  // namespace tilerush
