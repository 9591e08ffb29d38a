// tilerush: the program. Reads the command line, picks the host and runs the game.

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/app_controller.h"
#include "build_info.h"
#include "content/game_data.h"
#include "content/json_values.h"
#include "content/report.h"
#include "content/validator.h"
#include "core/core_controller.h"
#include "platform/device/system_language.h"
#include "platform/devtools/dev_overlay.h"
#include "platform/host/headless_host.h"
#include "platform/host/stop_signals.h"
#include "platform/host/web_page.h"
#include "platform/host/window_host.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/storage/storage.h"
#include "platform/storage/web_saves.h"
#include "scenes/app_scene.h"
#include "scenes/balance_report.h"
#include "scenes/race_runner.h"
#include "scenes/window_game.h"

namespace {

/// The exit status of a copy that found another one running on its data folder.
constexpr int kExitFolderInUse = 3;

/// The exit status after a stop signal: the shell's convention, 128 + the signal,
/// once the run has stopped cleanly (the save, the report and the log written).
int StoppedBy(int signal) {
  std::fprintf(stderr, "tilerush: stopped by %s\n", engine::StopSignalName(signal));
  return 128 + signal;
}

/// Floating flags check this before their range: CLI::Range lets NaN through, since
/// every comparison with NaN is false.
const CLI::Validator kFinite(
    [](const std::string& text) {
      double v = 0;
      // CLI11 reads an empty string as a pass and any other text as the error. Text that is not a
      // number stops at the cast and gets the same message as NaN or infinity.
      return CLI::detail::lexical_cast(text, v) && std::isfinite(v)
                 ? std::string()
                 : "must be a finite number, found " + text;
    },
    "FINITE");

struct Options {
  bool headless = false;
  std::string dataDir;
  int64_t frames = 600;
  int64_t windowFrames = 0;  ///< --frames given for a played window: quit after them
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  int64_t seed = -1;
  double frameTime = 1.0 / 60.0;
  bool paced = false;
  bool verbose = false;
  bool autoplay = false;
  int64_t levels = 1;
  std::string report;
  bool validateData = false;
  std::string contentDir;
  std::string lang;
  bool dev = false;
  bool fakeAds = false;
  // The window (see scenes/window_game.h).
  std::string window;
  bool fullscreen = false;
  bool gles = false;
  std::string screenshot;
  std::vector<std::string> shotActions;
  // The race as a game: the bot's skill and the balance report.
  std::string skill = "casual";
  bool balance = false;
  int seeds = 3;
  int threads = 0;  ///< --balance: 0 for one per core
  std::string chart = "balance.svg";
  bool journey = false;
  int64_t attempts = 500;
  std::vector<std::string> journeyFrom;
};

// Declared ahead of its definition because RunWindow calls it first.
std::filesystem::path ContentDir(const Options& options);

/// "WxH" as two sizes of at least 1; throws CLI::ValidationError otherwise.
std::pair<int, int> WindowSize(const std::string& text) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  // The fourth conversion is there to catch trailing text: "540x960" fills three items and passes,
  // "540x960px" fills four and is refused, and "540x" fills two. The count is tested first, so the
  // other tests read values that sscanf has set.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 1 ||
      h < 1 || w > 16384 || h > 16384)
    throw CLI::ValidationError("--window", "expects WIDTHxHEIGHT, e.g. 540x960, got \"" + text + "\"");
  return {w, h};
}

int RunWindow(const Options& options) {
  tilerush::WindowGameOptions window;
  window.contentDir = options.contentDir.empty() ? std::filesystem::path() : ContentDir(options);
  window.seed = options.seed;
  if (!options.window.empty()) std::tie(window.width, window.height) = WindowSize(options.window);
  window.fullscreen = options.fullscreen;
  window.gles = options.gles;
  window.autoplay = options.autoplay;
  window.screenshot = options.screenshot;
  window.frames = options.frames;
  window.quitAfterFrames = options.windowFrames;
  window.started = options.started;
  window.shotActions = options.shotActions;
  if (options.fakeAds) window.fakeAds = true;
  window.leaveAfterScreenshot = !options.screenshot.empty() && !engine::WebPage::InBrowser();
  const int status = tilerush::RunWindowGame(window);
  const int code = status == 0 && engine::StopSignal() != 0 ? StoppedBy(engine::StopSignal()) : status;
  if (window.leaveAfterScreenshot) {
    // The picture is written and closed, saves and preferences are written when they
    // change: what is left to keep is the log's buffer and the console's.
    engine::Log::Flush();
    std::fflush(nullptr);
    std::_Exit(code);
  }
  return code;
}

