/*
 * Loads the whole data folder into a throwaway scene and collects what is wrong in one Report,
 * whose state gives the exit code. Each section goes through two stages: first its definition is
 * checked as plain data (ids, zone chain, door and tile counts), then a live instance is set up
 * and its navigation mesh is queried for walkable ways. Helpers report their own faults and return
 * a value that only tells the caller whether to go on. The A/B files, locales, ads settings,
 * layouts, camera and sounds are read beside this, so a race that cannot be loaded does not hide
 * their faults.
 */
#include "content/validator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ai/ai.h"
#include "arena/door.h"
#include "arena/generate_tile.h"
#include "arena/reset_collider_layer.h"
#include "arena/tile.h"
#include "arena/win_zone.h"
#include "arena/zone.h"
#include "base/core_behaviour.h"
#include "content/ads_settings.h"
#include "content/camera_reader.h"
#include "content/characters_builder.h"
#include "content/figure_reader.h"
#include "content/game_data.h"
#include "content/layout_loader.h"
#include "content/locales_check.h"
#include "content/sounds_reader.h"
#include "core/section.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/renderer.h"
#include "toolkit/abtests/ab_tests_loader.h"
#include "toolkit/pooling/pools_manager.h"

namespace tilerush::content {
namespace {

/// How far a point may lie from the mesh and still count as on it.
constexpr float kOnMesh = 1.0f;
/// A way through a door may be this much longer than the straight line before it is a detour.
constexpr float kDetourFactor = 1.6f;
// Added after the factor, so that short ways are not judged too strictly: for points 5 units apart
// a path may be 1.6 * 5 + 3 = 11 units long, for points 1 unit apart 4.6.
constexpr float kDetourSlack = 3.0f;
/// How far a character's body reaches around its position (it touches a trigger that near).
constexpr float kCharacterReach = 0.3f;

// Sums the straight legs between neighbouring corners; a path with fewer than two corners has
// length 0.
float PathLength(const engine::NavMeshPath& path) {
  float length = 0.0f;
  const auto corners = path.Corners();
  for (size_t i = 1; i < corners.size(); ++i) length += engine::Vector3::Distance(corners[i - 1], corners[i]);
  return length;
}

std::string Point(const engine::Vector3& p) {
  return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

// The collider's centre is local to its object, so it goes through the transform before it is
// compared with world positions.
engine::Vector3 ColliderCenter(const engine::BoxCollider& c) {
  return c.GetTransform().TransformPoint(c.Center());
}

// Checks one section; a new one is made for each, because the zone chain builds up inside it. It
// keeps references to the scene, definitions, description and report, so these must outlive it.
// Static needs just the loaded section, while Live needs an instance whose Setup has already run.
class SectionCheck {
 public:
  SectionCheck(engine::Scene& scene, const CoreDef& def, const SectionDesc& desc, Report& report)
      : scene_(scene), def_(def), desc_(desc), report_(report) {}

  void Static(const Section& section);
  void Live(Section& instance);

 private:
  void Fault(const std::string& pointer, const std::string& reason) {
    report_.Fault(desc_.file, pointer, reason);
  }
  void Warn(const std::string& pointer, const std::string& reason) {
    report_.Warning(desc_.file, pointer, reason);
  }
  std::string ZonePointer(const Zone& zone) const;
  std::string DoorPointer(const Zone& zone, size_t door) const;

  /// A complete path from `from` to `to`; otherwise a fault saying `what`. Returns its length or -1.
  float Walk(const engine::Vector3& from, const engine::Vector3& to, const std::string& pointer,
             const std::string& what);
  bool OnMesh(const engine::Vector3& p, const std::string& pointer, const std::string& what);
  void CheckDoor(const Zone& zone, size_t index, const Door& door);
  void CheckDoorOrder(const Zone& zone, size_t index, const Door& door);
  void CheckAiStop(const std::string& at, const Door& door, const engine::BoxCollider& trigger);

  engine::Scene& scene_;
  const CoreDef& def_;
  const SectionDesc& desc_;
  Report& report_;
  // Reused by each Walk, so its corners and status hold just until the next call.
  engine::NavMeshPath path_;
  /// The zones a race goes through, in order, with how many characters enter each.
  std::vector<std::pair<const Zone*, int>> chain_;
};

// Turns a zone's id back into the JSON pointer it was read from; an id the description does not
// know falls back to the whole zone list.
std::string SectionCheck::ZonePointer(const Zone& zone) const {
  const int i = desc_.ZoneIndex(zone.idZone);
  return i >= 0 ? desc_.zones[static_cast<size_t>(i)].pointer : "/zones";
}

std::string SectionCheck::DoorPointer(const Zone& zone, size_t door) const {
  return ZonePointer(zone) + "/doors/" + std::to_string(door);
}

// Follows the zones from the start zone while counting how many characters are still racing, then
// weighs each zone's tile demand against its floor. A missing start zone, a loop or a count that
// drops to nobody ends the check early, and the tile demands are then not looked at.
void SectionCheck::Static(const Section& section) {
  const int spawns = static_cast<int>(section.listSpawn.size());
  if (static_cast<int>(def_.listColorCharacter.size()) < spawns)
    Fault("/spawnPoints", fmt::format("{} spawn points but the palette has only {} colours", spawns,
                                      def_.listColorCharacter.size()));
  // An empty colour-blind palette is accepted; once it has colours, it must cover all spawn points
  // like the normal one.
  if (const size_t blind = def_.listColorCharacterColorBlind.size();
      blind > 0 && static_cast<int>(blind) < spawns)
    Fault("/spawnPoints",
          fmt::format("{} spawn points but the colour-blind palette has only {} colours", spawns, blind));
  std::set<int> ids;
  for (const auto& ref : section.zonesTile)
    if (const Zone* z = ref.Get(); z != nullptr && !ids.insert(z->idZone).second)
      Fault(ZonePointer(*z) + "/id", fmt::format("zone id {} is used twice", z->idZone));
  if (section.zonesTile.empty() || !section.zonesTile.front()) {
    Fault("/zones", "the section has no start zone");
    return;
  }

  std::set<const Zone*> seen;
  // With 4 spawn points and 4 doors in the first zone, 3 characters enter the second; with 5 doors
  // all 4 go on, since only an equal count eliminates.
  int entering = spawns;
  for (const Zone* z = section.zonesTile.front().Get(); z != nullptr; z = z->nextZone.Get()) {
    // A zone met a second time ends the walk, which would otherwise go round for ever.
    if (!seen.insert(z).second) {
      Fault(ZonePointer(*z) + "/nextZone", fmt::format("the zones loop back to zone {}", z->idZone));
      return;
    }
    // Recorded before the win-zone test, so the last zone's tile demand is checked as well.
    chain_.emplace_back(z, entering);
    const int doors = static_cast<int>(z->doors.size());
    // The race ends here, so this zone needs neither doors nor a next zone.
    if (z->winZone) break;
    // Too few doors is a fault, but the walk continues with the same count so that later zones are
    // still checked.
    if (doors < entering)
      Fault(ZonePointer(*z) + "/doors",
            fmt::format("zone {} has {} doors for {} characters entering it", z->idZone, doors, entering));
    if (!z->nextZone)
      Fault(ZonePointer(*z), fmt::format("zone {} leads nowhere and holds no win zone", z->idZone));
    // With as many doors as characters, the last one left is eliminated.
    if (doors == entering) --entering;
    // Reached when a single character enters a zone with a single door: equal counts eliminate
    // that one too.
    if (entering < 1) {
      Fault(ZonePointer(*z) + "/doors",
            fmt::format("nobody is left to enter the zone after zone {}", z->idZone));
      return;
    }
  }
  for (const auto& ref : section.zonesTile)
    if (const Zone* z = ref.Get(); z != nullptr && !seen.count(z))
      Warn(ZonePointer(*z), fmt::format("zone {} is never entered from the start zone", z->idZone));

  for (const auto& [zone, count] : chain_) {
    // Without doors there is nothing for the held tiles to open, so the demand is not checked.
    if (zone->doors.empty()) continue;
    // Summed in 64 bits, as are the products below, so that large grids do not overflow the
    // comparison.
    int64_t tiles = 0;
    std::vector<GenerateTile*> grids;
    if (const engine::GameObject* parent = zone->parentGenerateTiles.Get())
      parent->GetComponentsInChildren(grids, true);
    for (const GenerateTile* g : grids) tiles += g->CalculateNbr();
    // Asking for more than the floor holds is a fault, asking for over three quarters of it a
    // warning. Of 100 tiles, a need of 75 passes (300 against 300) and 76 warns (304 against 300).
    // A character alone in the zone has no rivals, so the warning is left out.
    if (zone->nbrTileNeed > tiles)
      Fault(ZonePointer(*zone) + "/nbrTileNeed", fmt::format("zone {} asks for {} tiles but holds only {}",
                                                             zone->idZone, zone->nbrTileNeed, tiles));
    else if (count > 1 && static_cast<int64_t>(zone->nbrTileNeed) * 4 > tiles * 3)
      // Rivals take tiles back all the time: holding more than three quarters of the
      // floor against them can take for ever.
      Warn(ZonePointer(*zone) + "/nbrTileNeed",
           fmt::format("zone {}: a character must hold {} of its {} tiles against {} rivals", zone->idZone,
                       zone->nbrTileNeed, tiles, count - 1));
  }
}

// Looks for a mesh point within kOnMesh of `p`, and files the fault itself when there is none.
// Callers use the result just to skip path queries that would fail for the same reason.
bool SectionCheck::OnMesh(const engine::Vector3& p, const std::string& pointer, const std::string& what) {
  engine::NavMeshHit hit;
  if (engine::NavigationSystem::Of(scene_).World().SamplePosition(p, kOnMesh, engine::kAllNavAreas, hit))
    return true;
  Fault(pointer, fmt::format("{} at {} is off the navigation mesh", what, Point(p)));
  return false;
}

// A partial path counts as no way at all, since it stops short of `to`. The fault is filed here,
// so a caller that gets -1 must leave the length alone and need not report again.
float SectionCheck::Walk(const engine::Vector3& from, const engine::Vector3& to, const std::string& pointer,
                         const std::string& what) {
  engine::NavigationSystem::Of(scene_).World().CalculatePath(from, to, engine::kAllNavAreas, path_);
  if (path_.Status() == engine::NavMeshPathStatus::PathComplete) return PathLength(path_);
  Fault(pointer,
        fmt::format("{}: no way from {} to {}{}", what, Point(from), Point(to),
                    path_.Status() == engine::NavMeshPathStatus::PathPartial ? " (the way is cut off)" : ""));
  return -1.0f;
}

// Checks that a character coming from the approach point meets the door's parts in the right
// order, by comparing their distances from that point. Missing parts are reported and end the
// check, because the distances need them.
void SectionCheck::CheckDoorOrder(const Zone& zone, size_t index, const Door& door) {
  const std::string at = DoorPointer(zone, index);
  // Entry 0 is the barrier and entry 1 the bridge blocker; both must be there, though only the
  // barrier's distance is measured below.
  if (door.colliderChara.size() < 2 || !door.colliderChara[0] || !door.colliderChara[1]) {
    Fault(at, "a door needs its barrier and its bridge blocker");
    return;
  }
  if (door.listTileAnim.empty()) Fault(at + "/bridge/tiles", "a door needs at least one bridge tile");
  const engine::GameObject* start = door.StartDoor.Get();
  const ResetColliderLayer* reset = door.resetColliderLayer.Get();
  const auto* trigger = door.GetGameObject().GetComponent<engine::BoxCollider>();
  if (start == nullptr || reset == nullptr || trigger == nullptr) {
    Fault(at, "a door needs its approach point, its own trigger and its reset trigger");
    return;
  }
  // Distances from the approach point along the way through: barrier, trigger, bridge, reset.
  const engine::Vector3 from = start->GetTransform().Position();
  // Height is dropped, so a raised or sunken part is not counted as farther away: from the origin,
  // a point at (3, 2, 4) is at distance 5.
  auto distance = [&](const engine::Vector3& p) {
    return engine::Vector3::Distance({from.x, 0, from.z}, {p.x, 0, p.z});
  };
  const float barrier = distance(ColliderCenter(*door.colliderChara[0]));
  const float own = distance(ColliderCenter(*trigger));
  // Written as a negated comparison, here and below, so that equal distances are faults too.
  if (!(barrier < own)) Fault(at + "/barrier", "the barrier must stand before the door's own trigger");
  // Starts at the door's own trigger, so the first bridge tile must already lie beyond it. With
  // the trigger at 2, tiles at 3, 4 and 5 pass, while 3, 5 and 4 fault at index 2.
  float previous = own;
  for (size_t i = 0; i < door.listTileAnim.size(); ++i) {
    const Tile* t = door.listTileAnim[i].Get();
    if (t == nullptr) continue;
    const float d = distance(t->GetTransform().Position());
    if (!(d > previous)) {
      Fault(at + "/bridge/tiles/" + std::to_string(i),
            "bridge tiles must follow the door's trigger in walking order");
      // One fault is enough for a bridge: after one tile out of order, comparing the rest would
      // mostly repeat it. `previous` keeps the last distance that was in order, which the reset
      // check then uses.
      break;
    }
    previous = d;
  }
  // Called once the approach point and trigger are known to exist, as it uses both without testing
  // them.
  CheckAiStop(at, door, *trigger);
  const auto* resetCollider = reset->GetGameObject().GetComponent<engine::BoxCollider>();
  // The reset must be farther than the last bridge tile accepted, or than the door's own trigger
  // when there were no tiles.
  if (resetCollider == nullptr || !resetCollider->IsTrigger())
    Fault(at + "/reset", "the reset point needs a trigger collider");
  else if (!(distance(ColliderCenter(*resetCollider)) > previous))
    Fault(at + "/reset", "the reset trigger must lie beyond the bridge");
}

void SectionCheck::CheckAiStop(const std::string& at, const Door& door, const engine::BoxCollider& trigger) {
  // An AI character walks from the approach point towards the door's own position and
  // stops one arrival distance short of it: it must be in the door's trigger by then.
  const engine::Vector3 root = door.GetTransform().Position();
  const engine::Vector3 approach = door.StartDoor->GetTransform().Position();
  // Points from the door back to the approach, level with the ground. Were the arrival distance 1,
  // a door at z 10 approached from z 4 would give a back vector of (0, 0, -6) and a stop at z 9.
  engine::Vector3 back{approach.x - root.x, 0.0f, approach.z - root.z};
  if (back.Magnitude() < AI::kArrivalDistance) return;  // the AI aims at the door from farther away
  const engine::Vector3 stop = root + back.Normalized() * AI::kArrivalDistance;
  // Measured in the trigger's local space and from its centre, so a turned door is compared along
  // its own axes. Height plays no part: only x and z are tested, each widened by the character's
  // reach.
  const engine::Vector3 local = trigger.GetTransform().InverseTransformPoint(stop) - trigger.Center();
  const engine::Vector3 half = trigger.Size() * 0.5f;
  if (std::abs(local.x) > half.x + kCharacterReach || std::abs(local.z) > half.z + kCharacterReach)
    Fault(at + "/position",
          fmt::format("an AI character stops {:.1f} units short of the door's position, at {}, "
                      "outside the door's trigger: place the door beyond its trigger",
                      AI::kArrivalDistance, Point(stop)));
}

// Checks the order of the door's parts first, then whether the mesh lets a character through the
// door and on into the next zone.
void SectionCheck::CheckDoor(const Zone& zone, size_t index, const Door& door) {
  const std::string at = DoorPointer(zone, index);
  CheckDoorOrder(zone, index, door);
  const engine::GameObject* start = door.StartDoor.Get();
  const ResetColliderLayer* reset = door.resetColliderLayer.Get();
  const Zone* next = zone.nextZone.Get();
  // Missing parts were already reported by CheckDoorOrder; without a next zone there is nothing to
  // lead into. Either way the walks below have no end points.
  if (start == nullptr || reset == nullptr || next == nullptr) return;
  const engine::Vector3 approach = start->GetTransform().Position();
  const engine::Vector3 beyond = reset->GetTransform().Position();
  if (!OnMesh(approach, at + "/approach", "the approach point")) return;
  if (!OnMesh(beyond, at + "/reset", "the reset trigger")) return;
  const float through = Walk(approach, beyond, at, "the way through the door");
  // A path may be complete and still avoid this door by going round through another, so its length
  // is held against the straight line. A negative length was already reported by Walk.
  if (through >= 0.0f && through > kDetourFactor * engine::Vector3::Distance(approach, beyond) + kDetourSlack)
    Fault(at,
          fmt::format("the way through the door is blocked: the path goes round ({:.1f} units for {:.1f})",
                      through, engine::Vector3::Distance(approach, beyond)));
  // Leading on: from beyond the bridge to the nearest spot of the next zone.
  engine::Vector3 target = next->GetTransform().Position();
  // -1 means no tile found yet. The target is the next zone's tile nearest to the reset point,
  // measured in a straight line; a zone without tiles is aimed at by its win zone, or by its own
  // position when it has none.
  float best = -1.0f;
  for (const auto& ref : next->listAllTiles)
    if (const Tile* t = ref.Get()) {
      const float d = engine::Vector3::Distance(beyond, t->GetTransform().Position());
      if (best < 0.0f || d < best) {
        best = d;
        target = t->GetTransform().Position();
      }
    }
  if (const WinZone* win = next->winZone.Get(); win != nullptr && best < 0.0f)
    target = win->GetTransform().Position();
  // Shared by both ways of failing below: no complete path, or one that is a detour.
  const std::string leadsNowhere = fmt::format("the door does not lead into zone {}", next->idZone);
  // Every door is open in the mesh, so a blocked exit still finds a way back round
  // through another door: that way is a detour, not a lead.
  const float onward = Walk(beyond, target, at, leadsNowhere);
  const float straight = engine::Vector3::Distance(beyond, target);
  if (onward >= 0.0f && onward > kDetourFactor * straight + kDetourSlack)
    Fault(at,
          fmt::format("{}: the way goes round ({:.1f} units for {:.1f})", leadsNowhere, onward, straight));
}

// Needs the instance after Setup, since it works on the baked mesh and the tiles present by then.
// Without a mesh a single fault is filed, because each query after it would fail for that same
// reason.
void SectionCheck::Live(Section& instance) {
  engine::NavMeshSurface* surface = instance.NavMesh();
  if (surface == nullptr || !surface->HasMesh()) {
    Fault("", "the navigation mesh could not be baked (no floor on the navigation layers?)");
    return;
  }
  // Already reported by Static, so nothing is added here.
  if (instance.zonesTile.empty() || !instance.zonesTile.front()) return;
  const Zone& startZone = *instance.zonesTile.front();
  for (size_t s = 0; s < instance.listSpawn.size(); ++s) {
    const engine::Transform* spawn = instance.listSpawn[s].Get();
    const std::string at = "/spawnPoints/" + std::to_string(s);
    // A spawn point off the mesh gets that one fault and not another for each door it could not
    // reach.
    if (spawn == nullptr || !OnMesh(spawn->Position(), at, "spawn point " + std::to_string(s))) continue;
    for (size_t d = 0; d < startZone.doors.size(); ++d)
      if (const Door* door = startZone.doors[d].Get(); door != nullptr && door->StartDoor)
        Walk(spawn->Position(), door->StartDoor->GetTransform().Position(), at,
             fmt::format("spawn point {} cannot walk to door {} of its zone", s, d));
  }
  const WinZone* win = nullptr;
  for (const Zone* z = &startZone; z != nullptr && win == nullptr; z = z->nextZone.Get()) {
    win = z->winZone.Get();
    for (size_t d = 0; d < z->doors.size(); ++d)
      if (const Door* door = z->doors[d].Get()) CheckDoor(*z, d, *door);
    if (z->nextZone.Get() == &startZone) break;
  }
  // The door checks cover the way piece by piece; this is one query across the whole section, from
  // spawn to win zone. The result is not needed, as Walk files the fault.
  if (win != nullptr && !instance.listSpawn.empty() && instance.listSpawn.front())
    Walk(instance.listSpawn.front()->Position(), win->GetTransform().Position(), "/zones",
         "the win zone cannot be reached from the first spawn point");
}

/// The A/B files, read as the game reads them at start-up (where a fault stops it).
void ValidateABTests(const std::filesystem::path& dataDir, Report& report) {
  // Names files relative to the data folder with forward slashes, so reports read the same on each
  // platform.
  const auto shown = [&](std::string_view file) {
    return std::filesystem::path(file).lexically_relative(dataDir).generic_string();
  };
  // The loader hands its warnings to the callback but throws on a fault. Turning the exception
  // into a report entry lets the remaining checks run.
  try {
    toolkit::ABTestsLoader::LoadFolder(
        dataDir / kABTestsDir, [&](std::string_view file, std::string_view pointer, std::string_view reason) {
          report.Warning(shown(file), std::string(pointer), std::string(reason));
        });
  } catch (const toolkit::ABTestsDataError& e) {
    report.Fault(shown(e.File()), e.Pointer(), e.Reason());
  }
}

}  // namespace

void CheckProgression(const ProgressionDef& progression, Report& report) {
  std::set<int32_t> difficulties;
  for (const auto& s : progression.sections)
    if (const Section* section = s.Get()) difficulties.insert(section->difficulty);
  for (size_t i = 0; i < progression.levels.size(); ++i) {
    const LevelDef& level = progression.levels[i];
    // A level is raced in its first section: the race ends at that section's win zone.
    const int64_t fixed = (progression.initialSection ? 1 : 0) + (progression.finalSection ? 1 : 0);
    // Forced sections replace the drawn ones; otherwise the initial and final sections count
    // towards sectionCount, never going below 0. A count of 3 with both set leaves 1 in the
    // middle, and a count of 1 leaves 0, not -1.
    const int64_t middle = level.forcedSections.empty() ? std::max<int64_t>(level.sectionCount - fixed, 0)
                                                        : static_cast<int64_t>(level.forcedSections.size());
    if (fixed + middle > 1)
      report.Warning(kProgressionFile, fmt::format("/levels/{}", i),
                     "a level is raced in its first section only: the sections after it are never played");
    // A level with forced sections is not checked against the difficulty pools.
    if (!level.forcedSections.empty()) continue;
    // Entries with a weight below 1 are passed over, so a difficulty that is switched off this way
    // gives no warning.
    const auto check = [&](const std::vector<DifficultyPoolElem>& pool, const char* name) {
      for (size_t j = 0; j < pool.size(); ++j)
        if (pool[j].weight >= 1 && !difficulties.count(pool[j].element))
          report.Warning(kProgressionFile, fmt::format("/levels/{}/{}/{}", i, name, j),
                         fmt::format("no section of the pool has difficulty {}", pool[j].element));
    };
    check(level.randomDiffPool, "randomDiffPool");
    check(level.randomDiffPoolAlt, "randomDiffPoolAlt");
  }
}

namespace {

/// The fastest `curve` runs over the joystick ratios [lo, hi], times `maxSpeed`.
float TopSpeed(float maxSpeed, const toolkit::AnimationCurve& curve, float lo, float hi) {
  // Takes 101 evenly spaced samples, both ends included, so a peak in the middle of the curve
  // counts as well as one at full stick. The result is never below 0.
  constexpr int kSamples = 100;
  float top = 0.0f;
  for (int i = 0; i <= kSamples; ++i)
    top = std::max(top, curve.Evaluate(lo + (hi - lo) * static_cast<float>(i) / kSamples));
  return maxSpeed * top;
}

}  // namespace

void CheckDifficulty(const CoreDef& def, Report& report) {
  const float player = TopSpeed(def.playerDef.maxMoveSpeed, def.playerDef.moveSpeedCurve, 0.0f, 1.0f);
  const auto top = [](const AiDef& ai) {
    // Ordered by min and max, so the range is right whichever of the two ratios is larger.
    return TopSpeed(ai.maxMoveSpeed, ai.moveSpeedCurve, std::min(ai.minRatioInputAI, ai.maxRatioInputAI),
                    std::max(ai.minRatioInputAI, ai.maxRatioInputAI));
  };
  // A thousandth of slack: a curve's keys are read as floats.
  const auto tooFast = [&](const AiDef& ai, const std::string& pointer) {
    const float speed = top(ai);
    // If the player tops out at 5, an AI may reach 5.005; one at 5.01 is a fault.
    if (speed > player * 1.001f)
      report.Fault(kCoreDefFile, pointer + "/maxMoveSpeed",
                   fmt::format("the AI runs at {:.2f}, faster than the player can ({:.2f})", speed, player));
  };
  // The base AI is judged only when there are no steps; otherwise each step is judged by itself.
  if (def.aiSteps.empty()) tooFast(def.ai, "/ai");
  for (size_t s = 0; s < def.aiSteps.size(); ++s) tooFast(def.aiSteps[s], fmt::format("/aiSteps/{}", s));
}

namespace {

/// The definitions, sections, characters and progression, and every section played
/// through on its mesh.
/// Each character is drawn as a figure of the figures file (else as a plain capsule).
void CheckFigureNames(const CoreDef& def, const std::vector<engine::FigureDesc>& figures, Report& report) {
  const std::pair<const char*, const engine::Component*> characters[] = {
      {kPlayerFile, def.playerDef.prefabPlayer.Get()}, {kAiFile, def.ai.prefabAI.Get()}};
  for (const auto& [file, chara] : characters) {
    const auto* mesh =
        chara != nullptr ? chara->GetComponentInChildren<engine::SkinnedMeshRenderer>(true) : nullptr;
    // A character that was not loaded, or has no skinned mesh, has no figure name to look up.
    if (mesh == nullptr) continue;
    const bool known = std::any_of(figures.begin(), figures.end(),
                                   [&](const engine::FigureDesc& f) { return f.name == mesh->figure; });
    if (!known)
      report.Fault(
          file, "/body/figure",
          "no figure \"" + mesh->figure + "\" in " + kFiguresFile + " (it would be a plain capsule)");
  }
}

// Runs in a scene of its own. The definitions come first, since characters, progression,
// difficulty and sections all rest on them; without them it stops here, and the faults filed so
// far say why.
void ValidateRace(const std::filesystem::path& dataDir, Report& report) {
  engine::Scene scene;
  engine::GameObject& pools = scene.CreateGameObject("Pools");
  pools.AddComponent<toolkit::PoolsManager>();
  GameData data;
  LoadGameData(scene, dataDir, report, data);
  if (data.coreDef == nullptr) return;
  LoadCharacters(scene, dataDir, data.arena, *data.coreDef, report);
  CheckFigureNames(*data.coreDef, ReadFigureFile(dataDir, report), report);
  if (data.coreDef->HasProgression()) CheckProgression(data.coreDef->GetProgression(), report);
  CheckDifficulty(*data.coreDef, report);

  // The instances are created under this root, which carries the definitions for them.
  engine::GameObject& root = scene.CreateGameObject("Validation");
  root.AddComponent<CoreDefProvider>(data.coreDef);
  for (const auto& [name, ref] : data.sections) {
    const Section* section = ref.Get();
    // Each loaded section needs a description under the same name: at() throws when there is none,
    // and this line stands outside the try block below.
    const SectionDesc& desc = data.descs.at(name);
    if (section == nullptr) continue;
    SectionCheck check(scene, *data.coreDef, desc, report);
    // Runs on the loaded section before it is instantiated, so its faults are filed even if the
    // setup then fails.
    check.Static(*section);
    Section& instance = scene.Instantiate(*section, &root.GetTransform());
    // A setup that throws becomes a fault of that section; the cleanup below still runs and the
    // next section gets its turn.
    try {
      instance.Setup(*data.coreDef);
      check.Live(instance);
    } catch (const std::exception& e) {
      report.Fault(desc.file, "", std::string("setting the section up failed: ") + e.what());
    }
    // Pooled children go back to their pools before the instance is destroyed, or they would be
    // taken down with it. Destroying it at once keeps its floor and mesh away from the next
    // section's queries.
    toolkit::PoolsManager::ReleaseAllPooledChildren(instance.GetTransform());
    scene.DestroyImmediate(instance.GetGameObject());
  }
  // The pools go first, so that their clones are taken down as pooled objects.
  scene.DestroyImmediate(pools);
}

}  // namespace

int ValidateData(const std::filesystem::path& dataDir, Report& report) {
  // Each file on its own: a broken definitions file does not hide the others' faults.
  ValidateABTests(dataDir, report);
  ValidateRace(dataDir, report);
  CheckLocales(dataDir, report);
  // The loaded values are dropped from here on: these calls are made for the faults they add to
  // the report.
  LoadAdsSettings(dataDir, report);
  ValidateLayouts(dataDir, report);
  ReadCameraFile(dataDir, report);
  LoadGameAudio(dataDir, report);
  return report.Ok() ? 0 : 1;
}

}  // namespace tilerush::content
