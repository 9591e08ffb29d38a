/*
 * Keeps a character's tile count in step with its zone and turns it into door signals, counters,
 * icons and callbacks. Tiles won or lost pass through WinTile or LoseTile into ChangeNbrTile,
 * which flips haveEnough when the door rule says so; SetZone resets that state for the next zone.
 * InitChara has to come first, since it stores the walker, colours and player flag the rest relies
 * on. Defeat, hold and victory freeze the one shared walker, and Update counts down the timers
 * that end a hold or relaunch a victory wave.
 */
#include "characters/character.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "arena/blink_color.h"
#include "arena/door.h"
#include "arena/tile.h"
#include "arena/zone.h"
#include "characters/character_layers.h"
#include "characters/special_attack.h"
#include "characters/walker.h"
#include "platform/effects/particle_system.h"
#include "platform/log/log.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"
#include "toolkit/localization/localization_manager.h"
#include "toolkit/localization/localized_text.h"
#include "toolkit/ui/text_wrapper.h"
#include "toolkit/ui/ui_incrementable_counter.h"
#include "toolkit/vibration/vibration_manager.h"

namespace tilerush {

namespace {
using Vibration = toolkit::VibrationManager::VibrationType;
/// The player's title: the locale's text when the game has its languages, else English.
constexpr const char* kPlayerTitleKey = "hud_you";
constexpr const char* kPlayerTitle = "YOU";

void ShowPlayerTitle(toolkit::TextWrapper& title) {
  if (toolkit::LocalizationManager::Instance() == nullptr) {
    title.SetText(kPlayerTitle);
    return;
  }
  // Bound to the key, it follows a change of language during the race too.
  auto* text = title.GetComponent<toolkit::LocalizedText>();
  // Reuses a component already on the title, so a repeated call does not stack a second one.
  if (text == nullptr) {
    text = &title.GetGameObject().AddComponent<toolkit::LocalizedText>();
    text->text = &title;
  }
  text->ChangeKey(kPlayerTitleKey);
}
}  // namespace

void Character::InitChara(Zone* zone, int32_t id, const ColorChara& colorChara, bool isPlayer) {
  // A missing Walker is not rejected here: FireTrigger and FreezeWalker then simply do nothing.
  InitChara(zone, GetComponent<Walker>(), id, colorChara, isPlayer);
}

void Character::InitChara(Zone* zone, Walker* walkerIn, int32_t id, const ColorChara& colorChara,
                          bool isPlayer) {
  // Set before SetZone runs below, which raises onHaveEnough for the player only.
  isPlayer_ = isPlayer;
  {
    std::vector<engine::Collider*> colliders;
    GetGameObject().GetComponentsInChildren(colliders, true);
    // OnTriggerEnter finds a rival through its collider's owner, so a collider left out here could
    // not stun or be recognised as this character.
    for (engine::Collider* c : colliders) c->SetOwner(this);
  }
  // Stun and attack effects are parented here while they play (two of each at most).
  GetTransform().ReserveChildren(GetTransform().ChildCount() + 4);
  if (toolkit::TextWrapper* t = title.Get()) {
    if (isPlayer)
      ShowPlayerTitle(*t);
    else
      t->GetGameObject().SetActive(false);
  }
  if (engine::CapsuleCollider* body = colliderChara.Get()) {
    // Id 3 gives layer 15. An id without a layer is logged and the body keeps the layer it had,
    // but creation still goes on.
    const int layer = CharacterLayer(id);
    if (layer >= 0)
      body->GetGameObject().SetLayer(layer);
    else
      engine::Log::Error("Character id " + std::to_string(id) + " has no physics layer of its own (at most " +
                             std::to_string(kMaxCharacters) + " characters)",
                         this);
  }
  walker = walkerIn;
  idChara_ = id;
  colorChara_ = colorChara;
  if (engine::SkinnedMeshRenderer* m = mesh.Get()) m->SetMaterial(colorChara.material);
  isAlive_ = true;
  if (toolkit::UIIncrementableCounter* c = counterTile.Get()) c->Init(0);
  if (toolkit::UIIncrementableCounter* c = counterMaxTile.Get()) c->Init(0);
  SetZone(zone);
  if (engine::ParticleSystem* p = powerParticle.Get()) p->startColor = colorChara.SecondColor;
  if (engine::Image* fill = gaugeFill.Get()) fill->color = colorChara.SecondColor;
}

void Character::SetCounter(toolkit::UIIncrementableCounter* counter, int32_t value) const {
  if (counter != nullptr) counter->SetTargetValue(value);
  // Only the tile count drives the gauge: 7 tiles of 20 fill it to 0.35. A need of zero shows an
  // empty gauge instead of dividing by zero.
  if (engine::Image* fill = gaugeFill.Get(); fill != nullptr && counter == counterTile.Get())
    fill->SetFillAmount(nbrTileNeed > 0 ? static_cast<float>(value) / static_cast<float>(nbrTileNeed) : 0.0f);
}

void Character::SetZone(Zone* zone) {
  if (Zone* current = curZone.Get()) current->CharaPassOnNextZone(*this);
  // With no zone to enter, curZone, the count and the need keep the values of the zone just left.
  if (zone == nullptr) return;
  if (isPlayer_) onHaveEnough.Invoke(false);
  curZone = zone;
  // The zone's setup runs while the count, the need and haveEnough still hold the previous zone's
  // values; they are reset only afterwards.
  zone->SetupCharaOnZone(*this);
  if (CharacterAgent* agent = ai.Get()) agent->curZone = curZone;
  nbrTile_ = 0;
  nbrTileNeed = zone->nbrTileNeed;
  SetCounter(counterTile.Get(), 0);
  SetCounter(counterMaxTile.Get(), nbrTileNeed);
  ChangeIconHaveEnough(false);
}

void Character::SetNextZone() {
  Zone* current = curZone.Get();
  SetZone(current != nullptr ? current->nextZone.Get() : nullptr);
}

void Character::ForceGoNextZone() {
  // The shortfall is read once, before the loop: 17 tiles of 20 give three WinTile calls. Each one
  // also charges the special attack, but onTileClaimed is not raised because no real tile changed
  // hands.
  for (int32_t missing = nbrTileNeed - nbrTile_; missing > 0; --missing) WinTile(false);
}

bool Character::IsWinningTile(Tile& tile, bool specialAttackHit, float showDelay) {
  if (!tile.CharaSetTile(this, specialAttackHit, showDelay)) return false;
  WinTile(specialAttackHit);
  // Raised after the count, so a listener reading nbrTile() already sees this tile included.
  onTileClaimed.Invoke(tile);
  return true;
}

void Character::WinTile(bool sAttack) {
  if (isPlayer_) toolkit::VibrationManager::Vibrate(Vibration::SMALL);
  ++nbrTile_;
  // Tiles taken by the wave itself do not charge the next one.
  if (!sAttack)
    if (SpecialAttack* attack = specialAttack.Get()) attack->CollectTile();
  // Once a door stays open whatever happens, the shown count and the callbacks stand still.
  const DoorRule rule = doorRule();
  if (!rule.Holds(haveEnough)) {
    SetCounter(counterTile.Get(), nbrTile_);
    ChangeNbrTile();
    if (!rule.Reached(nbrTile_)) return;
  }
  // Sent for each tile won at or past the threshold. The tile that first reaches it therefore
  // signals Open twice, once from ChangeNbrTile and once here, so the zone must accept repeats.
  if (Zone* zone = curZone.Get()) zone->CharaHaveEnoughTile(DoorSignal::Open, *this);
}

void Character::LoseTile(Tile& tile) {
  // The real count drops even when the door rule holds and the display stands still; contact stuns
  // compare this real count.
  --nbrTile_;
  if (CoreDef().playerDef.blink)
    if (BlinkColor* b = tile.blinkColor.Get())
      b->ActiveBlink(false, material().color, colorChara_.hightLight, 0.0f, true);
  if (doorRule().Holds(haveEnough)) return;
  SetCounter(counterTile.Get(), nbrTile_);
  ChangeNbrTile();
}

void Character::ChangeNbrTile() {
  changeNbrTile.Invoke(nbrTile_);
  Zone* zone = curZone.Get();
  const DoorRule rule = doorRule();
  if (!rule.Reached(nbrTile_)) {
    // Falling below the threshold is not enough to close the door: the rule decides that
    // separately, from the count and the current state.
    if (rule.Closes(nbrTile_, haveEnough)) {
      onHaveEnough.Invoke(false);
      if (zone != nullptr) zone->CharaHaveEnoughTile(DoorSignal::Close, *this);
      ChangeIconHaveEnough(false);
    }
    return;
  }
  if (haveEnough) return;
  if (isPlayer_) toolkit::VibrationManager::Vibrate(Vibration::MEDIUM);
  // haveEnough changes last, so listeners and the zone still read the old value during these
  // calls.
  onHaveEnough.Invoke(true);
  if (zone != nullptr) zone->CharaHaveEnoughTile(DoorSignal::Open, *this);
  ChangeIconHaveEnough(true);
}

void Character::ChangeIconHaveEnough(bool enough) {
  haveEnough = enough;
  if (engine::Image* image = icon.Get()) image->sprite = enough ? good : notEnough;
}

void Character::FireTrigger(const char* name) const {
  if (const Walker* w = walker.Get())
    if (engine::Animator* a = w->anim.Get()) a->SetTrigger(name);
}

void Character::FreezeWalker(bool frozen) const {
  // Freezes are not counted, so one release undoes them all. That is why Revive tests for a stun
  // and a hold before releasing.
  if (Walker* w = walker.Get()) w->CanMove(!frozen);
}

void Character::HideUI() const {
  if (engine::GameObject* ui = parentUI.Get()) ui->SetActive(false);
}

void Character::RefreshProcess() {
  // Code that starts one of these timers must call this afterwards, or Update may not run and the
  // timer would never count down.
  SetProcess(engine::Process::Update,
             timeInvu > 0.0f || timeShield > 0.0f || holdTime_ > 0.0f || makeWaveVictory_);
}

void Character::MakeSpecialAttack() {
  if (!CoreDef().charaDef.specialAttackActive || !isActive_ || isWin_ || !isAlive_) return;
  SpecialAttack* attack = specialAttack.Get();
  // A refused launch gives no vibration and no animation.
  if (attack == nullptr || !attack->MakeSpecialAttack(false)) return;
  if (isPlayer_) toolkit::VibrationManager::Vibrate(Vibration::MEDIUM);
  FireTrigger("LevelUp");
}

void Character::ActiveSpecialAttack(bool active) {
  // The configuration can veto switching on, but switching off always goes through.
  if (SpecialAttack* attack = specialAttack.Get())
    attack->ActiveSpecialAttack(active && CoreDef().charaDef.specialAttackActive, *this);
}

void Character::WinLevel(WinZone& winZone) {
  if (isWin_) return;
  if (SpecialAttack* attack = specialAttack.Get()) attack->ActiveSpecialAttack(false, *this);
  HideUI();
  // Set before onWin, so a listener that calls WinLevel again returns at once.
  isWin_ = true;
  onWin.Invoke(*this, winZone);
}

void Character::LoseLevel() {
  if (!isAlive_) return;
  if (SpecialAttack* attack = specialAttack.Get()) attack->ActiveSpecialAttack(false, *this);
  HideUI();
  isAlive_ = false;
  FireTrigger("Die");
  FreezeWalker(true);
  // Comes last, so a listener may already call Revive: the defeat is fully applied by then.
  onLose.Invoke();
}

void Character::Revive() {
  if (isAlive_ || isWin_) return;
  isAlive_ = true;
  FireTrigger("Revive");
  if (engine::GameObject* ui = parentUI.Get()) ui->SetActive(true);
  if (!isStun_ && !isHeld()) FreezeWalker(false);
  // A door handed out in an earlier zone is left alone.
  if (Door* door = targetDoor.Get(); door != nullptr && door->curZone.Get() == curZone.Get()) door->Reopen();
}

void Character::ComeBack(const ReviveDef& terms) {
  if (!isAlive_ || isWin_) return;
  const auto share = static_cast<double>(terms.tileShare);
  // Rounds up, so half of 15 tiles is 8. The small margin absorbs float error: 0.6 of 20 comes out
  // just above 12 and would otherwise become 13.
  const auto owed = static_cast<int32_t>(std::ceil(share * static_cast<double>(nbrTileNeed) - 1e-6));
  if (owed > nbrTile_ && !haveEnough) {
    // Counted as walked over, in one change: the door's bridge and the counter follow.
    nbrTile_ = owed;
    SetCounter(counterTile.Get(), nbrTile_);
    ChangeNbrTile();
  }
  timeShield = std::max(timeShield, terms.shieldTime);
  if (SpecialAttack* attack = specialAttack.Get()) attack->ChargeTo(terms.charge);
  RefreshProcess();
}

void Character::Hold(float seconds) {
  if (seconds <= 0.0f || !isAlive_ || isWin_) return;
  holdTime_ = std::max(holdTime_, seconds);
  FreezeWalker(true);
  RefreshProcess();
}

void Character::MakeWaveVictory() {
  makeWaveVictory_ = true;
  FireTrigger("Win");
  FreezeWalker(true);
  if (SpecialAttack* attack = specialAttack.Get()) attack->MakeSpecialAttack(true);
  timerWave = CoreDef().charaDef.timeBetweenWaveWin;
  RefreshProcess();
}

void Character::Update() {
  const float dt = Time().DeltaTime();
  if (timeInvu > 0.0f) timeInvu -= dt;
  if (timeShield > 0.0f) timeShield -= dt;
  if (holdTime_ > 0.0f) {
    holdTime_ -= dt;
    // If a stun is still running, its routine releases the walker when it ends; after a defeat,
    // Revive does.
    if (holdTime_ <= 0.0f && isAlive_ && !isStun_ && !isWin_) FreezeWalker(false);
  }
  if (makeWaveVictory_) {
    if (timerWave >= 0.0f) timerWave -= dt;
    if (timerWave <= 0.0f) {
      // A wave still running refuses the launch; the timer restarts all the same.
      if (SpecialAttack* attack = specialAttack.Get()) attack->MakeSpecialAttack(true);
      // Restarts from the full interval, so any overshoot of the frame is dropped, not carried
      // over.
      timerWave = CoreDef().charaDef.timeBetweenWaveWin;
    }
  }
  // Runs after the countdowns, so the character leaves the per-frame list in the same frame its
  // last timer ends.
  RefreshProcess();
}

}  // namespace tilerush
