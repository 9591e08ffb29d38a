#pragma once
// AutoplayBot: plays the player's character through the real input path. Between
// frames it feeds the first touch of engine::Input (TouchDown, TouchMove, TouchUp),
// exactly as a finger would: down at the middle of the screen, dragged towards the
// tile it chose (or its door once it holds enough tiles), lifted to launch the wave
// when the charge is worth it. The input controller, the joystick and the walker
// then do what they do for a person, so tests and benchmarks run the game's own code.
//
//   Tick()   once before every frame (HeadlessHost::beforeFrame)
//
// It sees what a player sees: the tiles of its zone and their colours, where its
// door is, its charge and the rivals. It plans its way with the level's navigation
// mesh, as a person reads the floor. Its draws come from its own generator, so the
// same seed gives the same play.
//
// It plays like a decent person, not a perfect one: it notices what changed (a tile
// taken, enough tiles for the door, a new zone) only after a reaction time, keeping
// its finger where it was meanwhile; its aim wanders a little around the way it
// means to go; it drags the finger a varying length; `nearShare` is the share of choices
// that go to the nearest tile worth taking, the others drawn at random as the AI
// draws; and it waits for a charge of its own choosing before it lifts the finger,
// now and then on a whim rather than for tiles or rivals in reach.
// `maxInputRatio` caps how far the finger goes (the joystick's ratio), that is how
// fast the character runs.
//
// Skills (AutoplaySettings::ForSkill): "novice" drags short (a third of the
// joystick), reacts late and picks tiles at random; "casual" drags most of the way
// and picks the nearest tile half the time; "expert" drags all the way, reacts fast,
// aims straight and picks well. The defaults are "casual".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/math/vector.h"
#include "platform/navigation/navigation_world.h"
#include "platform/random/random.h"
#include "platform/scene/scene.h"

namespace engine {
class Input;
}

namespace tilerush {

class Character;
class CoreController;
class Door;
class Player;
class Tile;
class Zone;

struct AutoplaySettings {
  std::string skill = "casual";    ///< the skill these settings come from (reported per level)
  float nearShare = 0.5f;          ///< share of choices that take the nearest tile worth taking
  float maxInputRatio = 0.7f;      ///< joystick ratio of the drag (speed)
  float minInputRatio = 0.55f;     ///< shortest drag, drawn anew with every choice (up to maxInputRatio)
  float attackCharge = 0.8f;       ///< lowest charge ratio from which a launch is considered
  int attackMinGain = 6;           ///< tiles in reach that are not yet ours, for a launch
  float attackWhim = 0.15f;        ///< share of launches made at the charge chosen, whatever is in reach
  float reactionMin = 0.25f;       ///< seconds before a change is acted upon, at least
  float reactionMax = 0.6f;        ///< ... and at most
  float aimWander = 18.0f;         ///< degrees the aim may wander off the way meant
  float replanDelay = 4.0f;        ///< seconds after which a tile target is chosen again
  float stuckTime = 1.5f;          ///< seconds without progress before choosing elsewhere
  float minDistRandomTile = 2.0f;  ///< random choices ignore tiles nearer than this

  /// The settings of a named skill ("novice", "casual", "expert"); none for another name.
  static std::optional<AutoplaySettings> ForSkill(std::string_view name);
  /// The skill names, easiest first.
  static const std::vector<std::string>& SkillNames();
};

class AutoplayBot {
 public:
  AutoplayBot(engine::Scene& scene, CoreController& core, uint32_t seed, AutoplaySettings settings = {});

  /// Feeds this frame's touch events. Call once before each frame.
  void Tick();

  const AutoplaySettings& Settings() const { return settings_; }
  int Launches() const { return launches_; }
  bool FingerDown() const { return fingerDown_; }

 private:
  enum class Goal : uint8_t { None, Tile, DoorApproach, DoorThrough };

  bool Playing(const Character* chara) const;
  void Release(engine::Input& input);
  bool ShouldLaunch(const Character& chara) const;
  void Plan(const Character& chara);
  void PlanTile(const Character& chara);
  void PlanDoor(const Character& chara, Door& door);
  bool GoalDone(const Character& chara) const;
  /// Whether a change calls for a new choice, once the reaction time has passed.
  bool NoticeChange(const Character& chara);
  float Draw(float low, float high);
  void DrawAttackCharge();
  bool PathTo(const engine::Vector3& from, const engine::Vector3& to);
  engine::Vector3 SteeringDirection(const engine::Vector3& position);
  engine::Vector3 Wander(const engine::Vector3& dir);
  void Steer(engine::Input& input, const Player& player, const engine::Vector3& dir);
  void WatchProgress(const engine::Vector3& position);
  Tile* ChooseTile(const Character& chara, bool randomOnly);
  float Now() const;

  engine::Scene& scene_;
  engine::Ref<CoreController> core_;
  AutoplaySettings settings_;
  engine::Random random_;

  engine::Ref<Player> player_;
  engine::Ref<Zone> zone_;
  bool fingerDown_ = false;
  bool downPending_ = false;  ///< touched down last tick: the joystick centre is set by now

  Goal goal_ = Goal::None;
  engine::Ref<Tile> targetTile_;
  engine::Ref<Door> targetDoor_;
  bool haveEnough_ = false;
  engine::Vector3 goalPos_;
  engine::NavMeshPath path_;
  size_t corner_ = 0;
  bool pathValid_ = false;
  float plannedAt_ = 0.0f;
  bool forceRandom_ = false;

  engine::Vector3 progressPos_;
  float progressAt_ = 0.0f;
  int launches_ = 0;

  float reactAt_ = -1.0f;    ///< when the change noticed is acted upon; -1: none pending
  engine::Vector3 lastDir_;  ///< the way the finger points while reacting
  float inputRatio_ = 1.0f;  ///< drag of the current choice
  float wander_ = 0.0f;      ///< degrees off the way meant, drifting
  float attackChargeGoal_ = 1.0f;
  bool attackOnWhim_ = false;
};

}  // namespace tilerush
