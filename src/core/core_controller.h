#pragma once
// CoreController: the spine of a level. It builds the level from its sections,
// places the player's character and one AI character per further spawn point,
// runs the game flow as a machine of six states, decides victory and defeat,
// offers one revive per level attempt and forwards coins won to the run's coin
// counter. The app controller drives it with Warmup(levelIdx) and Go(); the game
// screens call Revive, CanRevive, WinCurrencies and WinCurrenciesRaw; the input
// controller asks it who receives touch input (GetCurrentInputsListener).
//
//   Warmup(levelIdx)   choose the seed (same index + replay on: the same seed), then
//                      enter GS_WARMUP, whose enter action rebuilds the level at once
//                      Losing streak: a warm-up of the same index after a game over
//                      counts one more loss in a row; a win or another index ends the
//                      streak, a quit mid-race leaves it. CoreDef::easing turns the
//                      streak into easier AI steps and a fresh draw of the level
//                      (another section than the one just lost).
//   Go()               the player, then the AI, then onGameStarted, then GS_STARTED
//   Revive()           once per attempt, while no rival has won: the player back in
//                      the race on CoreDef::revive's terms (tiles, shield, charge;
//                      the rivals held), GS_STARTED, then onRevive
//   EndSection()       GS_SECTION_ENDING -> (after sectionEndingDuration)
//                      GS_SECTION_TRANSTION -> the next section, or GS_WON past the last
//
// States and input: only GS_STARTED has an input listener, the current player.
//
// Determinism: the level generator draws from a generator seeded per level;
// `randomSeed` (a host setting, read when the component awakes) replaces the
// clock seed of the controller's own generator so that a headless run repeats.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/core_behaviour.h"
#include "base/core_def.h"
#include "characters/input_controller.h"
#include "core/core_currencies_controller.h"
#include "core/level_generator.h"
#include "platform/core/event.h"
#include "platform/random/random.h"
#include "toolkit/fsm/finite_state_machine.h"
#include "toolkit/fsm/game_state_type.h"
#include "toolkit/fsm/inputs_listener.h"

namespace tilerush {

class AIManager;
class CamController;
class Character;
class Player;
class ScoreController;
class Section;
class WinZone;
class Zone;

/// The core controller's run-time state: the level being played and the state
/// machine. A clone builds its own states (bound to the clone) and its own level.
class CoreControllerState : public CoreBehaviour {
 public:
  CoreCurrenciesController currenciesController;
  toolkit::FiniteStateMachine<toolkit::GameStateType> GameStateMachine;
  toolkit::GameStateType GS_WARMUP;
  toolkit::GameStateType GS_STARTED;
  toolkit::GameStateType GS_SECTION_ENDING;
  toolkit::GameStateType GS_SECTION_TRANSTION;
  toolkit::GameStateType GS_WON;
  toolkit::GameStateType GS_GAME_OVER;

 protected:
  /// Made only as a base of a CoreController: its actions call the controller.
  CoreControllerState();
  /// Copies the base only: a copy builds its own states, bound to itself.
  CoreControllerState(const CoreControllerState& other);

 private:
  void BindStates();

 protected:
  engine::Ref<Section> currentSection_;
  int32_t currentSectionIndex_ = 0;
  int64_t currentLevelIdx_ = 0;
  engine::Ref<Player> currentPlayer_;
  std::vector<engine::Ref<Character>> characters;
  /// Room for the copy of `characters` a win walks (kept, so a win allocates nothing).
  std::vector<engine::Ref<Character>> charactersScratch_;
  engine::Ref<Zone> currentZone_;
  SectionList currentLevelPrefabs;
  SectionList previousSectionsToRemove;
  engine::Random random;
  int32_t currentSeed = 0;
  bool levelBuilt_ = false;
  bool reviveDone_ = false;
  int32_t losingStreak_ = 0;  ///< losses in a row at currentLevelIdx_ before this attempt
  int32_t aiStep_ = -1;       ///< the AI step the level was built with
};

class CoreController : public CoreControllerState, public IInputsListenerSource {
  ENGINE_COMPONENT(CoreController)

 public:
  CoreController() = default;
  /// Clones the editor-set fields; the run-time state starts fresh (CoreControllerState).
  CoreController(const CoreController& other) = default;

  // Editor-set.
  std::shared_ptr<tilerush::CoreDef> def;  ///< the definitions asset (the provider's when empty)
  engine::Ref<CamController> cam;
  engine::Ref<ScoreController> scoreController;
  engine::Ref<AIManager> aIManager;
  engine::Ref<engine::Transform> dynamicCont;  ///< parent of the level's sections and characters
  /// Host setting: when 0 or more, seeds the controller's generator instead of the clock.
  int64_t randomSeed = -1;
  /// The player's setting: levels built from now on take the colour-blind palette (when
  /// the definitions have one).
  bool colorBlindPalette = false;

