/*
 * Keeps the player's lasting progress in step with the level being played. Events from the core
 * controller change counts in the saved inventory, which is written out before the matching event
 * tells the screens. Quit() is where start-up, restarts, resets and debug jumps meet: it reads the
 * level index again and has the core prepare that level, so a new index must be in the inventory
 * before it runs. The losing streak takes a separate route through the player preferences,
 * compared with a remembered copy to avoid needless writes.
 */
#include "app/app_controller.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "app/app_settings.h"
#include "base/configuration_error.h"
#include "bridge/meta_tessel.h"
#include "core/core_controller.h"
#include "core/score_controller.h"
#include "core/section.h"
#include "platform/core/while_alive.h"
#include "platform/log/log.h"
#include "platform/physics/physics_system.h"
#include "platform/scene/scene.h"
#include "platform/storage/player_prefs.h"
#include "toolkit/abtests/ab_features_controller.h"

#ifdef TILERUSH_DEVELOPMENT
#include "platform/input/input.h"
#endif

namespace tilerush {

namespace {

/// The SDK bridge, or null after an error entry naming what could not be done.
Varn::MetaTessel* Bridge(const engine::Object* context, const char* action) {
  Varn::MetaTessel* bridge = Varn::MetaTessel::Instance();
  // `action` completes the sentence "cannot ...", so callers pass a bare verb phrase such as
  // "clear the player's cohort". They skip the bridge step on null and carry on with the rest.
  if (bridge == nullptr)
    engine::Log::Error(std::string("No MetaTessel in the scene: cannot ") + action, context);
  return bridge;
}

}  // namespace

// ---- Creation and frames ---------------------------------------------------------

void AppController::Awake() {
  Scene().Time().SetTargetFrameRate(kTargetFrameRate);
  engine::PhysicsSystem::Of(Scene()).SetAutoSyncTransforms(false);
  AddListeners();
  SetProcess(engine::Process::Update, true);
}

// Runs in Awake, ahead of the first Quit() in Start(), so the handlers are in place before the
// core is asked to prepare a level.
void AppController::AddListeners() {
  CoreController* core = coreGame.Get();
  if (core == nullptr) {
    engine::Log::Error("AppController has no core controller: levels will not be counted or saved", this);
    return;
  }
  // The core may outlive this component: each handler checks that it is still there.
  core->onGameStarted.Add(engine::WhileAlive<&AppController::OnGameStarted>(this));
  core->onGameOver.Add(engine::WhileAlive<&AppController::OnGameOver>(this));
  core->onGameWon.Add(engine::WhileAlive<&AppController::OnGameEnded>(this));
  core->onSectionTestRequested.Add(engine::WhileAlive<&AppController::TestSection>(this));
  core->currenciesController.onWinCurrencies.Add(engine::WhileAlive<&AppController::OnWinCurrency>(this));
}

// The forced list holds the same section `count` times: 3 gives three references to it, and a
// negative count is taken as 0, an empty list. The restart waits for Update(), so the level is not
// rebuilt inside the core's own event.
void AppController::TestSection(Section& section, int32_t count) {
  if (CoreController* core = coreGame.Get())
    core->debugForcedLevel.assign(static_cast<size_t>(std::max(count, 0)), engine::Ref<Section>(&section));
  needRestart = true;
}

// The order matters: the streak must reach the core before Quit() prepares the first level, or
// that level would not be eased.
void AppController::Start() {
  RestoreLosingStreak();
  Quit();
}

void AppController::RestoreLosingStreak() {
  const std::string stored = engine::PlayerPrefs::GetString(kLosingStreakKey);
  long long level = -1;
  int losses = 0;
  char rest = 0;
  if (stored.empty()) return;
  // The trailing %c catches leftovers: "7:3" converts two fields and passes, "7:3x" converts three
  // and "7" only one, so both are refused.
  if (std::sscanf(stored.c_str(), "%lld:%d%c", &level, &losses, &rest) != 2 || level < 0 || losses < 0) {
    engine::Log::Warning(
        "AppController: the kept losing streak \"" + stored + "\" is not <level>:<losses>; none", this);
    return;
  }
  // Remembered even when the level does not match below. With "4:2" kept and the saved level at 6,
  // a core reporting no losses then differs from the remembered 2, and StoreLosingStreak() deletes
  // the stale key.
  storedStreakLevel_ = level;
  storedStreak_ = losses;
  // A streak of another level (progress from elsewhere) is not this level's.
  if (CoreController* core = coreGame.Get(); core != nullptr && level == GetPlayerLevel())
    core->RestoreLosingStreak(level, losses);
}

void AppController::StoreLosingStreak() {
  const CoreController* core = coreGame.Get();
  if (core == nullptr) return;
  const int64_t level = core->CurrentLevelIdx();
  const int32_t losses = core->LosingStreak();
  // With no losses the level is irrelevant, since no key is kept for a zero streak. Otherwise both
  // must match: 2 losses at level 4 followed by 2 at level 5 is still written.
  if (losses == storedStreak_ && (losses == 0 || level == storedStreakLevel_)) return;
  storedStreakLevel_ = level;
  storedStreak_ = losses;
  if (losses == 0)
    engine::PlayerPrefs::DeleteKey(kLosingStreakKey);
  else
    engine::PlayerPrefs::SetString(kLosingStreakKey, std::to_string(level) + ":" + std::to_string(losses));
}

void AppController::Update() {
#ifdef TILERUSH_DEVELOPMENT
  const engine::Input* keys = Scene().GetSystem<engine::Input>();
  if (keys != nullptr && keys->GetKeyDown(engine::Key::R)) needRestart = true;
#endif
  // Several requests made before this point give a single restart. The flag is cleared after
  // Restart() returns, so one raised during it adds no second restart.
  if (needRestart) {
    Restart();
    needRestart = false;
  }
#ifdef TILERUSH_DEVELOPMENT
  if (keys != nullptr && keys->GetKeyDown(engine::Key::Q)) Quit();
  if (keys != nullptr && keys->GetKeyDown(engine::Key::U)) DebugNextLevel();
#endif
}

// ---- The level loop --------------------------------------------------------------

void AppController::Go() {
  if (CoreController* core = coreGame.Get()) core->Go();
}

// Listeners of onGameExited run before the core prepares the next level. The streak is stored
// after Warmup(), so it is the level and losses the core holds from then on that get written.
void AppController::Quit() {
  onGameExited.Invoke();
  if (CoreController* core = coreGame.Get()) {
    core->Warmup(GetPlayerLevel());
    StoreLosingStreak();
  }
}

void AppController::Restart() {
  Quit();
  if (CoreController* core = coreGame.Get()) core->Go();
}

void AppController::OnGameOver() {
  RegisterBestScore();
}

// Bound to onGameWon, so it runs for wins only. The level is counted first, so a save made by
// RegisterBestScore() already includes it; the save here covers a win without a new record.
// onLevelCleared comes last, when its listeners can read the new index.
void AppController::OnGameEnded() {
  Inventory().AddReward(SavedDataTUType::LEVEL_IDX, 1);
  RegisterBestScore();
  SaveData();
  onLevelCleared.Invoke();
}

void AppController::OnWinCurrency(int32_t count, engine::Transform* /*fromObj*/) {
  WinCurrencies(count);
}

void AppController::WinCurrencies(int64_t count) {
  Inventory().AddReward(SavedDataTUType::CURRENCY, count);
  SaveData();
  onCurrenciesChanged.Invoke();
}

void AppController::RegisterBestScore() {
  const int64_t score = RunScore();
  // Only a strictly higher score counts: 500 against a best of 500 neither saves nor fires the
  // event.
  if (score <= GetBestScore()) return;
  Inventory().SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, score);
  SaveData();
  onBestScoreChanged.Invoke();
}