/// The folder of the game's content: --content-dir, else the default one.
std::filesystem::path ContentDir(const Options& options) {
  const std::filesystem::path dir = options.contentDir.empty() ? tilerush::content::DefaultDataDir()
                                                               : std::filesystem::path(options.contentDir);
  std::error_code error;
  // The overload with an error code returns false where the other would throw, so a path that
  // cannot be examined gives the same message as a missing one.
  if (!std::filesystem::is_directory(dir, error))
    throw std::runtime_error("the content folder " + dir.generic_string() +
                             " does not exist or is not a folder");
  return dir;
}

/// Checks the content as the game will use it and prints what is wrong.
int RunValidateData(const Options& options) {
  const std::filesystem::path dir = ContentDir(options);
  tilerush::content::Report report;
  const int result = tilerush::content::ValidateData(dir, report);
  report.Print(std::cout);
  std::printf("%s: %zu faults, %zu warnings\n", dir.generic_string().c_str(), report.FaultCount(),
              report.WarningCount());
  // Success needs both the validator's result and the report's own verdict; either one failing
  // makes the exit code 1, which lets a script rely on it.
  return result == 0 && report.Ok() ? 0 : 1;
}

/// Plays levels with the autoplay bot and reports them (see scenes/race_runner.h).
int RunRace(const Options& options) {
  tilerush::RaceRunnerOptions race;
  race.levels = options.levels;
  race.seed = options.seed >= 0 ? static_cast<uint32_t>(options.seed) : engine::Random::ClockSeed();
  race.frameTime = options.frameTime;
  race.dataDir = ContentDir(options);
  if (options.fakeAds) race.fakeAds = true;
  race.bot = *tilerush::AutoplaySettings::ForSkill(options.skill);  // checked by the flag
  tilerush::RaceRunner runner(race);
  const auto began = std::chrono::steady_clock::now();
  const bool toStdout = options.report.empty();
  const auto levels = runner.Run([toStdout](const tilerush::LevelReport& level) {
    if (toStdout) std::printf("%s\n", tilerush::RaceRunner::ToJson(level).dump().c_str());
  });
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  if (!toStdout) {
    // Atomic, like the saves: a failed write leaves an earlier report whole.
    const std::string text =
        tilerush::RaceRunner::ReportJson(race.seed, levels, runner.Summary()).dump(2) + "\n";
    if (const auto written = engine::Storage::WriteTextAtomic(options.report, text); !written) {
      std::fprintf(stderr, "tilerush: cannot write the report: %s\n", written.Error().c_str());
      return 1;
    }
  }
  std::printf("%s\n", tilerush::RaceRunner::SummaryLine(runner.Summary(), wall).c_str());
  return engine::StopSignal() != 0 ? StoppedBy(engine::StopSignal()) : 0;
}

