#include "scenes/autoplay/autoplay_bot.h"

#include <algorithm>
#include <limits>

#include "arena/door.h"
#include "arena/tile.h"
#include "arena/zone.h"
#include "characters/character.h"
#include "characters/joystick_controller.h"
#include "characters/player.h"
#include "characters/special_attack.h"
#include "core/core_controller.h"
#include "platform/input/input.h"
#include "platform/navigation/navigation_system.h"
#include "platform/scene/transform.h"
#include "toolkit/ui/ui_utils.h"

namespace tilerush {

namespace {

// Down, move and up must carry the same id to form one gesture.
constexpr int kFinger = 0;
/// A path corner counts as reached this near (height ignored).
constexpr float kCornerReached = 0.35f;
/// Within this of the door's approach point, head through the door.
constexpr float kApproachReached = 1.1f;
/// How far past the door's own position the bot aims, along the door's walking direction.
constexpr float kThroughDistance = 1.5f;
/// Movement below this over `stuckTime` counts as stuck.
constexpr float kStuckDistance = 0.3f;

float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// Starts from the casual defaults and overrides only what differs. Novice, for instance, keeps the
// default attackMinGain of 6 and stuckTime of 1.5 s. The match is exact, so "Expert" yields
// nullopt.
std::optional<AutoplaySettings> AutoplaySettings::ForSkill(std::string_view name) {
  AutoplaySettings s;  // casual
  if (name == "casual") return s;
  if (name == "novice") {
    s.skill = "novice";
    s.nearShare = 0.2f;
    s.maxInputRatio = 0.36f;
    s.minInputRatio = 0.28f;
    s.attackCharge = 0.9f;
    s.attackWhim = 0.3f;
    s.reactionMin = 0.4f;
    s.reactionMax = 0.9f;
    s.aimWander = 28.0f;
    return s;
  }
  if (name == "expert") {
    s.skill = "expert";
    s.nearShare = 0.85f;
    s.maxInputRatio = 1.0f;
    s.minInputRatio = 0.9f;
    s.attackCharge = 0.6f;
    s.attackMinGain = 10;
    s.attackWhim = 0.0f;
    s.reactionMin = 0.12f;
    s.reactionMax = 0.3f;
    s.aimWander = 6.0f;
    s.stuckTime = 1.0f;
    return s;
  }
  return std::nullopt;
}

const std::vector<std::string>& AutoplaySettings::SkillNames() {
  static const std::vector<std::string> names{"novice", "casual", "expert"};
  return names;
}

// The first charge goal is drawn here, so two bots with equal seeds and settings start out alike.
AutoplayBot::AutoplayBot(engine::Scene& scene, CoreController& core, uint32_t seed, AutoplaySettings settings)
    : scene_(scene), core_(core), settings_(settings), random_(seed) {
  inputRatio_ = settings_.maxInputRatio;
  DrawAttackCharge();
}

// An empty or reversed range gives low and uses up no random number.
float AutoplayBot::Draw(float low, float high) {
  return high > low ? low + (high - low) * random_.NextFloat() : low;
}

// Drawn once per launch rather than per tick; a fresh draw each tick would soon hit a low goal. At
// casual the goal lies between 0.8 and 1.0, and about 15 in 100 launches are on a whim.
void AutoplayBot::DrawAttackCharge() {
  attackChargeGoal_ = Draw(settings_.attackCharge, 1.0f);
  attackOnWhim_ = random_.NextFloat() < settings_.attackWhim;
}

float AutoplayBot::Now() const {
  return static_cast<float>(scene_.Time().GameTime());
}

// Besides a running race, the character itself must be active, alive and not yet a winner. When
// this turns false, Tick lifts the finger.
bool AutoplayBot::Playing(const Character* chara) const {
  const CoreController* core = core_.Get();
  return core != nullptr && chara != nullptr && core->GameStateMachine.CurrentState() == &core->GS_STARTED &&
         chara->isActive() && chara->isAlive() && !chara->isWin();
}

void AutoplayBot::Tick() {
  engine::Input* input = scene_.GetSystem<engine::Input>();
  CoreController* core = core_.Get();
  if (input == nullptr || core == nullptr) return;
  Player* player = core->CurrentPlayer();
  if (player_.Get() != player) {  // a new level attempt
    player_ = player;
    // Plans made for the previous player point at an old zone and path. With no goal, the next
    // plan is made without a reaction delay.
    goal_ = Goal::None;
    zone_.Reset();
    reactAt_ = -1.0f;
    lastDir_ = engine::Vector3::Zero();
  }
  Character* chara = player != nullptr ? player->character.Get() : nullptr;
  if (!Playing(chara)) {
    if (fingerDown_) Release(*input);
    return;
  }
  if (!fingerDown_) {
    const engine::Vector2 centre(input->ScreenWidth() * 0.5f, input->ScreenHeight() * 0.5f);
    // As a person would: not while a screen (the menu still hiding) covers the spot,
    // since a touch that begins on the interface never steers.
    if (toolkit::UIUtils::IsInputBlocked(scene_, centre)) return;
    // The press takes a whole tick of its own, as the joystick must process it before Steer can
    // read its centre.
    input->TouchDown(kFinger, centre);
    fingerDown_ = true;
    downPending_ = true;
    return;
  }
  downPending_ = false;
  // Checked before steering, because lifting the finger is what launches. The next tick presses
  // again at the screen centre.
  if (ShouldLaunch(*chara)) {
    Release(*input);
    ++launches_;
    DrawAttackCharge();
    return;
  }
  const engine::Vector3 position = chara->GetTransform().Position();
  if (NoticeChange(*chara)) {
    // Still reacting: the finger stays where it was.
    Steer(*input, *player, lastDir_);
    return;
  }
  WatchProgress(position);
  lastDir_ = Wander(SteeringDirection(position));
  Steer(*input, *player, lastDir_);
}

// Returns true while the reaction time is running, which tells Tick to repeat the last direction.
// Once it is over, the new plan is made here and steering resumes in the same tick.
bool AutoplayBot::NoticeChange(const Character& chara) {
  // A new zone, enough tiles, or a tile target done: seen after a reaction time.
  // Moving on from a door's approach to its doorway is one gesture: at once.
  const bool seen = zone_.Get() != chara.curZone.Get() || haveEnough_ != chara.haveEnough ||
                    (goal_ != Goal::DoorApproach && GoalDone(chara));
  if (!seen) {
    if (goal_ == Goal::DoorApproach && GoalDone(chara)) Plan(chara);
    reactAt_ = -1.0f;
    return false;
  }
  // The delay is drawn only when a change is first seen. A change at 10.0 s with a draw of 0.4 is
  // acted on at 10.4 s, however many ticks pass between.
  if (reactAt_ < 0.0f) reactAt_ = Now() + Draw(settings_.reactionMin, settings_.reactionMax);
  // With no goal there is nothing to keep doing, so planning happens at once, and again each tick
  // until a target turns up.
  if (Now() < reactAt_ && goal_ != Goal::None) return true;
  reactAt_ = -1.0f;
  Plan(chara);
  return false;
}

// At the casual 18 degrees, each call keeps 97% of the old offset and adds at most 2.7 degrees
// either way. The change is per tick, not per second, so it depends on the frame rate. A zero
// direction is returned as it is and draws nothing.
engine::Vector3 AutoplayBot::Wander(const engine::Vector3& dir) {
  if (dir == engine::Vector3::Zero() || settings_.aimWander <= 0.0f) return dir;
  // A slow drift, pulled back towards the way meant.
  wander_ = engine::Mathf::Clamp(wander_ * 0.97f + Draw(-1.0f, 1.0f) * settings_.aimWander * 0.15f,
                                 -settings_.aimWander, settings_.aimWander);
  const float a = wander_ * engine::Mathf::Deg2Rad;
  const float c = std::cos(a);
  const float s = std::sin(a);
  // A rotation in the ground plane, which keeps the length, so wandering alters the heading but
  // not the drag.
  return engine::Vector3(dir.x * c - dir.z * s, 0.0f, dir.x * s + dir.z * c);
}

// Lifts at the touch's current position, so the release adds no last movement; zero is used only
// when no touch is reported.
void AutoplayBot::Release(engine::Input& input) {
  const engine::Touch* touch = input.TouchCount() > 0 ? &input.GetTouch(0) : nullptr;
  input.TouchUp(kFinger, touch != nullptr ? touch->position : engine::Vector2::Zero());
  fingerDown_ = false;
}

// The charge must reach the drawn goal first. After that a whim, one rival in reach, or enough
// tiles in reach is sufficient, tested in that order.
bool AutoplayBot::ShouldLaunch(const Character& chara) const {
  const SpecialAttack* attack = chara.specialAttack.Get();
  const Zone* zone = chara.curZone.Get();
  if (attack == nullptr || zone == nullptr || !attack->IsActive || attack->isAttacking()) return false;
  const float ready = attack->ReadyRatio();
  if (ready < attackChargeGoal_) return false;
  if (attackOnWhim_) return true;
  const float radius = attack->RadiusFor(ready);
  const engine::Vector3 centre = chara.GetTransform().Position();
  for (const engine::Ref<Character>& rival : core_->Characters()) {
    const Character* r = rival.Get();
    // Stunned rivals do not count as a reason to launch.
    if (r != nullptr && r != &chara && r->isAlive() && !r->isStun() &&
        FlatDistance(r->GetTransform().Position(), centre) <= radius)
      return true;
  }
  int gain = 0;
  for (const engine::Ref<Tile>& ref : zone->listAllTiles) {
    const Tile* tile = ref.Get();
    if (tile == nullptr || !tile->useInGameplay || tile->idChara() == chara.idChara()) continue;
    // The distance test comes first, so only tiles in reach raise the count. At the default of 6,
    // the sixth such tile ends the search.
    if (FlatDistance(tile->GetTransform().Position(), centre) <= radius && ++gain >= settings_.attackMinGain)
      return true;
  }
  return false;
}

// Records the zone and tile state the plan rests on; NoticeChange compares against these copies to
// spot the next change.
void AutoplayBot::Plan(const Character& chara) {
  zone_ = chara.curZone;
  haveEnough_ = chara.haveEnough;
  Door* door = chara.targetDoor.Get();
  // The door must be unused and belong to the current zone; otherwise the bot goes on collecting
  // tiles.
  if (chara.haveEnough && door != nullptr && !door->isUse() && door->curZone.Get() == chara.curZone.Get())
    PlanDoor(chara, *door);
  else
    PlanTile(chara);
  plannedAt_ = Now();
  // The min guards settings whose cap lies below the shortest drag: with a maximum of 0.4 and a
  // minimum of 0.55, the drag is simply 0.4.
  inputRatio_ = Draw(std::min(settings_.minInputRatio, settings_.maxInputRatio), settings_.maxInputRatio);
  progressPos_ = chara.GetTransform().Position();
  progressAt_ = plannedAt_;
}

void AutoplayBot::PlanDoor(const Character& chara, Door& door) {
  const engine::Vector3 position = chara.GetTransform().Position();
  const engine::GameObject* approach = door.StartDoor.Get();
  const engine::Vector3 approachPos =
      approach != nullptr ? approach->GetTransform().Position() : door.GetTransform().Position();
  targetDoor_ = &door;
  targetTile_.Reset();
  // First to the approach point, as the doorway is straight ahead from there, then through.
  if (FlatDistance(position, approachPos) > kApproachReached) {
    goal_ = Goal::DoorApproach;
    goalPos_ = approachPos;
  } else {
    goal_ = Goal::DoorThrough;
    // Aiming beyond the door makes the character cross it instead of stopping on it. For a door at
    // z = 10 that faces +z, the goal is z = 11.5.
    goalPos_ = door.GetTransform().Position() + door.GetTransform().Forward() * kThroughDistance;
  }
  PathTo(position, goalPos_);
}

void AutoplayBot::PlanTile(const Character& chara) {
  // The forced random choice after being stuck applies to one plan only, so the flag is cleared
  // right after use.
  Tile* tile = ChooseTile(chara, forceRandom_);
  forceRandom_ = false;
  targetDoor_.Reset();
  targetTile_ = tile;
  if (tile == nullptr) {
    goal_ = Goal::None;
    pathValid_ = false;
    return;
  }
  goal_ = Goal::Tile;
  goalPos_ = tile->GetTransform().Position();
  PathTo(chara.GetTransform().Position(), goalPos_);
}

// A missing path counts as done for every goal, which is how a failed search or a stuck character
// leads to a new plan.
bool AutoplayBot::GoalDone(const Character& chara) const {
  const engine::Vector3 position = chara.GetTransform().Position();
  switch (goal_) {
    case Goal::None:
      return true;
    case Goal::Tile: {
      const Tile* tile = targetTile_.Get();
      // A tile is also given up when it is gone, already ours, or chased for longer than
      // replanDelay.
      return tile == nullptr || tile->idChara() == chara.idChara() || !pathValid_ ||
             Now() - plannedAt_ > settings_.replanDelay;
    }
    case Goal::DoorApproach:
      return !pathValid_ || FlatDistance(position, goalPos_) <= kApproachReached;
    case Goal::DoorThrough:
      return !pathValid_ || FlatDistance(position, goalPos_) <= kCornerReached;
  }
  return true;
}

bool AutoplayBot::PathTo(const engine::Vector3& from, const engine::Vector3& to) {
  path_.ClearCorners();
  corner_ = 0;
  engine::NavigationWorld* nav = engine::NavigationSystem::Find(scene_);
  if (nav == nullptr) {
    pathValid_ = false;
    return false;
  }
  nav->CalculatePath(from, to, engine::kAllNavAreas, path_);
  // An end slightly off the mesh can make the path invalid, so both ends are moved to mesh points
  // within 5 units and the search is run once more. If either has none, the path stays invalid.
  if (path_.Status() == engine::NavMeshPathStatus::PathInvalid) {
    engine::NavMeshHit start;
    engine::NavMeshHit end;
    if (nav->SamplePosition(from, 5.0f, engine::kAllNavAreas, start) &&
        nav->SamplePosition(to, 5.0f, engine::kAllNavAreas, end)) {
      path_.ClearCorners();
      nav->CalculatePath(start.position, end.position, engine::kAllNavAreas, path_);
    }
  }
  // Partial paths are accepted too, as long as they have corners.
  pathValid_ = !path_.Corners().empty();
  return pathValid_;
}

// The corner index only moves forward within a path, so drifting back from a passed corner does
// not turn the character around. PathTo resets it.
engine::Vector3 AutoplayBot::SteeringDirection(const engine::Vector3& position) {
  if (!pathValid_) return engine::Vector3::Zero();
  const auto corners = path_.Corners();
  while (corner_ < corners.size() && FlatDistance(position, corners[corner_]) <= kCornerReached) ++corner_;
  // Past the last corner: keep heading for the goal itself (a tile is taken by touching it).
  const engine::Vector3 aim = corner_ < corners.size() ? corners[corner_] : goalPos_;
  engine::Vector3 dir(aim.x - position.x, 0.0f, aim.z - position.z);
  // Almost on the aim point the direction is zero, which avoids normalizing a vector of nearly no
  // length.
  return dir.Magnitude() > 1e-3f ? dir.Normalized() : engine::Vector3::Zero();
}

void AutoplayBot::Steer(engine::Input& input, const Player& player, const engine::Vector3& dir) {
  const JoystickController* joystick = player.joystick.Get();
  if (joystick == nullptr) return;
  const float h = static_cast<float>(input.ScreenHeight());
  const engine::Vector2 centre = joystick->refMouse();
  // A zero direction leaves the finger on the joystick's centre, so there is no drag.
  engine::Vector2 finger = centre;
  if (dir != engine::Vector3::Zero()) {
    // Screen right is world x and screen up is world z, whatever the camera does.
    const float ratio = engine::Mathf::Clamp01(inputRatio_);
    // Ratio 0 lands on the edge of the dead zone and ratio 1 on the full drag. With a dead zone of
    // 0.02, a maximum of 0.12 and a height of 1000, a ratio of 0.7 gives 90 pixels.
    float reach =
        (joystick->deadZoneRatio + ratio * (joystick->maxScreenRatio - joystick->deadZoneRatio)) * h;
    reach = std::min(reach, joystick->outsideDeadZoneRatio * h);  // never drag the centre along
    finger = centre + engine::Vector2(dir.x, dir.z) * reach;
  }
  finger.x = engine::Mathf::Clamp(finger.x, 0.0f, static_cast<float>(input.ScreenWidth()));
  finger.y = engine::Mathf::Clamp(finger.y, 0.0f, h);
  input.TouchMove(kFinger, finger);
}

// Progress is measured from the last noted position, not between frames, so slow movement still
// counts once it adds up to more than kStuckDistance.
void AutoplayBot::WatchProgress(const engine::Vector3& position) {
  if (FlatDistance(position, progressPos_) > kStuckDistance) {
    progressPos_ = position;
    progressAt_ = Now();
    return;
  }
  if (Now() - progressAt_ < settings_.stuckTime) return;
  // Held up (a wall corner, a rival, a stun): go elsewhere.
  forceRandom_ = goal_ == Goal::Tile || goal_ == Goal::None;
  // Going back to the approach goal lets NoticeChange plan the door again on the next tick,
  // without a reaction delay.
  if (goal_ == Goal::DoorThrough) goal_ = Goal::DoorApproach;
  progressPos_ = position;
  progressAt_ = Now();
  pathValid_ = false;
}

// Returns null without a zone or when no tile qualifies, and PlanTile then leaves the bot without
// a goal.
Tile* AutoplayBot::ChooseTile(const Character& chara, bool randomOnly) {
  const Zone* zone = chara.curZone.Get();
  if (zone == nullptr) return nullptr;
  const engine::Vector3 position = chara.GetTransform().Position();
  // A forced random choice skips the draw altogether because of the short circuit.
  const bool nearest = !randomOnly && random_.NextFloat() < settings_.nearShare;
  Tile* best = nullptr;
  float bestDist = std::numeric_limits<float>::max();
  int eligible = 0;
  for (const engine::Ref<Tile>& ref : zone->listAllTiles) {
    Tile* tile = ref.Get();
    if (tile == nullptr || !tile->useInGameplay || tile->idChara() == chara.idChara()) continue;
    const float d = FlatDistance(position, tile->GetTransform().Position());
    if (nearest) {
      if (d < bestDist) {
        bestDist = d;
        best = tile;
      }
    } else if (d >= settings_.minDistRandomTile && random_.Next(++eligible) == 0) {
      // With three eligible tiles, the first is kept with chance 1, then survives the second with
      // 1/2 and the third with 2/3, which makes 1/3 overall. Tiles that are too near do not raise
      // the count, so they leave the odds alone.
      best = tile;  // reservoir draw: uniform over the eligible tiles, in one pass
    }
  }
  return best;
}

}  // namespace tilerush
