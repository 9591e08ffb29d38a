#pragma once
// AppController: the application side of the game scene. It turns the core
// controller's results into lasting progress in the saved data (level index,
// best score, coins), saves after every change and offers what the menus and the
// debug panel call.
//
//   Go()               starts the level prepared behind the main menu
//   Quit()             onGameExited, then the level at GetPlayerLevel() is warmed up
//   Restart()          Quit(), then the level starts at once
//   ResetData()        cohort cleared, preferences wiped, fresh saved data; Quit()
//   SetPlayerCohort(c) a new A/B cohort, features asked again; Quit()
//   DebugNextLevel(), DebugRich(), DebugPoor()
//
// The level loop: Quit() at start-up prepares level LEVEL_IDX; Go() runs it; a win
// counts the level, keeps the best score, saves and fires onLevelCleared (the
// victory screen pays the coins through the coin counter, saved at once, then
// calls Quit(), which prepares the next index); a loss keeps the best score and
// the game-over screen's Quit() prepares the same index again.
//
// The losing streak at the current level (CoreController::LosingStreak, which eases
// the retries) lives in the player preferences under kLosingStreakKey, as
// "<level index>:<losses>", written when it changes: a player who closes the game
// after a few losses finds the level as eased as it was when they left (the save
// record's format is fixed, so it cannot go there). It is read once, before the first
// level is prepared, and only for the saved level; a data reset wipes it with the
// other preferences.
//
// At creation: 60 frames per second, no automatic transform syncing in physics,
// listeners on the core controller and its coin counter. Before the first frame:
// Quit(). Every frame: `needRestart` restarts the level once. Development builds
// only (TILERUSH_DEVELOPMENT): R sets needRestart, Q quits, U goes to the next level.

#include <cstdint>
#include <optional>
#include <string>

#include "app/saved_data_controller.h"
#include "base/core_def.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace tilerush {

class CoreController;
class Section;

class AppController final : public engine::Component {
  ENGINE_COMPONENT(AppController)

 public:
  static constexpr int kTargetFrameRate = 60;
  /// Coins given by DebugRich.
  static constexpr int64_t kDebugRichCoins = 100000;
  static constexpr const char* kLosingStreakKey = "Tilerush_LosingStreak";

  // Editor-set.
  engine::Ref<CoreController> coreGame;
  engine::Ref<SavedDataController> savedDataController;
  /// Not read.
  MetaDef metaDef;

  engine::Event<> onGameExited;
  engine::Event<> onCurrenciesChanged;
  /// The level index changed outside normal play (debug, reset).
  engine::Event<> onLevelChanged;
  /// A level was won and the progress saved.
  engine::Event<> onLevelCleared;
  engine::Event<> onBestScoreChanged;
  engine::Event<> onCohortChanged;

  AppController() = default;

  void Go();
  void Quit();
  void Restart();
  /// The next level is `section` `count` times over, restarted on the next frame.
  void TestSection(Section& section, int32_t count);

  /// Levels won so far: the index of the next level to play.
  int64_t GetPlayerLevel();
  int64_t GetBestScore();
  int64_t GetCurrencies();

  void ResetData();
  /// No value clears the cohort (the debug panel's "NO COHORT").
  void SetPlayerCohort(const std::optional<std::string>& cohort);
  void DebugNextLevel();
  void DebugRich();
  void DebugPoor();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void OnGameStarted() {}
  void OnGameOver();
  void OnGameEnded();
  void OnWinCurrency(int32_t count, engine::Transform* fromObj);
  void WinCurrencies(int64_t count);
  void RegisterBestScore();
  /// The run's score, 0 without a core or score controller.
  int64_t RunScore() const;

  /// The saved-data store. Throws ConfigurationError when none is set.
  SavedDataController& Store();
  /// The inventory of the saved data; loads the file on first use.
  SavedDataInventory& Inventory();
  void SaveData();
  void AddListeners();
  /// The streak kept in the preferences, handed to the core for the saved level.
  void RestoreLosingStreak();
  /// Writes the core's streak to the preferences when it changed.
  void StoreLosingStreak();

  int64_t storedStreakLevel_ = -1;
  int32_t storedStreak_ = 0;

 public:
  static constexpr auto Fields() {
    return engine::FieldsOf<AppController>(
        engine::Reference<&AppController::coreGame>("coreGame"),
        engine::Reference<&AppController::savedDataController>("savedDataController"),
        engine::Designer<&AppController::metaDef>("metaDef"),
        engine::RunTime<&AppController::onGameExited>("onGameExited"),
        engine::RunTime<&AppController::onCurrenciesChanged>("onCurrenciesChanged"),
        engine::RunTime<&AppController::onLevelChanged>("onLevelChanged"),
        engine::RunTime<&AppController::onLevelCleared>("onLevelCleared"),
        engine::RunTime<&AppController::onBestScoreChanged>("onBestScoreChanged"),
        engine::RunTime<&AppController::onCohortChanged>("onCohortChanged"),
        engine::RunTime<&AppController::storedStreakLevel_>("storedStreakLevel"),
        engine::RunTime<&AppController::storedStreak_>("storedStreak"),
        engine::RunTime<&AppController::needRestart>("needRestart"));
  }

 protected:
 public:
  /// When set, the level is restarted on the next frame and the flag cleared.
  bool needRestart = false;
};

}  // namespace tilerush
