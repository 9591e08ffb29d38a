// tilerush: the program. Reads the command line, picks the host and runs the game.

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "app/race_runner.h"
#include "build_info.h"
#include "platform/host/headless_host.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/storage/storage.h"

namespace {

struct Options {
  bool headless = false;
  std::string dataDir;
  int64_t frames = 600;
  int64_t seed = -1;
  double frameTime = 1.0 / 60.0;
  bool paced = false;
  bool verbose = false;
  bool autoplay = false;
  int64_t levels = 1;
  std::string report;
};

/// Plays levels with the autoplay bot and reports them (see app/race_runner.h).
int RunRace(const Options& options) {
  tilerush::RaceRunnerOptions race;
  race.levels = options.levels;
  race.seed = options.seed >= 0 ? static_cast<uint32_t>(options.seed) : engine::Random::ClockSeed();
  race.frameTime = options.frameTime;
  tilerush::RaceRunner runner(race);
  const auto began = std::chrono::steady_clock::now();
  const bool toStdout = options.report.empty();
  const auto levels = runner.Run([toStdout](const tilerush::LevelReport& level) {
    if (toStdout) std::printf("%s\n", tilerush::RaceRunner::ToJson(level).dump().c_str());
  });
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  if (!toStdout) {
    std::ofstream file(options.report, std::ios::trunc);
    file << tilerush::RaceRunner::ReportJson(race.seed, levels, runner.Summary()).dump(2) << "\n";
    if (!file) {
      std::fprintf(stderr, "tilerush: cannot write the report to %s\n", options.report.c_str());
      return 1;
    }
  }
  std::printf("%s\n", tilerush::RaceRunner::SummaryLine(runner.Summary(), wall).c_str());
  return 0;
}

int RunHeadless(const Options& options) {
  engine::Scene scene;
  engine::HeadlessHost::Options hostOptions;
  hostOptions.frameTime = options.frameTime;
  hostOptions.pacedToRealTime = options.paced;
  engine::HeadlessHost host(scene, hostOptions);
  const int64_t ran = host.Run(options.frames);
  host.Quit();
  std::printf("headless: %lld frames, %.2f game seconds\n", static_cast<long long>(ran), scene.Time().GameTime());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Tilerush: colour the floor, open your door, reach the final zone first."};
  app.set_version_flag("--version", std::string("tilerush ") + TILERUSH_VERSION_STRING);
  Options options;
  app.add_flag("--headless", options.headless, "Run without a window (simulation, tests, benchmarks)");
  app.add_option("--data-dir", options.dataDir, "Folder for the save file, preferences and log")
      ->envname("TILERUSH_DATA_DIR");
  app.add_option("--frames", options.frames, "Frames to run headless")->check(CLI::Range(int64_t{1}, int64_t{1} << 40));
  app.add_option("--seed", options.seed, "Seed of the global random source (default: from the clock)")
      ->check(CLI::Range(int64_t{0}, int64_t{0xFFFFFFFF}));
  app.add_option("--frame-time", options.frameTime, "Seconds per headless frame")->check(CLI::Range(0.001, 1.0));
  app.add_flag("--paced", options.paced, "Pace headless frames to real time");
  app.add_flag("--autoplay", options.autoplay, "Headless: the bot plays the player through the touch input");
  app.add_option("--levels", options.levels, "Levels to play with --autoplay")->check(CLI::Range(int64_t{1}, int64_t{1} << 30));
  app.add_option("--report", options.report, "With --autoplay: write the JSON report to this file");
  app.add_flag("-v,--verbose", options.verbose, "Echo information log entries on stderr");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }

  try {
    engine::Log::SetEchoInfo(options.verbose);
    if (!options.dataDir.empty()) engine::Storage::SetDataFolder(options.dataDir);
    // A data folder that cannot be used costs persistence, not the game: say so and play on.
    if (const auto log = engine::Storage::OpenLogFile(); !log) {
      std::fprintf(stderr, "tilerush: %s; progress will not be saved this run\n", log.Error().c_str());
    }
    if (options.seed >= 0) engine::GlobalRandom::Seed(static_cast<uint32_t>(options.seed));
    if (!options.headless) {
      std::fprintf(stderr,
                   "tilerush: only the headless mode is available yet; running headless (pass --headless to "
                   "skip this notice).\n");
    }
    if (options.autoplay) return RunRace(options);
    return RunHeadless(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tilerush: %s\n", e.what());
    return 1;
  }
}
