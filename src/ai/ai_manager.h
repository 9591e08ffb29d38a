#pragma once
// AIManager: owns the AI characters of the running level. Each frame, once the
// race has started, it hands every idle AI a floor tile to claim (drawn at random
// among the eligible tiles of its zone), then lets every AI steer.
//
//   Setup()     inactive, empty list (warm-up, before the characters are made)
//   Clear()     empties the list (warm-up clean-up; nothing before any Setup)
//   AddAI(ai)   one per AI character, right after its Init
//   ReserveTileChoices(n)  room to choose among n tiles (the largest zone), so that
//               choosing during the race allocates nothing
//   Go()        active from now until the next Setup; starts every AI
//   GetBestTile(zone, ai)   a random tile of `zone` not owned by `ai` and at least
//               minDistBestTile away; nullptr when there is none
//
// Every AI gets its new target before any AI steers in that frame, once it has been
// idle for its AiDef's reactionDelay. The draw does not scan the zone: it tries
// tiles drawn uniformly until one is eligible (which is uniform over the eligible
// ones), and scans only when kDrawTries draws in a row miss. With nearTileShare, that
// share of the choices takes the nearest of kNearSamples eligible tiles drawn so.
// The manager is in the per-frame list only while it is active.

#include <cstdint>
#include <vector>

#include "base/core_behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/vector.h"

namespace tilerush {

class AI;
class Tile;
class Zone;

/// The manager's scratch state: a clone starts with none.
class AIManagerState : public CoreBehaviour {
 protected:
  AIManagerState() = default;
  /// Copies the base only: a copy starts with the initial state.
  AIManagerState(const AIManagerState& other) : CoreBehaviour(other) {}
  bool hasList_ = false;
  std::vector<Tile*> candidates_;  ///< reused by GetBestTile; holds nothing between calls
};

class AIManager : public AIManagerState {
  ENGINE_COMPONENT(AIManager)

 public:
  /// Draws tried before a choice falls back on scanning the zone.
  static constexpr int kDrawTries = 12;
  /// Eligible tiles compared by a choice of the nearest.
  static constexpr int kNearSamples = 6;

  AIManager() = default;
  /// Clones the list and the switch with the rest of the fields; the scratch state starts fresh.
  AIManager(const AIManager& other) = default;

  /// The AI characters of the current level, in creation order.
  const std::vector<engine::Ref<AI>>& ListAI() const { return listAI_; }
  bool isActive() const { return isActive_; }

  /// Inactive, with a new empty list.
  void Setup();
  /// Empties the list if there is one.
  void Clear();
  void AddAI(AI& ai);
  void ReserveTileChoices(size_t tileCount);
  /// Active, then Go() on each AI in list order.
  void Go();

  /// A tile of `curZone` drawn uniformly (global random source) among those not
  /// owned by `ai` and at least minDistBestTile from it; nullptr when none is.
  Tile* GetBestTile(const Zone& curZone, const AI& ai);

  void Update() override;

 private:
  void SetActive(bool active);
  /// A uniform draw among the eligible tiles, or nullptr when there is none.
  Tile* DrawEligible(const Zone& curZone, const engine::Vector3& from, int32_t ownId, float minDist);

  std::vector<engine::Ref<AI>> listAI_;
  bool isActive_ = false;
};

}  // namespace tilerush
