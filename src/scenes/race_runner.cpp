#include "scenes/race_runner.h"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>

#include "app/app_controller.h"
#include "arena/zone.h"
#include "base/configuration_error.h"
#include "bridge/gorsel_adapter.h"
#include "characters/character.h"
#include "core/core_controller.h"
#include "core/score_controller.h"
#include "core/section.h"
#include "platform/core/while_alive.h"
#include "platform/host/headless_host.h"
#include "platform/host/stop_signals.h"
#include "platform/random/random.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/storage.h"
#include "scenes/app_scene.h"
#include "scenes/autoplay/autoplay_driver.h"
#include "scenes/race_scene.h"
#include "toolkit/inventory/persistent_data_files.h"

namespace tilerush {

namespace {

/// The bot's generator is seeded apart from the others, so that its draws do not
/// follow the AI's.
constexpr uint32_t kBotSeedSalt = 0x5bd1e995u;
/// The A/B cohort is drawn from the run's seed too (it decides what the screens offer).
constexpr uint32_t kCohortSeedSalt = 0x27d4eb2fu;
/// Frames the main menu may take to start a level before the run gives up.
constexpr int64_t kMaxMenuFrames = 600;
/// Frames the screens after a race may take (ads, the multiplier, the payment).
constexpr int64_t kMaxScreenFrames = 60 * 60;

/// What the level's listeners write into; it outlives every character.
struct LevelWatch {
  LevelReport* report = nullptr;
  double start = 0.0;
  const engine::Scene* scene = nullptr;
  const CoreController* core = nullptr;
  bool warmedUp = false;
  bool started = false;
  bool won = false;
  bool over = false;
};

bool SomeoneWon(const CoreController& core) {
  for (const engine::Ref<Character>& ref : core.Characters())
    if (const Character* c = ref.Get(); c != nullptr && c->isWin()) return true;
  return false;
}

int32_t WinnerOf(const CoreController& core) {
  for (const engine::Ref<Character>& ref : core.Characters())
    if (const Character* c = ref.Get(); c != nullptr && c->isWin()) return c->idChara();
  return -1;
}

void WatchCharacters(CoreController& core, const std::shared_ptr<LevelWatch>& watch) {
  for (const engine::Ref<Character>& ref : core.Characters()) {
    Character* chara = ref.Get();
    if (chara == nullptr) continue;
    chara->onLose.Add(engine::WhileAlive(chara, [watch](const Character& c) {
      if (watch->report == nullptr) return;
      if (SomeoneWon(*watch->core)) {
        watch->report->losers.push_back(c.idChara());
        return;
      }
      const Zone* zone = c.curZone.Get();
      watch->report->eliminated.push_back(
          {c.idChara(), zone != nullptr ? zone->idZone : -1, watch->scene->Time().GameTime() - watch->start});
    }));
  }
}

void ListenToTheLevel(CoreController& core, const std::shared_ptr<LevelWatch>& watch) {
  core.onWarmup.Add([watch] {
    watch->warmedUp = true;
    watch->started = watch->won = watch->over = false;
  });
  core.onGameStarted.Add([watch] {
    watch->started = true;
    watch->start = watch->scene->Time().GameTime();
  });
  core.onGameWon.Add([watch] { watch->won = true; });
  core.onGameOver.Add([watch] { watch->over = true; });
  // A revived player is back in the race: its end is still to come.
  core.onRevive.Add([watch] { watch->over = false; });
}

/// The level as it stands behind the main menu.
void OpenReport(LevelReport& report, const CoreController& core, const RaceScene& race) {
  report.levelIndex = core.CurrentLevelIdx();
  report.seed = core.CurrentSeed();
  report.aiStep = core.CurrentAiStep();
  report.easedAfter = core.Eased() ? core.LosingStreak() : 0;
  for (const engine::Ref<Section>& section : core.CurrentLevelPrefabs())
    report.sections.push_back(section ? race.SectionName(*section) : std::string());
}

/// Fresh progress at `startLevel`, before the first frame prepares that level.
void StartProgressAt(SavedDataController& store, int64_t startLevel) {
  if (startLevel == 0) return;
  store.SavedData().inventory.SetCount(SavedDataTUType::LEVEL_IDX, startLevel);
  store.SaveData();
}

}  // namespace

RaceRunner::RaceRunner(RaceRunnerOptions options) : options_(std::move(options)) {}

std::vector<LevelReport> RaceRunner::Run(const std::function<void(const LevelReport&)>& onLevel) {
  summary_ = {};
  // Back as it was however the run ends.
  struct Durability {
    bool before = engine::Storage::DurableWrites();
    explicit Durability(bool durable) { engine::Storage::SetDurableWrites(durable); }
    ~Durability() { engine::Storage::SetDurableWrites(before); }
  } durability(options_.durableSaves);
  engine::GlobalRandom::Seed(options_.seed);
  toolkit::PersitantDataUtils::RemoveData(options_.saveFile);
  // A cohort or a losing streak kept from an earlier run would not be this run's.
  engine::PlayerPrefs::DeleteKey(Varn::GorselAdapter::CURRENT_COHORT_SAVE_KEY);
  engine::PlayerPrefs::DeleteKey(AppController::kLosingStreakKey);
  AppSceneOptions sceneOptions;
  sceneOptions.race.dataDir = options_.dataDir;
  sceneOptions.race.coreSeed = options_.seed;
  sceneOptions.saveFile = options_.saveFile;
  sceneOptions.autoplay = true;
  sceneOptions.fakeAds = options_.fakeAds;
  sceneOptions.cohortSeed = options_.seed ^ kCohortSeedSalt;
  AppScene game(sceneOptions);
  engine::Scene& scene = game.Scene();
  CoreController& core = game.Core();
  AppController& app = game.App();
  StartProgressAt(game.SavedData(), options_.startLevel);

  engine::HeadlessHost::Options hostOptions;
  hostOptions.frameTime = options_.frameTime;
  engine::HeadlessHost host(scene, hostOptions);
  AutoplayBot bot(scene, core, options_.seed ^ kBotSeedSalt, options_.bot);
  host.beforeFrame = [&bot] { bot.Tick(); };

  auto watch = std::make_shared<LevelWatch>();
  watch->scene = &scene;
  watch->core = &core;
  ListenToTheLevel(core, watch);
  // The game-over screen's retry waits until the race is told.
  game.Autoplay()->retryWhen = [watch] { return watch->report == nullptr; };

  // A stop signal ends the run between two levels, or abandons the race in play:
  // the report then holds every level played to its end, and nothing else.
  const auto stopping = [] { return engine::StopSignal() != 0; };
  std::vector<LevelReport> reports;
  const auto abandon = [&] {
    watch->report = nullptr;
    reports.pop_back();
  };
  for (int64_t i = 0; i < options_.levels && !stopping(); ++i) {
    // The first frame's start-up, or the last level's screens, prepare the level.
    while (!watch->warmedUp && !stopping()) host.Step();
    if (stopping()) break;
    LevelReport& report = reports.emplace_back();
    OpenReport(report, core, game.Race());
    watch->report = &report;
    WatchCharacters(core, watch);
    for (int64_t frame = 0; !watch->started && !stopping(); ++frame) {
      if (frame == kMaxMenuFrames) throw ConfigurationError("the autoplay driver did not start the level");
      host.Step();
    }

    double elapsed = 0.0;
    while (!watch->won && !(watch->over && SomeoneWon(core)) && elapsed < options_.maxLevelSeconds &&
           !stopping()) {
      host.Step();
      ++report.frames;
      elapsed = scene.Time().GameTime() - watch->start;
    }
    // A race that ended on the signal's frame is finished below; one still open is left.
    // A player's game over has told the SDKs the level is finished (GameFinished), so
    // that level is reported too, even while the rivals still race for the win.
    if (stopping() && !watch->won && !watch->over) {
      abandon();
      break;
    }
    watch->report = nullptr;
    watch->warmedUp = false;
    report.winner = WinnerOf(core);
    report.skill = options_.bot.skill;
    for (const engine::Ref<Character>& ref : core.Characters())
      if (const Character* c = ref.Get()) report.stuns += c->stunCount();
    report.duration = elapsed;
    report.player = watch->won ? "won" : watch->over ? "lost" : "timeout";
    // The next warm-up (after the screens below) clears the watch's flags.
    const bool won = watch->won, over = watch->over;
    const bool open = !won && !over;
    if (options_.advanceAfterLoss && !won) {
      // Before the retry (or the quit) warms up again: the next index, not this one.
      game.SavedData().SavedData().inventory.SetCount(SavedDataTUType::LEVEL_IDX, report.levelIndex + 1);
      game.SavedData().SaveData();
    }
    if (open) app.Quit();  // as the in-game quit confirmation leaves a level
    if (const ScoreController* scores = core.scoreController.Get()) report.score = scores->Score();
    // The screens after the race (victory and its payment, or the retry) lead back
    // to the menu and the next warm-up.
    for (int64_t frame = 0; !watch->warmedUp; ++frame) {
      if (frame == kMaxScreenFrames)
        throw ConfigurationError("the autoplay driver did not leave the level's screens");
      host.Step();
      // A revive answered after the race found its winner leaves nothing to play for:
      // out, as the in-game quit would.
      if (core.GameStateMachine.CurrentState() == &core.GS_STARTED) app.Quit();
    }
    const AutoplayDriver::Tally& tally = game.Autoplay()->LevelTally();
    report.coinsPaid = tally.coinsPaid;
    report.reviveOffered = tally.reviveOffered;
    report.reviveTaken = tally.reviveTaken;
    report.multiplier = tally.multiplier;
    game.Autoplay()->ResetTally();

    ++summary_.played;
    summary_.won += won ? 1 : 0;
    summary_.lost += over && !won ? 1 : 0;
    summary_.timeouts += open ? 1 : 0;
    summary_.gameSeconds += report.duration;
    summary_.frames += report.frames;
    summary_.nextLevel = app.GetPlayerLevel();  // a win was saved; a loss replays the same index
    if (onLevel) onLevel(report);
  }
  // The listeners hold the watch; the characters and the core go with the scene.
  return reports;
}

nlohmann::ordered_json RaceRunner::ToJson(const LevelReport& report) {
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
  j["score"] = report.score;
  j["coinsPaid"] = report.coinsPaid;
  j["reviveOffered"] = report.reviveOffered;
  j["reviveTaken"] = report.reviveTaken;
  j["multiplier"] = report.multiplier;
  j["skill"] = report.skill;
  j["stuns"] = report.stuns;
  j["aiStep"] = report.aiStep;
  j["easedAfter"] = report.easedAfter;
  return j;
}

LevelReport RaceRunner::FromJson(const nlohmann::json& j) {
  const auto member = [&j](const char* name) -> const nlohmann::json& {
    const auto it = j.find(name);
    if (it == j.end()) throw std::runtime_error(fmt::format("a level of the report has no \"{}\"", name));
    return *it;
  };
  LevelReport r;
  try {
    r.levelIndex = member("level").get<int64_t>();
    r.seed = member("seed").get<int32_t>();
    r.sections = member("sections").get<std::vector<std::string>>();
    r.winner = member("winner").get<int32_t>();
    r.player = member("player").get<std::string>();
    for (const nlohmann::json& e : member("eliminated"))
      r.eliminated.push_back(
          {e.at("id").get<int32_t>(), e.at("zone").get<int32_t>(), e.at("time").get<double>()});
    r.losers = member("losers").get<std::vector<int32_t>>();
    r.duration = member("duration").get<double>();
    r.frames = member("frames").get<int64_t>();
    r.score = member("score").get<int64_t>();
    r.coinsPaid = member("coinsPaid").get<int64_t>();
    r.reviveOffered = member("reviveOffered").get<bool>();
    r.reviveTaken = member("reviveTaken").get<bool>();
    r.multiplier = member("multiplier").get<int64_t>();
    r.skill = member("skill").get<std::string>();
    r.stuns = member("stuns").get<int32_t>();
    r.aiStep = member("aiStep").get<int32_t>();
    r.easedAfter = j.value("easedAfter", 0);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(fmt::format("a level of the report cannot be read: {}", e.what()));
  }
  if (r.player != "won" && r.player != "lost" && r.player != "timeout")
    throw std::runtime_error(fmt::format("a level of the report has the outcome \"{}\"", r.player));
  return r;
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
  std::string line = fmt::format(
      "played {} levels: won {}, lost {}, timeouts {}; next level {}; {:.1f} game s", summary.played,
      summary.won, summary.lost, summary.timeouts, summary.nextLevel, summary.gameSeconds);
  if (wallSeconds > 0.0)
    line += fmt::format(" in {:.3f} s ({:.0f}x real time)", wallSeconds, summary.gameSeconds / wallSeconds);
  return line;
}

}  // namespace tilerush
