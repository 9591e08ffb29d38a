// The victory screen as a player leaves it on screen: what a frame costs and whether it
// allocates, once idle (its counts done, the collect button up) and while the
// multiplier's needle sweeps (fake ads on). The race behind is switched off, so the
// frame is the screens' and the HUD's alone.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app_controller.h"
#include "bridge/gorsel_adapter.h"
#include "core/core_controller.h"
#include "core/score_controller.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/storage.h"
#include "platform/ui/button.h"
#include "scenes/app_scene.h"
#include "support/allocation_counter.h"
#include "toolkit/ads/ui_fake_video_ad.h"
#include "ui/ui_gauge_multiply.h"
#include "ui/ui_victory.h"

namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60.0;

fs::path BenchFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = (fs::path(tmp != nullptr ? tmp : "/tmp") / "tilerush-victory-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

/// A won level's victory screen, past its interstitial, the race behind it switched off.
struct VictoryOnScreen {
  explicit VictoryOnScreen(bool fakeAds) {
    engine::PlayerPrefs::SetString(Varn::GorselAdapter::CURRENT_COHORT_SAVE_KEY, "Control");
    tilerush::AppSceneOptions options;
    options.race.coreSeed = 7;
    options.fakeAds = fakeAds;
    game = std::make_unique<tilerush::AppScene>(options);
    Frames(1);
    game->App().Go();
    Frames(1);
    tilerush::CoreController& core = game->Core();
    core.dynamicCont->GetGameObject().SetActive(false);
    core.scoreController->IncScore(1234, nullptr);
    core.onGameWon.Invoke();
    if (toolkit::UIFakeVideoAd* ad = game->FakeInterstitial()) {
      Frames(200);
      ad->finishButton->GetComponent<engine::Button>()->Click();
    }
    Frames(120);  // the score's count-up is over
  }
  void Frames(int n) const {
    for (int i = 0; i < n; ++i) game->Scene().RunFrame(kFrame);
  }
  bool Shown() const {
    const auto* victory = game->UIRoot()->GetComponentInChildren<tilerush::UIVictory>(true);
    return victory != nullptr && victory->IsShown();
  }
  std::unique_ptr<tilerush::AppScene> game;
};

void Run(benchmark::State& state, bool fakeAds) {
  const fs::path folder = BenchFolder();
  if (folder.empty()) {
    state.SkipWithError("cannot create a bench folder");
    return;
  }
  engine::Storage::SetDataFolder(folder);
  engine::PlayerPrefs::Reload();
  {
    engine::Log::SetEchoToStderr(false);
    VictoryOnScreen screen(fakeAds);
    if (!screen.Shown()) state.SkipWithError("the victory screen is not up");
    const auto* gauge = screen.game->UIRoot()->GetComponentInChildren<tilerush::UIGaugeMultiply>(true);
    if (fakeAds && (gauge == nullptr || !gauge->Started())) state.SkipWithError("the needle does not sweep");
    const long long before = bench::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
      screen.game->Scene().RunFrame(kFrame);
      ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames > 0 ? frames : 1);
    if (!screen.Shown()) state.SkipWithError("the victory screen went away");
    engine::Log::SetEchoToStderr(true);
  }
  engine::Storage::SetDataFolder({});
  std::error_code ec;
  fs::remove_all(folder, ec);
}

void BM_VictoryIdle(benchmark::State& state) {
  Run(state, false);
}
void BM_VictoryGaugeSweeping(benchmark::State& state) {
  Run(state, true);
}

BENCHMARK(BM_VictoryIdle)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_VictoryGaugeSweeping)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