  engine::Event<> onWarmup;
  engine::Event<> onGameStarted;
  engine::Event<> onGameWon;
  engine::Event<> onGameOver;
  engine::Event<> onRevive;
  engine::Event<> onSectionCompleted;
  engine::Event<> onSectionChanged;
  /// An editor tool asks for a level of one section, `count` times over, on the
  /// next frame (Section::TestSection). Whoever runs the level loop listens.
  engine::Event<Section&, int32_t> onSectionTestRequested;

  /// When not empty, the next level built uses these sections instead of drawing.
  SectionList debugForcedLevel;

  // Read-only properties.
  Section* CurrentSection() const;
  int32_t CurrentSectionIndex() const { return currentSectionIndex_; }
  int64_t CurrentLevelIdx() const { return currentLevelIdx_; }
  Player* CurrentPlayer() const;
  Zone* CurrentZone() const;
  const SectionList& CurrentLevelPrefabs() const { return currentLevelPrefabs; }
  bool ReviveDone() const { return reviveDone_; }
  /// Seed of the level last built.
  int32_t CurrentSeed() const { return currentSeed; }
  /// Losses in a row at the current level before this attempt.
  int32_t LosingStreak() const { return losingStreak_; }
  /// Restores a streak kept from an earlier session (the app's preferences): it counts
  /// for `levelIdx` only, from its next warm-up on.
  void RestoreLosingStreak(int64_t levelIdx, int32_t losses);
  /// Whether this attempt plays eased (CoreDef::easing after its losing streak).
  bool Eased() const { return Def().easing.Eases(losingStreak_); }
  /// The AI step of this attempt (CoreDef::AiStepFor, eased); -1: the base AI rules.
  int32_t CurrentAiStep() const { return aiStep_; }
  /// Game seconds from the start of the race to its end (or to now while it runs); 0 before.
  double RaceSeconds() const {
    if (raceStartTime_ < 0.0) return 0.0;
    return (raceEndTime_ >= 0.0 ? raceEndTime_ : Time().GameTime()) - raceStartTime_;
  }
  /// The palette characters take their colours from (the colour-blind one when asked).
  const std::vector<ColorChara>& Palette() const;
  /// Every character of the level: the player's first, then the AI in spawn order.
  const std::vector<engine::Ref<Character>>& Characters() const { return characters; }

  /// Chooses the level's seed, then rebuilds level `levelIdx` (GS_WARMUP).
  void Warmup(int64_t levelIdx);
  /// Starts the player and the AI characters, fires onGameStarted, then GS_STARTED.
  void Go();
  /// The level's section list from the generator; consumes debugForcedLevel.
  void GenerateLevel();
  /// CurrentZone becomes the first zone of the current section.
  void SetStartZone();
  /// An entry of `listMat` drawn uniformly from the global random source. Throws
  /// ConfigurationError for an empty list.
  ColorChara GetMatChara(const std::vector<ColorChara>& listMat) const;
  /// True while the attempt's revive is unused and the race is still open: once a
  /// rival has won there is no race left to go back to.
  bool CanRevive() const { return !reviveDone_ && !SomeoneWon(); }
  /// Uses the attempt's revive: the player is back in the race where it was lost
  /// (Player::Revive), GS_STARTED again, then onRevive. Refused, with a warning, when
  /// CanRevive() is false or the level is not over.
  void Revive();
  /// Whether a character of the level has won.
  bool SomeoneWon() const;
  /// The run's score as coins, from the player's character.
  void WinCurrencies();
  void WinCurrenciesRaw(int32_t rawValue);
  /// The current state's listener of touch input, or nullptr.
  toolkit::IInputsListener* GetCurrentInputsListener() const override;
  /// Ends the current section (no gameplay rule of this game calls it).
  void EndSection();

  /// Name of the current state ("GS_STARTED" ...), "none" before the first warm-up.
  const char* CurrentStateName() const;
  /// The definitions in use (the debug panel lists the progression's sections).
  const tilerush::CoreDef& Definitions() const { return Def(); }

  void Awake() override;
  void Update() override;

 private:
  friend class CoreControllerState;
  void EnterWarmup();
  void Cleanup();
  Section& CreateSection(const Section& prefab);
  void CreateCurrentSection();
  void CreatePlayerAndAI();
  /// Fills the pools of the effects a race plays, so that none is cloned mid-race.
  void PrewarmEffects() const;
  void CharacterWin(Character& character, WinZone& winZone);
  void EnterGame();
  void GameUpdate() {}
  toolkit::IInputsListener* GameGetInputsListener() const;
  void UpdateSectionEnding();
  void NextSection();
  void EnterSectionTransition();
  void UpdateSectionTransition();
  void Win();
  void EnterWon();
  void GameOver();
  void EnterGameOver();
  size_t DrawColorIndex(size_t count) const;
  double raceStartTime_ = -1.0;
  double raceEndTime_ = -1.0;
  const tilerush::CoreDef& Def() const;
};

}  // namespace tilerush