int64_t AppController::RunScore() const {
  const CoreController* core = coreGame.Get();
  const ScoreController* score = core != nullptr ? core->scoreController.Get() : nullptr;
  return score != nullptr ? score->Score() : 0;
}

// ---- Lasting values --------------------------------------------------------------

int64_t AppController::GetPlayerLevel() {
  // Within what a save may hold, so that the screens' "level + 1" cannot overflow.
  return std::clamp<int64_t>(Inventory().GetCount(SavedDataTUType::LEVEL_IDX), 0, kMaxSavedLevel);
}
int64_t AppController::GetBestScore() {
  return Inventory().GetCount(SavedDataTUType::BEST_SCORE_DEFAULT);
}
int64_t AppController::GetCurrencies() {
  return Inventory().GetCount(SavedDataTUType::CURRENCY);
}

// A missing core is skipped by the callers, but a missing store throws, so the code using this
// reference needs no null check.
SavedDataController& AppController::Store() {
  SavedDataController* store = savedDataController.Get();
  if (store == nullptr) throw ConfigurationError("AppController has no saved-data controller");
  return *store;
}

SavedDataInventory& AppController::Inventory() {
  return Store().SavedData().inventory;
}

void AppController::SaveData() {
  Store().SaveData();
}

// ---- Menus and debug panel -------------------------------------------------------

void AppController::ResetData() {
  if (Varn::MetaTessel* bridge = Bridge(this, "clear the player's cohort"))
    bridge->SetPlayerCohort(std::nullopt);
  // Wipes the losing streak as well as the music and colour-blind choices kept there. Both this
  // and the store's reset must precede ReloadStored(), which reads from the two of them.
  engine::PlayerPrefs::DeleteAll();
  Store().ResetData();
  // The switches, the sound and the vibrations follow the stored defaults at once.
  if (AppSettings* settings = AppSettings::Instance()) settings->ReloadStored();
  onCurrenciesChanged.Invoke();
  onLevelChanged.Invoke();
  onCohortChanged.Invoke();
  Quit();
}

void AppController::SetPlayerCohort(const std::optional<std::string>& cohort) {
  if (Varn::MetaTessel* bridge = Bridge(this, "change the player's cohort")) {
    bridge->GetAbTests();  // asked as the publisher's SDK expects; the list is not used
    bridge->SetPlayerCohort(cohort);
  }
  if (toolkit::ABFeaturesController* features = toolkit::ABFeaturesController::Instance()) {
    // Cached answers belong to the previous cohort, so they go before onCohortChanged lets
    // listeners ask again.
    features->ClearCache();
  } else {
    engine::Log::Error("No ABFeaturesController in the scene: no feature answer to forget", this);
  }
  onCohortChanged.Invoke();
  Quit();
}

// Moves the same counter as a win, but leaves the best score alone and fires onLevelChanged
// instead of onLevelCleared.
void AppController::DebugNextLevel() {
  Inventory().AddReward(SavedDataTUType::LEVEL_IDX, 1);
  SaveData();
  onLevelChanged.Invoke();
  Quit();
}

void AppController::DebugRich() {
  // Added to what the player has: 250 coins become 100250. DebugPoor() sets the count instead.
  Inventory().AddReward(SavedDataTUType::CURRENCY, kDebugRichCoins);
  SaveData();
  onCurrenciesChanged.Invoke();
}

void AppController::DebugPoor() {
  Inventory().SetCount(SavedDataTUType::CURRENCY, 0);
  SaveData();
  onCurrenciesChanged.Invoke();
}

}  // namespace tilerush
