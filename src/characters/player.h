#pragma once
// Player: the front of the player's character. It takes the touch input of the
// started game state (IInputsListener), turns it into walker input through the
// joystick, launches the special attack when the finger lifts, shows an arrow
// towards its door once enough tiles are held, and after a victory walks the
// character straight to the win zone, where it celebrates.
//
//   Init(startZone, id, colour)     creation (the core controller)
//   Go()                            the race starts: input, attack and movement on
//   Win(chara, winZone) / Lose()    from the character's onWin / onLose
//   ActiveArrow(active)             from the character's onHaveEnough
//   TriggerNeedActiveArrow(active)  from TriggerArrowPlayer: hide or show a wanted arrow
//
// Input is ignored unless the character is active. Events: onVictory, onGameOver.
// The player is in the per-frame list only while it walks to the win zone or the
// arrow is wanted.
//
// The walk to the win zone follows a path over the section's navigation mesh,
// re-aimed at every frame at the next corner (then at the finish itself), so the
// walls of a bridge corridor cannot turn it aside; without a mesh it heads straight
// for the finish, again re-aimed every frame. It ends within kWinArrivalDistance.

#include <cstdint>

#include "base/core_behaviour.h"
#include "base/core_def.h"
#include "platform/core/event.h"
#include "platform/math/vector.h"
#include "platform/navigation/navigation_world.h"
#include "platform/scene/game_object.h"
#include "toolkit/fsm/inputs_listener.h"

namespace tilerush {

class Character;
class JoystickController;
class Walker;
class WinZone;
class Zone;

/// A player's run-time state: a clone starts as a player not yet created.
class PlayerState : public CoreBehaviour {
 protected:
  PlayerState() = default;
  /// Copies the base only: a copy starts with the initial state.
  PlayerState(const PlayerState& other) : CoreBehaviour(other) {}

 public:
  engine::Ref<Zone> curZone;
  engine::Vector3 posWin;

 protected:
  bool arrowNeedActive_ = false;
  engine::NavMeshPath winPath_;  ///< the walk to the finish; room kept from creation
  size_t winCorner_ = 0;         ///< next corner of winPath_
};

class Player : public PlayerState, public toolkit::IInputsListener {
  ENGINE_COMPONENT(Player)

 public:
  /// Distance (height ignored) to the win zone at which the walk ends.
  static constexpr float kWinArrivalDistance = 0.5f;
  /// A corner of the walk's path counts as passed this near (height ignored).
  static constexpr float kWinCornerReached = 0.3f;
  /// Search radius for the navigable point the walk starts from.
  static constexpr float kNavSampleRadius = 5.0f;

  Player() = default;
  /// Clones the editor-set fields; the run-time state starts fresh (PlayerState).
  Player(const Player& other) = default;

  // Editor-set.
  engine::Ref<Character> character;
  engine::Ref<Walker> walker;
  engine::Ref<JoystickController> joystick;
  engine::Ref<engine::GameObject> arrow;  ///< at the character's feet, points to its door

  engine::Event<> onGameOver;
  engine::Event<> onVictory;

  bool ArrowNeedActive() const { return arrowNeedActive_; }

  void Init(Zone& startZone, int32_t id, const ColorChara& colorChara);
  void Go();
  void Win(Character& chara, WinZone& winZone);
  void Lose();
  /// Back in the race after a defeat at a door: alive, steered and charging again,
  /// where it stood in the zone it was lost in, with its door there usable again
  /// (Character::Revive). Nothing for a character that is alive or has won.
  void Revive();
  void ActiveArrow(bool active);
  void TriggerNeedActiveArrow(bool active);

  void InputDown(engine::Vector2 screenPosition) override;
  void InputMove(engine::Vector2 screenPosition) override;
  void InputUp() override;
  void InputCancel() override;

  void Update() override;

 private:
  bool TakesInput() const;
  void ShowArrow(bool show) const;
  void RefreshProcess();
  bool WalkingToWin() const;
  void PlanWinWalk();
  void SteerToWin();
};

}  // namespace tilerush