/// The journeys of every skill (played, or read from autoplay reports) and their table
/// (see scenes/balance_report.h).
int RunJourney(const Options& options) {
  std::vector<tilerush::Journey> journeys;
  const auto began = std::chrono::steady_clock::now();
  if (!options.journeyFrom.empty()) {
    for (const std::string& file : options.journeyFrom) {
      try {
        journeys.push_back(tilerush::JourneyReport::FromReport(tilerush::content::LoadJsonFile(file)));
      } catch (const std::exception& e) {
        throw std::runtime_error(file + ": " + e.what());
      }
    }
  } else {
    tilerush::JourneyOptions journey;
    journey.attempts = options.attempts;
    journey.seeds = options.seeds;
    journey.seed = options.seed >= 0 ? static_cast<uint32_t>(options.seed) : 1u;
    journey.threads = options.threads;
    journey.dataDir = ContentDir(options);
    journeys = tilerush::JourneyReport::Run(journey);
  }
  tilerush::JourneyReport::Print(tilerush::JourneyReport::Compute(journeys), std::cout);
  tilerush::JourneyReport::WriteSvg(journeys, options.chart);
  std::printf("%zu journeys in %.1f s; chart: %s\n", journeys.size(),
              std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(),
              options.chart.c_str());
  return 0;
}

/// Plays every skill over the levels and prints the balance table (see scenes/balance_report.h).
int RunBalance(const Options& options) {
  if (options.journey) return RunJourney(options);
  tilerush::BalanceOptions balance;
  balance.levels = options.levels;
  balance.seeds = options.seeds;
  balance.seed = options.seed >= 0 ? static_cast<uint32_t>(options.seed) : 1u;
  balance.dataDir = ContentDir(options);
  balance.threads = options.threads;
  const auto began = std::chrono::steady_clock::now();
  const std::vector<tilerush::LevelReport> levels = tilerush::BalanceReport::Run(balance);
  tilerush::BalanceReport::Print(tilerush::BalanceReport::Compute(levels), std::cout);
  tilerush::BalanceReport::WriteSvg(levels, options.chart);
  std::printf("%zu races in %.1f s; chart: %s\n", levels.size(),
              std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(),
              options.chart.c_str());
  return engine::StopSignal() != 0 ? StoppedBy(engine::StopSignal()) : 0;
}

/// The bot's skill and the balance report's flags.
void AddRaceFlags(CLI::App& app, Options& options, CLI::Option* autoplay, CLI::Option* levels) {
  app.add_option("--skill", options.skill, "With --autoplay: the bot's skill (novice, casual, expert)")
      ->check(CLI::IsMember(tilerush::AutoplaySettings::SkillNames()))
      ->needs(autoplay);
  CLI::Option* balance = app.add_flag("--balance", options.balance,
                                      "Play --levels levels with every skill and --seeds seeds, print the "
                                      "balance table and write the chart")
                             ->excludes(autoplay);
  app.add_option("--seeds", options.seeds, "With --balance: seeds per skill")
      ->check(CLI::Range(1, 1000))
      ->needs(balance);
  app.add_option("--threads", options.threads,
                 "With --balance: threads for the races (default: one per core); the result is the same")
      ->check(CLI::Range(1, 256))
      ->needs(balance);
  app.add_option("--chart", options.chart, "With --balance: the chart's file (SVG)")->needs(balance);
  CLI::Option* journey =
      app.add_flag("--journey", options.journey,
                   "With --balance: each skill plays --attempts attempts from level 1 per seed as a player "
                   "does (a loss replays the level); prints the journey table")
          ->needs(balance);
  app.add_option("--attempts", options.attempts, "With --journey: attempts per skill and seed")
      ->check(CLI::Range(int64_t{1}, int64_t{1} << 30))
      ->needs(journey);
  app.add_option("--journey-from", options.journeyFrom,
                 "With --journey: read the journeys from these --autoplay --report files instead of playing")
      ->check(CLI::ExistingFile)
      ->needs(journey);
  app.callback([&options, levels] {
    if (levels->count() > 0 && !options.autoplay && !options.balance)
      throw CLI::ValidationError("--levels", "needs --autoplay or --balance");
  });
}

