#pragma once
// ToolkitABCohortProvider: draws a player's cohort once, at random, and keeps it
// in a store the owner provides (the player preferences, through Setup).
//
//   Setup(getSaved, save)    the store; forgets the cohort in memory
//   GetPlayerCohort()        memory, else the store, else a fresh draw that is stored
//   SetPlayerCohort(c)       memory and store; no value forgets it
//   DrawRandomCohort(r, def) each candidate ("Control" first, then def.cohorts) has
//                            the chance def.cohortPercentageChance; the rest gives ""
//
// Log lines: "Saved cohort was : X", "Draw cohort result : X", "New cohort X set".

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/random/random.h"
#include "toolkit/abtests/ab_cohort_provider.h"
#include "toolkit/abtests/ab_defs.h"

namespace toolkit {

class ToolkitABCohortProvider final : public IABCohortProvider {
  ENGINE_COMPONENT(ToolkitABCohortProvider)

 public:
  /// Reads the stored cohort; "" when nothing is stored.
  using GetSavedCohortDelegate = std::function<std::string()>;
  /// Stores a cohort; no value means "none stored".
  using SaveCohortDelegate = std::function<void(const std::optional<std::string>&)>;

  static constexpr std::string_view ControlCohortName = "Control";

  /// Editor-set: the cohorts and their chance.
  ABCohortsDef cohortsDef;

  ToolkitABCohortProvider() = default;
  ToolkitABCohortProvider(const ToolkitABCohortProvider&) = default;

  /// Gives the store and forgets the cohort in memory, so the next question reads the store.
  void Setup(GetSavedCohortDelegate getSaved, SaveCohortDelegate save);

  /// The cohort in memory; else the stored one; else (nothing or "" stored) a new draw, stored.
  /// Before Setup: an error and "", nothing kept.
  std::string GetPlayerCohort() override;
  /// "Control" followed by the configured cohorts.
  std::vector<std::string> GetAvailableCohorts() override;
  /// Keeps and stores `cohort` unchanged (an empty one or none included). Before Setup: an error.
  void SetPlayerCohort(const std::optional<std::string>& cohort) override;

  /// Later draws come from a generator seeded with `seed` (a bot run repeats); by
  /// default they are seeded from the clock.
  void SeedDraws(uint32_t seed) { random = engine::Random(seed); }

  /// A draw from `rand`, logged as "Draw cohort result : X".
  static std::string DrawRandomCohort(engine::Random& rand, const ABCohortsDef& def);
  /// The cohort a uniform draw `r` in [0, 1) picks: the first candidate whose
  /// running sum of chances (in double precision) is at least `r`, or "" past the end.
  static std::string CohortForDraw(double r, const ABCohortsDef& def);
  /// "Control" first, then def.cohorts in order (duplicates kept).
  static std::vector<std::string> GetAvailableCohorts(const ABCohortsDef& def);

 private:
  GetSavedCohortDelegate getSavedCohortDelegate;
  SaveCohortDelegate saveCohortDelegate;
  std::optional<std::string> currentCohort;
  engine::Random random;
};

}  // namespace toolkit
