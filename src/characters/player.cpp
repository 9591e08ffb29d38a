/*
 * Ties the character's events and the touch callbacks to the walker, the joystick and the arrow.
 * Init hooks Win, Lose and ActiveArrow to the character, and Go then switches on attack and
 * movement. During the race touches steer the walker; a win replaces them with a planned walk that
 * Update re-aims. RefreshProcess derives from arrowNeedActive_ and the character's flags whether
 * Update runs at all.
 */
#include "characters/player.h"

#include "arena/door.h"
#include "arena/win_zone.h"
#include "arena/zone.h"
#include "characters/character.h"
#include "characters/joystick_controller.h"
#include "characters/walker.h"
#include "platform/core/while_alive.h"
#include "platform/navigation/navigation_system.h"
#include "platform/render/renderer.h"

namespace tilerush {

// Without a character this stops after the walker's setup: no event is hooked and the arrow keeps
// its material colour.
void Player::Init(Zone& startZone, int32_t id, const ColorChara& colorChara) {
  curZone = &startZone;
  Walker* w = walker.Get();
  if (w != nullptr) w->Setup(CoreDef().playerDef.maxMoveSpeed, CoreDef().playerDef.moveSpeedCurve);
  Character* chara = character.Get();
  if (chara == nullptr) return;
  chara->InitChara(curZone.Get(), w, id, colorChara, true);
  chara->onWin.Add(engine::WhileAlive<&Player::Win>(this));
  chara->onLose.Add(engine::WhileAlive<&Player::Lose>(this));
  chara->onHaveEnough.Add(engine::WhileAlive<&Player::ActiveArrow>(this));
  // The arrow usually starts hidden, so the search includes inactive objects.
  if (const engine::GameObject* a = arrow.Get())
    if (engine::MeshRenderer* r = a->GetComponentInChildren<engine::MeshRenderer>(true))
      r->SetMaterialColor(colorChara.SecondColor);
}

void Player::Go() {
  if (Character* chara = character.Get()) {
    chara->ActiveCharacter(true);
    chara->ActiveSpecialAttack(true);
  }
  if (Walker* w = walker.Get()) w->CanMove(true);
}

// posWin takes the zone's x and z but the player's own height, and must be set before PlanWinWalk
// and SteerToWin read it. onVictory comes last, so its listeners find the walk already planned.
void Player::Win(Character& chara, WinZone& winZone) {
  ActiveArrow(false);
  const engine::Vector3 self = GetTransform().Position();
  const engine::Vector3 finish = winZone.GetTransform().Position();
  posWin = engine::Vector3(finish.x, self.y, finish.z);
  if (Character* c = character.Get()) c->ActiveCharacter(false);
  PlanWinWalk();
  SteerToWin();
  RefreshProcess();
  onVictory.Invoke();
}

void Player::Lose() {
  ActiveArrow(false);
  onGameOver.Invoke();
}

void Player::Revive() {
  Character* chara = character.Get();
  if (chara == nullptr || chara->isAlive() || chara->isWin()) return;
  chara->Revive();
  chara->ActiveCharacter(true);
  chara->ActiveSpecialAttack(true);
  ActiveArrow(chara->haveEnough);
}

void Player::ShowArrow(bool show) const {
  if (engine::GameObject* a = arrow.Get()) a->SetActive(show);
}

// A refused request leaves arrowNeedActive_ and the arrow as they were; switching off is never
// refused.
void Player::ActiveArrow(bool active) {
  const Character* chara = character.Get();
  // A dead or winning character is shown no arrow.
  if (active && (chara == nullptr || !chara->isAlive() || chara->isWin())) return;
  arrowNeedActive_ = active;
  ShowArrow(active);
  RefreshProcess();
}

// Changes only what is seen: arrowNeedActive_ stays set, so Update keeps turning a hidden arrow
// towards the door.
void Player::TriggerNeedActiveArrow(bool active) {
  if (arrowNeedActive_) ShowArrow(active);
}

bool Player::TakesInput() const {
  const Character* chara = character.Get();
  return chara != nullptr && chara->isActive();
}

void Player::InputDown(engine::Vector2 screenPosition) {
  if (!TakesInput()) return;
  if (JoystickController* j = joystick.Get()) j->ResetMove(screenPosition);
}

void Player::InputMove(engine::Vector2 screenPosition) {
  if (!TakesInput()) return;
  JoystickController* j = joystick.Get();
  Walker* w = walker.Get();
  if (j == nullptr || w == nullptr) return;
  // Screen right is world x, screen up is world z.
  const JoystickMove move = j->GetMove(screenPosition);
  // With the joystick's default ratios on a 1920 pixel screen, a finger 120 pixels right of the
  // centre gives (120 - 38.4) / 192 = 0.425, so the walker gets (0.425, 0, 0) and ratio 0.425.
  w->InputMove(engine::Vector3(move.move.x, move.move.y, 0.0f), move.ratio, CoreDef().playerDef.maxMoveSpeed);
}

void Player::InputUp() {
  if (!TakesInput()) return;
  if (Character* chara = character.Get()) chara->MakeSpecialAttack();
  if (Walker* w = walker.Get()) w->StopMove();
}

void Player::InputCancel() {
  if (!TakesInput()) return;
  if (Walker* w = walker.Get()) w->StopMove();
}

// The second path is kept whatever its status, and the first one stays when no navigable point is
// found. Neither has to reach the finish, because SteerToWin aims at posWin once the corners run
// out.
void Player::PlanWinWalk() {
  winPath_.ClearCorners();
  winCorner_ = 0;
  engine::NavigationWorld* nav = engine::NavigationSystem::Find(Scene());
  if (nav == nullptr) return;
  const engine::Vector3 from = GetTransform().Position();
  nav->CalculatePath(from, posWin, engine::kAllNavAreas, winPath_);
  if (winPath_.Status() == engine::NavMeshPathStatus::PathComplete) return;
  // Just past a door the character may stand off the mesh: start from the nearest
  // navigable point.
  engine::NavMeshHit start;
  if (!nav->SamplePosition(from, kNavSampleRadius, engine::kAllNavAreas, start)) return;
  winPath_.ClearCorners();
  nav->CalculatePath(start.position, posWin, engine::kAllNavAreas, winPath_);
}

void Player::SteerToWin() {
  Walker* w = walker.Get();
  if (w == nullptr) return;
  const engine::Vector3 here = GetTransform().Position();
  const auto flat = [&here](const engine::Vector3& p) {
    return engine::Vector3(p.x - here.x, 0.0f, p.z - here.z);
  };
  const std::span<const engine::Vector3> corners = winPath_.Corners();
  // Can pass several corners in one frame: with corners 0, 0.25 and 4 units away, the third
  // becomes the aim. winCorner_ only moves forward until the next plan, so a passed corner is not
  // aimed at again.
  while (winCorner_ < corners.size() && flat(corners[winCorner_]).Magnitude() <= kWinCornerReached)
    ++winCorner_;
  const engine::Vector3 dir = flat(winCorner_ < corners.size() ? corners[winCorner_] : posWin).Normalized();
  w->InputMove(engine::Vector3(dir.x, dir.z, 0.0f), 1.0f, CoreDef().ai.maxMoveSpeed);
}

bool Player::WalkingToWin() const {
  const Character* chara = character.Get();
  return chara != nullptr && chara->isWin() && !chara->makeWaveVictory();
}

// Win and ActiveArrow call this because Update cannot switch itself on; Update calls it last, to
// leave the per-frame list once neither reason holds.
void Player::RefreshProcess() {
  SetProcess(engine::Process::Update, WalkingToWin() || arrowNeedActive_);
}

void Player::Update() {
  Character* chara = character.Get();
  if (chara != nullptr && WalkingToWin()) {
    engine::Vector3 here = GetTransform().Position();
    // Levelling the heights makes the distance flat: 0.3 off in x and 0.3 in z is about 0.42,
    // below 0.5, so the walk ends.
    here.y = posWin.y;
    if (engine::Vector3::Distance(posWin, here) < kWinArrivalDistance) {
      if (Walker* w = walker.Get()) w->StopMove();
      chara->MakeWaveVictory();
    } else {
      SteerToWin();
    }
  }
  if (arrowNeedActive_ && chara != nullptr)
    if (const Door* door = chara->targetDoor.Get())
      if (const engine::GameObject* start = door->StartDoor.Get())
        if (engine::GameObject* a = arrow.Get()) {
          const engine::Vector3 target = start->GetTransform().Position();
          // Aims at the player's height, so the height of the door's start object has no effect on
          // the arrow's tilt.
          a->GetTransform().LookAt(engine::Vector3(target.x, GetTransform().Position().y, target.z));
        }
  RefreshProcess();
}

}  // namespace tilerush
