/*
 * Plays a series of levels without a display, with a bot at the controls, and reports each one.
 * Run builds one scene and steps it frame by frame; listeners on the core and the characters write
 * into a shared LevelWatch, which the loop reads to decide when a level is over. The watch points
 * at the current report only while a level is being observed. The remaining functions turn reports
 * and totals into JSON or a line of text.
 */
#include "app/race_runner.h"

#include <fmt/format.h>

#include <memory>

#include "app/autoplay/race_scene.h"
#include "arena/zone.h"
#include "characters/character.h"
#include "core/core_controller.h"
#include "core/section.h"
#include "platform/host/headless_host.h"
#include "platform/random/random.h"

namespace tilerush {

namespace {

/// The bot's generator is seeded apart from the others, so that its draws do not
/// follow the AI's.
constexpr uint32_t kBotSeedSalt = 0x5bd1e995u;

/// What the level's listeners write into; it outlives every character.
struct LevelWatch {
  // Null between levels, which makes the onLose listeners do nothing.
  LevelReport* report = nullptr;
  double start = 0.0;
  const engine::Scene* scene = nullptr;
  const CoreController* core = nullptr;
  bool won = false;
  bool over = false;
};

bool SomeoneWon(const CoreController& core) {
  for (const engine::Ref<Character>& ref : core.Characters())
    if (const Character* c = ref.Get(); c != nullptr && c->isWin()) return true;
  return false;
}

// Returns the first winner in the core's character order, or -1 when nobody has won, as after a
// timeout.
int32_t WinnerOf(const CoreController& core) {
  for (const engine::Ref<Character>& ref : core.Characters())
    if (const Character* c = ref.Get(); c != nullptr && c->isWin()) return c->idChara();
  return -1;
}

void WatchCharacters(CoreController& core, const std::shared_ptr<LevelWatch>& watch) {
  for (const engine::Ref<Character>& ref : core.Characters()) {
    Character* chara = ref.Get();
    if (chara == nullptr) continue;
    const engine::Ref<Character> self(chara);
    // Holds the watch by shared pointer and the character by Ref, so the callback can check that
    // the character is still there.
    chara->onLose.Add([watch, self] {
      const Character* c = self.Get();
      if (watch->report == nullptr || c == nullptr) return;
      // Before anyone has won, a loss is an elimination with zone and time; afterwards it only
      // means the race ended without this character. Character 2 losing in zone 5 after 12.5 s is
      // stored as {2, 5, 12.5}.
      if (SomeoneWon(*watch->core)) {
        watch->report->losers.push_back(c->idChara());
        return;
      }
      const Zone* zone = c->curZone.Get();
      watch->report->eliminated.push_back(
          {c->idChara(), zone != nullptr ? zone->idZone : -1, watch->scene->Time().GameTime() - watch->start});
    });
  }
}

}  // namespace

RaceRunner::RaceRunner(RaceRunnerOptions options) : options_(std::move(options)) {}

std::vector<LevelReport> RaceRunner::Run(const std::function<void(const LevelReport&)>& onLevel) {
  summary_ = {};
  // Seeded before the scene is built, so that global draws made during construction also follow
  // from the seed.
  engine::GlobalRandom::Seed(options_.seed);
  RaceSceneOptions sceneOptions;
  sceneOptions.dataDir = options_.dataDir;
  sceneOptions.coreSeed = options_.seed;
  RaceScene race(sceneOptions);
  engine::Scene& scene = race.Scene();
  CoreController& core = race.Core();

  engine::HeadlessHost::Options hostOptions;
  hostOptions.frameTime = options_.frameTime;
  engine::HeadlessHost host(scene, hostOptions);
  // Seed 1 gives the bot 0x5bd1e994, so the same run seed still yields the same bot seed.
  AutoplayBot bot(scene, core, options_.seed ^ kBotSeedSalt, options_.bot);
  host.beforeFrame = [&bot] { bot.Tick(); };

  auto watch = std::make_shared<LevelWatch>();
  watch->scene = &scene;
  watch->core = &core;
  // Subscribed once for the whole run; the flags are cleared for each level below.
  core.onGameWon.Add([watch] { watch->won = true; });
  core.onGameOver.Add([watch] { watch->over = true; });

  std::vector<LevelReport> reports;
  int64_t level = options_.startLevel;
  host.Step();  // the scene's first frame, before any level
  for (int64_t i = 0; i < options_.levels; ++i) {
    // The reference stays valid for this pass only, since the next emplace_back may move the
    // reports.
    LevelReport& report = reports.emplace_back();
    core.Warmup(level);
    report.levelIndex = level;
    // Read after Warmup, which prepares the level that the seed and sections describe.
    report.seed = core.CurrentSeed();
    for (const engine::Ref<Section>& section : core.CurrentLevelPrefabs())
      report.sections.push_back(section ? race.SectionName(*section) : std::string());
    watch->report = &report;
    watch->won = watch->over = false;
    WatchCharacters(core, watch);
    host.Step();  // the level stands behind the menu for a frame, as when the player taps play

    core.Go();
    // Taken after Go, so the frame spent behind the menu does not count towards the duration.
    watch->start = scene.Time().GameTime();
    double elapsed = 0.0;
    // A win ends the level at once, but after a loss the race runs on until some character wins,
    // so that the report can name the winner. If the player is out at 30 s and another wins at 55
    // s, the duration is about 55. The limit is tested between frames, so the last frame may
    // overshoot it.
    while (!watch->won && !(watch->over && SomeoneWon(core)) && elapsed < options_.maxLevelSeconds) {
      host.Step();
      ++report.frames;
      elapsed = scene.Time().GameTime() - watch->start;
    }
    // Detached before the report is completed, so later losses cannot alter it or write through a
    // stale pointer.
    watch->report = nullptr;
    report.winner = WinnerOf(core);
    report.duration = elapsed;
    // A win takes precedence over a loss, and the counters below use the same order, so played
    // equals won plus lost plus timeouts.
    report.player = watch->won ? "won" : watch->over ? "lost" : "timeout";

    ++summary_.played;
    summary_.won += watch->won ? 1 : 0;
    summary_.lost += watch->over && !watch->won ? 1 : 0;
    summary_.timeouts += !watch->won && !watch->over ? 1 : 0;
    summary_.gameSeconds += report.duration;
    summary_.frames += report.frames;
    // A timeout also keeps the index. Starting at 4, a win, a loss and a win leave nextLevel at 6
    // after three levels played.
    if (watch->won) ++level;  // a loss replays the same index
    summary_.nextLevel = level;
    // The callback must copy what it wants to keep, as the reference may dangle once the next
    // report is added.
    if (onLevel) onLevel(report);
  }
  // The listeners hold the watch; the characters and the core go with the scene.
  return reports;
}

nlohmann::ordered_json RaceRunner::ToJson(const LevelReport& report) {
  // Made an array explicitly: a default json value is null, so a level without eliminations would
  // otherwise write null instead of [].
  nlohmann::ordered_json eliminated = nlohmann::ordered_json::array();
  for (const Elimination& e : report.eliminated)
    eliminated.push_back({{"id", e.idChara}, {"zone", e.zone}, {"time", e.time}});
  nlohmann::ordered_json j;
  j["level"] = report.levelIndex;
  j["seed"] = report.seed;
  j["sections"] = report.sections;
  j["winner"] = report.winner;
  j["player"] = report.player;
  j["eliminated"] = std::move(eliminated);
  j["losers"] = report.losers;
  j["duration"] = report.duration;
  j["frames"] = report.frames;
  return j;
}

nlohmann::ordered_json RaceRunner::ToJson(const RaceSummary& summary) {
  nlohmann::ordered_json j;
  j["played"] = summary.played;
  j["won"] = summary.won;
  j["lost"] = summary.lost;
  j["timeouts"] = summary.timeouts;
  j["nextLevel"] = summary.nextLevel;
  j["gameSeconds"] = summary.gameSeconds;
  j["frames"] = summary.frames;
  return j;
}

nlohmann::ordered_json RaceRunner::ReportJson(uint32_t seed, const std::vector<LevelReport>& levels,
                                              const RaceSummary& summary) {
  nlohmann::ordered_json j;
  j["seed"] = seed;
  j["levels"] = nlohmann::ordered_json::array();
  for (const LevelReport& level : levels) j["levels"].push_back(ToJson(level));
  j["summary"] = ToJson(summary);
  return j;
}

std::string RaceRunner::SummaryLine(const RaceSummary& summary, double wallSeconds) {
  std::string line = fmt::format("played {} levels: won {}, lost {}, timeouts {}; next level {}; {:.1f} game s",
                                 summary.played, summary.won, summary.lost, summary.timeouts, summary.nextLevel,
                                 summary.gameSeconds);
  // Skipped for a zero or negative wall time, which also avoids the division by zero. 600 game
  // seconds in 2 s adds "in 2.000 s (300x real time)".
  if (wallSeconds > 0.0)
    line += fmt::format(" in {:.3f} s ({:.0f}x real time)", wallSeconds, summary.gameSeconds / wallSeconds);
  return line;
}

}  // namespace tilerush