/// The whole app without a window: the save file is loaded (or written fresh) and
/// the saved level is prepared behind the main menu, which is not drawn yet.
int RunHeadless(const Options& options) {
  tilerush::AppSceneOptions appOptions;
  appOptions.race.dataDir = ContentDir(options);
  appOptions.race.coreSeed = options.seed;
  if (options.fakeAds) appOptions.fakeAds = true;
  tilerush::AppScene game(appOptions);
  engine::HeadlessHost::Options hostOptions;
  hostOptions.frameTime = options.frameTime;
  hostOptions.pacedToRealTime = options.paced;
  engine::HeadlessHost host(game.Scene(), hostOptions);
  const int64_t ran = host.Run(options.frames);
  host.Quit();
  std::printf("headless: %lld frames, %.2f game seconds; level %lld in state %s\n",
              static_cast<long long>(ran), game.Scene().Time().GameTime(),
              static_cast<long long>(game.App().GetPlayerLevel()), game.Core().CurrentStateName());
  return engine::StopSignal() != 0 ? StoppedBy(engine::StopSignal()) : 0;
}

/// The chosen mode, once the data folder can be used. Returns the exit code.
int Start(const Options& options) {
  try {
    // The balance table and the data check are tools for a terminal: never a window. The
    // browser has only the window (the page's canvas), where the bot may play too.
    const bool windowed = engine::WebPage::InBrowser() ||
                          (!options.headless && !options.balance &&
                           (!options.autoplay || !options.screenshot.empty() || !options.window.empty()));
    // One copy of the game a folder: each rewrites the save whole, so a second one
    // would overwrite the first one's progress. A folder that cannot be locked for
    // another reason (read-only) is the log's and the saves' business below.
    if (const auto lock = engine::Storage::LockDataFolder();
        !lock && lock.Status() == engine::StorageStatus::InUse) {
      const std::string text =
          lock.Error() + ". Close it first, or give this one another folder with --data-dir.";
      std::fprintf(stderr, "tilerush: %s\n", text.c_str());
      if (windowed && options.screenshot.empty())
        engine::WindowHost::ShowErrorBox("Tilerush is already running", text);
      return kExitFolderInUse;
    }
    // A data folder that cannot be used costs persistence, not the game: say so and play on.
    if (const auto log = engine::Storage::OpenLogFile(); !log) {
      // Only an unusable folder costs the progress; a log file that cannot be opened costs the log.
      const bool saves = static_cast<bool>(engine::Storage::DataFolder());
      std::fprintf(stderr, "tilerush: %s; %s\n", log.Error().c_str(),
                   saves ? "the log is not written this run" : "progress will not be saved this run");
    }
    if (options.seed >= 0) engine::GlobalRandom::Seed(static_cast<uint32_t>(options.seed));
    if (windowed) return RunWindow(options);
    if (options.autoplay) return RunRace(options);
    if (options.balance) return RunBalance(options);
    return RunHeadless(options);
  } catch (const std::exception& e) {
    engine::WebPage::Fatal(e.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Tilerush: colour the floor, open your door, reach the final zone first."};
  app.set_version_flag("--version", std::string("tilerush ") + TILERUSH_VERSION_STRING);
  Options options;
  app.add_flag("--headless", options.headless, "Run without a window (simulation, tests, benchmarks)");
  app.add_option("--data-dir", options.dataDir, "Folder for the save file, preferences and log")
      ->envname("TILERUSH_DATA_DIR");
  CLI::Option* frames = app.add_option("--frames", options.frames,
                                       "Frames to run headless, before a screenshot, or in a window before "
                                       "quitting (which also prints how long the first frame took)")
                            ->check(CLI::Range(int64_t{1}, int64_t{1} << 40));
  app.add_option("--seed", options.seed, "Seed of the global random source (default: from the clock)")
      ->check(CLI::Range(int64_t{0}, int64_t{0xFFFFFFFF}));
  app.add_option("--frame-time", options.frameTime, "Seconds per headless frame")
      ->check(kFinite)
      ->check(CLI::Range(0.001, 1.0));
  app.add_flag("--paced", options.paced, "Pace headless frames to real time");
  app.add_option("--content-dir", options.contentDir,
                 "Folder of the game's content (default: the built-in one)")
      ->envname("TILERUSH_CONTENT_DIR");
  CLI::Option* autoplay = app.add_flag("--autoplay", options.autoplay,
                                       "Headless: the bot plays the player through the touch input");
  CLI::Option* levels =
      app.add_option("--levels", options.levels, "Levels to play with --autoplay or --balance")
          ->check(CLI::Range(int64_t{1}, int64_t{1} << 30));
  AddRaceFlags(app, options, autoplay, levels);
  app.add_option("--report", options.report, "With --autoplay: write the JSON report to this file")
      ->needs(autoplay);
  app.add_flag("--validate-data", options.validateData,
               "Check the game's content, print what is wrong and exit")
      ->excludes(autoplay);
  app.add_option("--lang", options.lang,
                 "Play in this language instead of the device's (an ISO code: fr, de, pt_BR...)")
      ->check(CLI::Validator(
          [](const std::string& code) {
            return engine::SystemLanguageFromCode(code) == engine::SystemLanguage::Unknown
                       ? "\"" + code +
                             "\" is not a language code this game knows (try en, fr, de, es, pt, ru, tr)"
                       : std::string();
          },
          "CODE"));
  app.add_flag("--dev", options.dev,
               "Show the developer overlay (always on in development builds; F1 hides it)");
  app.add_flag("-v,--verbose", options.verbose, "Echo information log entries on stderr");
  // Ads: the desktop has no ad network; the fake views stand in for it when asked.
  app.add_flag(
      "--fake-ads", options.fakeAds,
      "Serve interstitials and rewarded videos from placeholder views (else as data/ads/ads.json says)");
  // The window: the default mode.
  app.add_option("--window", options.window, "Window size in points, WIDTHxHEIGHT (default 540x960)");
  app.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
  app.add_flag("--gles", options.gles, "Draw through OpenGL ES 3.0 (the GL of phones and browsers)");
  app.add_option("--screenshot", options.screenshot,
                 "Render offscreen, write the last of --frames frames to this PNG and exit");
  app.add_option("--at", options.shotActions,
                 "With --screenshot: FRAME:tap=UI/PATH (a finger taps that button) or FRAME:lose (the "
                 "player loses), to reach a screen")
      ->check(CLI::Validator(
          [](const std::string& text) {
            return tilerush::ParseShotAction(text) ? std::string() : "expects FRAME:tap=PATH or FRAME:lose";
          },
          "FRAME:ACTION"));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // The browser's flags come from the page's URL: a wrong one is shown on the page.
    if (engine::WebPage::InBrowser() && e.get_exit_code() != 0) engine::WebPage::Fatal(e.what());
    return app.exit(e);
  }
  if (frames->count() > 0 && options.screenshot.empty()) options.windowFrames = options.frames;

  try {
    // From here on Ctrl-C, kill, a closed terminal or Ctrl-\ stop the run cleanly.
    engine::CatchStopSignals();
    // In the browser the console is the game's log: information there, debug lines only
    // when asked (each console line costs a frame time there).
    engine::Log::SetEchoInfo(options.verbose || engine::WebPage::InBrowser());
    engine::Log::SetEchoDebug(options.verbose);
    if (options.validateData) return RunValidateData(options);
    if (options.dev) engine::devtools::DevOverlay::Request(true);
    if (!options.lang.empty())
      engine::SetDeviceLanguageOverride(engine::SystemLanguageFromCode(options.lang));
    if (!options.dataDir.empty()) engine::Storage::SetDataFolder(options.dataDir);
    // A bot run keeps its log, preferences, events and progress apart from the player's.
    if (const auto folder = engine::Storage::ResolveDataFolder();
        (options.autoplay || options.balance) && folder)
      engine::Storage::SetDataFolder(folder.Value() / "autoplay");
  } catch (const std::exception& e) {
    engine::WebPage::Fatal(e.what());
    return 1;
  }
  if (!engine::WebPage::InBrowser()) return Start(options);
  // The browser keeps the data folder in its own storage: loaded before anything reads
  // it; the game starts once it is there (main returns first, the page lives on).
  const auto folder = engine::Storage::ResolveDataFolder();
  engine::WebSaves::Mount(folder ? folder.Value() : std::filesystem::path("/tilerush"),
                          [options] { Start(options); });
  return 0;
}
