/*
 * Runs a level from its set-up to a win or a loss. Warmup settles the losing streak and the seed,
 * then enters GS_WARMUP, whose action clears the old level and builds the new one; Go starts the
 * race. Events from the player and the characters lead to Win, GameOver or CharacterWin, and
 * Revive can bring a lost race back. The state machine, driven by Update, calls the Enter and
 * Update methods bound in BindStates. The level index, the seed and the list of section templates
 * are shared by these steps.
 */
#include "core/core_controller.h"

#include <algorithm>
#include <stdexcept>

#include "ai/ai.h"
#include "ai/ai_manager.h"
#include "arena/zone.h"
#include "base/configuration_error.h"
#include "characters/character.h"
#include "characters/player.h"
#include "characters/special_attack.h"
#include "core/cam_controller.h"
#include "core/score_controller.h"
#include "core/section.h"
#include "platform/core/while_alive.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "toolkit/audio/fx.h"
#include "toolkit/pooling/pools_manager.h"
#include "toolkit/vibration/vibration_manager.h"

namespace tilerush {

using toolkit::GameStateType;
using Vibration = toolkit::VibrationManager::VibrationType;

namespace {
// The cast holds only for a state that is the base part of a CoreController; a CoreControllerState
// standing alone must never run its actions.
CoreController& Owner(CoreControllerState* state) {
  return *static_cast<CoreController*>(state);
}
}  // namespace

CoreControllerState::CoreControllerState() {
  BindStates();
}

// The actions capture `this`, so a copy has to bind its own. Taken over from `other`, they would
// run in the controller that was copied.
CoreControllerState::CoreControllerState(const CoreControllerState& other) : CoreBehaviour(other) {
  BindStates();
}

void CoreControllerState::BindStates() {
  // The actions run in the controller this state is a base of: it lives at a fixed
  // place inside it (a clone's state is made inside the clone). The cast happens
  // when an action runs, once the controller is whole.
  GS_WARMUP.startAction = [this] { Owner(this).EnterWarmup(); };
  GS_STARTED.startAction = [this] { Owner(this).EnterGame(); };
  GS_STARTED.updateAction = [this] { Owner(this).GameUpdate(); };
  // Of the states bound here, this one alone hands out a listener, so the player gets input during
  // the race and not in warmup or after the end.
  GS_STARTED.getInputsListenerFunc = [this] { return Owner(this).GameGetInputsListener(); };
  GS_SECTION_ENDING.updateAction = [this] { Owner(this).UpdateSectionEnding(); };
  GS_SECTION_TRANSTION.startAction = [this] { Owner(this).EnterSectionTransition(); };
  GS_SECTION_TRANSTION.updateAction = [this] { Owner(this).UpdateSectionTransition(); };
  GS_WON.startAction = [this] { Owner(this).EnterWon(); };
  GS_GAME_OVER.startAction = [this] { Owner(this).EnterGameOver(); };
}

void CoreController::Awake() {
  GameStateMachine = toolkit::FiniteStateMachine<GameStateType>(&Time());
  if (!def) def = CoreDefAsset();
  currenciesController.Setup(def->currencies);
  // A seed of zero or more makes the run repeatable, as the level seeds are drawn from this
  // generator. It has to be set before the first draw below; a negative one leaves the generator
  // as it is.
  if (randomSeed >= 0) random = engine::Random(static_cast<uint32_t>(randomSeed));
  currentSeed = random.Next();
  SetProcess(engine::Process::Update, true);
}

void CoreController::Update() {
  GameStateMachine.Update();
}

// Falls back on CoreDef() when no definition is set, as can be the case before Awake.
const tilerush::CoreDef& CoreController::Def() const {
  return def ? *def : CoreDef();
}

Section* CoreController::CurrentSection() const {
  return currentSection_.Get();
}
Player* CoreController::CurrentPlayer() const {
  return currentPlayer_.Get();
}
Zone* CoreController::CurrentZone() const {
  return currentZone_.Get();
}

// ---- Level loop -------------------------------------------------------------------

void CoreController::Warmup(int64_t levelIdx) {
  const ProgressionDef& progression = Def().GetProgression();
  // The state being left tells how the last attempt ended, so it is read before SetState changes
  // it.
  const toolkit::GameStateType* state = GameStateMachine.CurrentState();
  // Another level or a win clears the streak, and a retry after a game over adds one: losing the
  // same level twice gives 2 at the third attempt. A restart from any other state leaves the count
  // alone.
  if (levelIdx != currentLevelIdx_ || state == &GS_WON)
    losingStreak_ = 0;
  else if (levelBuilt_ && state == &GS_GAME_OVER)
    ++losingStreak_;
  // Chooses the seed and the sections to avoid. A new level draws a seed and, if the progression
  // asks for it, avoids the sections just played. If none of the branches applies, both the seed
  // and the list stay as they were, which is how a retry gets the same level again.
  if (levelIdx != currentLevelIdx_) {
    if (progression.removePreviousSectionsForNextGame && levelBuilt_)
      previousSectionsToRemove = currentLevelPrefabs;
    else
      previousSectionsToRemove.clear();
    currentSeed = random.Next();
  } else if (Def().easing.DrawsAnew(losingStreak_)) {
    // An eased retry: another draw, without the section just lost in.
    previousSectionsToRemove = currentLevelPrefabs;
    currentSeed = random.Next();
  } else if (!progression.replaySameLevelsAfterGameOver) {
    currentSeed = random.Next();
  }
  // Starting the generator anew from currentSeed makes the level depend on that seed alone, not on
  // how many numbers were drawn earlier.
  random = engine::Random(static_cast<uint32_t>(currentSeed));
  // Must be set before the state changes, since EnterWarmup builds the level from this index.
  currentLevelIdx_ = levelIdx;
  GameStateMachine.SetState(&GS_WARMUP);
}

// Brings back a streak from before this session, as long as no level has been built. Setting the
// level index too matters: otherwise the first Warmup would see a new level and clear the streak.
// That first Warmup does not add to it either, because levelBuilt_ is still false.
void CoreController::RestoreLosingStreak(int64_t levelIdx, int32_t losses) {
  if (levelBuilt_) return;  // the session's own count stands
  currentLevelIdx_ = levelIdx;
  losingStreak_ = std::max(losses, 0);
}

void CoreController::Go() {
  raceStartTime_ = Time().GameTime();
  // A negative end time stands for a race not yet over; EnterWon and EnterGameOver put the real
  // time in.
  raceEndTime_ = -1.0;
  if (Player* player = CurrentPlayer()) player->Go();
  if (AIManager* manager = aIManager.Get()) manager->Go();
  // Raised before the state changes, so its listeners run with the player and the rivals started
  // but GS_STARTED not yet entered.
  onGameStarted.Invoke();
  GameStateMachine.SetState(&GS_STARTED);
}

// The order matters. The old level goes before a new one is generated, the section must exist
// before its start zone is looked up, and the AI manager is set up before rivals are added to it.
// Effects are counted from the finished list of characters, and onWarmup comes last, when
// listeners can find the whole level.
void CoreController::EnterWarmup() {
  reviveDone_ = false;
  Cleanup();
  GenerateLevel();
  CreateCurrentSection();
  SetStartZone();
  if (AIManager* manager = aIManager.Get()) manager->Setup();
  CreatePlayerAndAI();
  PrewarmEffects();
  // CurrentPlayer() needs no check here: CreatePlayerAndAI has either set it or thrown.
  if (CamController* camera = cam.Get()) camera->Setup(&CurrentPlayer()->GetTransform());
  onWarmup.Invoke();
}

void CoreController::Cleanup() {
  if (ScoreController* score = scoreController.Get()) score->Reset();
  currenciesController.Reset();
  if (AIManager* manager = aIManager.Get()) manager->Clear();
  characters.clear();
  currentPlayer_.Reset();
  currentSection_.Reset();
  currentZone_.Reset();
  engine::Transform* container = dynamicCont.Get();
  if (container == nullptr) return;
  // Pooled objects are handed back first, so that they do not go away with the parents released
  // below.
  toolkit::PoolsManager::ReleaseAllPooledChildren(*container);
  // The children are listed beforehand, because releasing one may change the container's child
  // list and upset a loop by index.
  std::vector<engine::GameObject*> children;
  children.reserve(static_cast<size_t>(container->ChildCount()));
  for (int i = 0; i < container->ChildCount(); ++i)
    children.push_back(&container->GetChild(i)->GetGameObject());
  for (engine::GameObject* child : children) {
    // Destruction waits for the end of the frame; switched off now, the old level
    // can no longer touch the new one (its characters' triggers, its colliders and
    // its navigation mesh leave the worlds at once).
    child->SetActive(false);
    toolkit::PoolsManager::ReleaseObject(*child);
  }
}

void CoreController::GenerateLevel() {
  currentLevelPrefabs = LevelGenerator::GenerateLevel(Def(), currentLevelIdx_, random, debugForcedLevel,
                                                      previousSectionsToRemove);
  // A forced level counts for one generation; the next one is drawn as usual.
  debugForcedLevel.clear();
  currentSectionIndex_ = 0;
  levelBuilt_ = true;
}

Section& CoreController::CreateSection(const Section& prefab) {
  Section& section = Scene().Instantiate(prefab, dynamicCont.Get());
  section.Setup(Def());
  section.GetTransform().SetPosition(engine::Vector3::Zero());
  return section;
}

void CoreController::CreateCurrentSection() {
  // The index is 0 after GenerateLevel and is moved on by EnterSectionTransition, which turns to
  // Win instead of coming here once the list is used up.
  const engine::Ref<Section>& prefab = ConfiguredAt(
      currentLevelPrefabs, static_cast<size_t>(currentSectionIndex_), "CoreController: the level");
  if (!prefab)
    throw ConfigurationError("CoreController: the level's section " + std::to_string(currentSectionIndex_) +
                             " has no template");
  currentSection_ = &CreateSection(*prefab);
}

// Takes the first zone of the section. The entry itself may be an empty reference;
// CreatePlayerAndAI checks for that and throws.
void CoreController::SetStartZone() {
  currentZone_ =
      ConfiguredAt(CurrentSection()->zonesTile, 0, "CoreController: the section's zone list").Get();
}

// Draws one colour and leaves the list unchanged, so two calls can return the same one.
// CreatePlayerAndAI avoids repeats by erasing from its own copy.
ColorChara CoreController::GetMatChara(const std::vector<ColorChara>& listMat) const {
  return ConfiguredAt(listMat, DrawColorIndex(listMat.size()), "GetMatChara: the colour list");
}

// With the colour-blind option on but no such list filled in, the normal palette is used rather
// than an empty one.
const std::vector<ColorChara>& CoreController::Palette() const {
  const tilerush::CoreDef& coreDef = CoreDef();
  return colorBlindPalette && !coreDef.listColorCharacterColorBlind.empty()
             ? coreDef.listColorCharacterColorBlind
             : coreDef.listColorCharacter;
}

// Uses the global generator and not `random`, so drawing colours does not shift the sequence that
// levels and seeds come from.
size_t CoreController::DrawColorIndex(size_t count) const {
  return static_cast<size_t>(engine::GlobalRandom::Range(0, static_cast<int>(count)));
}

void CoreController::CreatePlayerAndAI() {
  // One colour per character, drawn without repeats: a palette smaller than the
  // spawn points is a set-up fault.
  static constexpr const char* kPalette = "CoreController: the palette (listColorCharacter)";
  static constexpr const char* kSpawns = "CoreController: the section's spawn points";
  const tilerush::CoreDef& coreDef = CoreDef();
  Section& section = *CurrentSection();
  Zone* startZone = CurrentZone();
  if (startZone == nullptr) throw ConfigurationError("CoreController: the first section has no start zone");
  const size_t spawnCount = section.listSpawn.size();
  // A copy, since each colour handed out is erased from it.
  std::vector<ColorChara> colors = Palette();

  // The player: spawn point 0 (only the position is taken; the rotation stays the template's),
  // in its own colour when the data names one (the same at every attempt and level).
  size_t drawn = colors.size();
  for (size_t i = 0; i < colors.size() && !coreDef.playerColor.empty(); ++i)
    if (colors[i].material.name == coreDef.playerColor) drawn = i;
  if (drawn == colors.size()) drawn = DrawColorIndex(colors.size());
  // Copied before the erase below, which would shift or destroy the entry behind a reference.
  const ColorChara playerColor = ConfiguredAt(colors, drawn, kPalette);
  colors.erase(colors.begin() + static_cast<std::ptrdiff_t>(drawn));
  const Player* playerPrefab = coreDef.playerDef.prefabPlayer.Get();
  if (playerPrefab == nullptr) throw ConfigurationError("CoreController: PlayerDef has no player template");
  Player& player = Scene().Instantiate(*playerPrefab, dynamicCont.Get());
  currentPlayer_ = &player;
  player.GetTransform().SetPosition(ConfiguredAt(section.listSpawn, 0, kSpawns)->Position());
  player.Init(*startZone, 0, playerColor);
  player.onVictory.Add(engine::WhileAlive<&CoreController::Win>(this));
  player.onGameOver.Add(engine::WhileAlive<&CoreController::GameOver>(this));
  Character& playerChara = *player.character;
  characters.emplace_back(playerChara);
  playerChara.onWin.Add(engine::WhileAlive<&CoreController::CharacterWin>(this));

  const AI* aiPrefab = coreDef.ai.prefabAI.Get();
  // Worked out from the level and the streak, the same two values that AiFor gets for each rival
  // below.
  aiStep_ = coreDef.AiStepFor(currentLevelIdx_, losingStreak_);
  // Spawn point 0 is the player's, so rivals start at 1, and `k` serves as the character's number
  // as well: four spawn points give the player 0 and rivals 1 to 3.
  for (size_t k = 1; k < spawnCount; ++k) {
    drawn = DrawColorIndex(colors.size());
    const ColorChara aiColor = ConfiguredAt(colors, drawn, kPalette);
    colors.erase(colors.begin() + static_cast<std::ptrdiff_t>(drawn));
    // Checked inside the loop, so a section with a single spawn point works without an AI
    // template.
    if (aiPrefab == nullptr) throw ConfigurationError("CoreController: AiDef has no AI template");
    AI& ai = Scene().Instantiate(*aiPrefab, dynamicCont.Get());
    ai.GetTransform().SetPosition(section.listSpawn[k]->Position());
    ai.UseDef(coreDef.AiFor(currentLevelIdx_, losingStreak_));  // the level's step, eased by a streak
    ai.Init(*startZone, static_cast<int32_t>(k), aiColor);
    if (AIManager* manager = aIManager.Get()) manager->AddAI(ai);
    Character& aiChara = *ai.character;
    characters.emplace_back(aiChara);
    aiChara.onWin.Add(engine::WhileAlive<&CoreController::CharacterWin>(this));
  }
  // Makes room now for the copy that CharacterWin takes, so that it need not allocate in the
  // middle of a race.
  charactersScratch_.reserve(characters.size());
  if (AIManager* manager = aIManager.Get()) {
    // The manager's room is sized by the section's largest zone, so one reservation covers
    // whichever zone a rival is in.
    size_t largestZone = 0;
    for (const engine::Ref<Zone>& zone : section.zonesTile)
      if (zone) largestZone = std::max(largestZone, zone->listAllTiles.size());
    manager->ReserveTileChoices(largestZone);
  }
}

void CoreController::PrewarmEffects() const {
  // Two of each per character: an effect may still be fading out when the next
  // one of its character starts.
  const auto perEffect = static_cast<int32_t>(2 * characters.size());
  if (const toolkit::FX* stun = CoreDef().charaDef.prefabStunFX.Get())
    toolkit::PoolsManager::Prewarm(stun->GetGameObject(), perEffect);
  for (const engine::Ref<Character>& ref : characters) {
    const Character* chara = ref.Get();
    const SpecialAttack* attack = chara != nullptr ? chara->specialAttack.Get() : nullptr;
    if (const toolkit::FX* fx = attack != nullptr ? attack->makeAttackFx.Get() : nullptr)
      toolkit::PoolsManager::Prewarm(fx->GetGameObject(), perEffect);
  }
}

// Makes everyone but the winner lose. The characters are compared by number, and the winner's is
// read first, as the handlers called below may destroy the winner too.
void CoreController::CharacterWin(Character& character, WinZone& winZone) {
  const int32_t winner = character.idChara();
  // A copy: a loser's handlers may end the level and rebuild the list. It borrows
  // the kept room (a nested win, should there be one, makes its own).
  std::vector<engine::Ref<Character>> all = std::move(charactersScratch_);
  all.assign(characters.begin(), characters.end());
  // This reference lives on the stack, so it can still be asked after the loop whether the
  // controller exists; the member may be touched only if it does.
  const engine::Ref<CoreController> self(this);
  for (const engine::Ref<Character>& ref : all)
    if (Character* c = ref.Get(); c != nullptr && c->idChara() != winner) c->LoseLevel();
  // Clearing keeps the vector's capacity, which is what is handed back for the next win.
  all.clear();
  if (self) charactersScratch_ = std::move(all);  // unless a handler destroyed the controller
}

// ---- States -----------------------------------------------------------------------

void CoreController::EnterGame() {
  // This state is entered again after a revive and after a section transition, so what must happen
  // once per race is done in Go instead.
  engine::Log::Info("Enter Game", this);
}

toolkit::IInputsListener* CoreController::GameGetInputsListener() const {
  return CurrentPlayer();
}

// Gives null before the first state is set and in states without a listener, so callers must check
// the result.
toolkit::IInputsListener* CoreController::GetCurrentInputsListener() const {
  const GameStateType* state = GameStateMachine.CurrentState();
  if (state == nullptr || !state->getInputsListenerFunc) return nullptr;
  return state->getInputsListenerFunc();
}

// Reached by the player's victory event and by EnterSectionTransition when no section is left.
void CoreController::Win() {
  toolkit::VibrationManager::Vibrate(Vibration::BIG);
  GameStateMachine.SetState(&GS_WON);
}

void CoreController::EnterWon() {
  raceEndTime_ = Time().GameTime();
  engine::Log::Info("VICTORY", this);
  onGameWon.Invoke();
}

void CoreController::GameOver() {
  toolkit::VibrationManager::Vibrate(Vibration::BIG);
  GameStateMachine.SetState(&GS_GAME_OVER);
}

void CoreController::EnterGameOver() {
  raceEndTime_ = Time().GameTime();
  engine::Log::Info("GAME OVER", this);
  onGameOver.Invoke();
}

// Characters already destroyed are passed over and do not count as winners.
bool CoreController::SomeoneWon() const {
  return std::any_of(characters.begin(), characters.end(),
                     [](const engine::Ref<Character>& c) { return c && c->isWin(); });
}

void CoreController::Revive() {
  // Back into a decided race, or out of another state, the level could never end.
  if (!CanRevive() || GameStateMachine.CurrentState() != &GS_GAME_OVER) {
    engine::Log::Warning("CoreController: revive refused (used already, a rival has won, or not game over)",
                         this);
    return;
  }
  // Marked as used before any handler runs, and reset by EnterWarmup, so there is one revive per
  // level attempt.
  reviveDone_ = true;
  // The race is on again, so the end time stored by EnterGameOver is withdrawn.
  raceEndTime_ = -1.0;
  const ReviveDef& terms = Def().revive;
  Player* player = CurrentPlayer();
  Character* revived = player != nullptr ? player->character.Get() : nullptr;
  if (player != nullptr) player->Revive();
  if (revived != nullptr) revived->ComeBack(terms);
  // Every living character but the revived one is held for the same time, which gives the player a
  // head start on coming back.
  for (const engine::Ref<Character>& ref : characters)
    if (Character* rival = ref.Get(); rival != nullptr && rival != revived) rival->Hold(terms.holdRivalsTime);
  GameStateMachine.SetState(&GS_STARTED);
  // Raised after the state change, the other way round from onGameStarted in Go.
  onRevive.Invoke();
}

// Without a score controller the amount is 0, and the call still goes through to WinCurrenciesRaw.
void CoreController::WinCurrencies() {
  const int64_t score = scoreController ? scoreController->Score() : 0;
  WinCurrenciesRaw(static_cast<int32_t>(score));
}

void CoreController::WinCurrenciesRaw(int32_t rawValue) {
  Player* player = CurrentPlayer();
  // The player's transform goes along with the amount; when there is no player, null is passed in
  // its place.
  currenciesController.WinCurrency(rawValue, player != nullptr ? &player->GetTransform() : nullptr);
}

// ---- Sections after the first -----------------------------------------------------

void CoreController::EndSection() {
  GameStateMachine.SetState(&GS_SECTION_ENDING);
  onSectionCompleted.Invoke();
}

void CoreController::UpdateSectionEnding() {
  // Polled on each update of the state. The comparison is strict, so even a duration of 0 needs
  // some time to pass in the state first.
  if (GameStateMachine.GetCurrentStateDuration() > Def().sectionEndingDuration) NextSection();
}

void CoreController::NextSection() {
  GameStateMachine.SetState(&GS_SECTION_TRANSTION);
}

void CoreController::EnterSectionTransition() {
  ++currentSectionIndex_;
  onSectionChanged.Invoke();
  // With three sections, leaving the last one moves the index from 2 to 3 and the level is won.
  // The early return leaves the last section standing, so the scene is not empty behind the win.
  if (currentSectionIndex_ >= static_cast<int32_t>(currentLevelPrefabs.size())) {
    Win();
    return;
  }
  if (Section* old = CurrentSection()) {
    // Its tiles go back to the pool rather than die with it.
    toolkit::PoolsManager::ReleaseAllPooledChildren(old->GetTransform());
    engine::GameObject& object = old->GetGameObject();
    // Destroy takes effect at the end of the frame; switched off now, the old section cannot
    // interfere with the one created below.
    object.SetActive(false);
    Scene().Destroy(object);
  }
  CreateCurrentSection();
}

void CoreController::UpdateSectionTransition() {
  // After the last section this does not run: Win has already moved the machine to GS_WON.
  if (GameStateMachine.GetCurrentStateDuration() > Def().sectionTransitionDuration)
    GameStateMachine.SetState(&GS_STARTED);
}

// States are told apart by address, as each is a member of this controller. "none" means that no
// state has been set yet, and a state added later reads "unknown" until it gets a line here.
const char* CoreController::CurrentStateName() const {
  const GameStateType* s = GameStateMachine.CurrentState();
  if (s == nullptr) return "none";
  if (s == &GS_WARMUP) return "GS_WARMUP";
  if (s == &GS_STARTED) return "GS_STARTED";
  if (s == &GS_SECTION_ENDING) return "GS_SECTION_ENDING";
  if (s == &GS_SECTION_TRANSTION) return "GS_SECTION_TRANSTION";
  if (s == &GS_WON) return "GS_WON";
  if (s == &GS_GAME_OVER) return "GS_GAME_OVER";
  return "unknown";
}

}  // namespace tilerush
