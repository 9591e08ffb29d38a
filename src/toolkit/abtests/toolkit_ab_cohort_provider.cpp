/*
 * Finds the player's cohort in memory, then in the store, and draws one when the store holds none.
 * The store is a pair of delegates that Setup must supply before the first question. A draw goes
 * through SetPlayerCohort, which updates memory and store together.
 */
#include "toolkit/abtests/toolkit_ab_cohort_provider.h"

#include "platform/log/log.h"

namespace toolkit {

void ToolkitABCohortProvider::Setup(GetSavedCohortDelegate getSaved, SaveCohortDelegate save) {
  getSavedCohortDelegate = std::move(getSaved);
  saveCohortDelegate = std::move(save);
  currentCohort.reset();
}

std::string ToolkitABCohortProvider::GetPlayerCohort() {
  if (currentCohort) return *currentCohort;
  if (!getSavedCohortDelegate) {
    engine::Log::Error("Please call setup of ToolkitABCohortProvider with a valid getSavedCohortDelegate",
                       this);
    return {};
  }
  currentCohort = getSavedCohortDelegate();
  engine::Log::Info("Saved cohort was : " + *currentCohort, this);
  // A draw can itself give "". It is then kept in memory and returned without another draw, but
  // the next read of the store after Setup finds it empty and draws again.
  if (currentCohort->empty()) SetPlayerCohort(DrawRandomCohort(random, cohortsDef));
  // A store that cannot save leaves the read value in memory.
  return currentCohort.value_or(std::string());
}

std::vector<std::string> ToolkitABCohortProvider::GetAvailableCohorts() {
  return GetAvailableCohorts(cohortsDef);
}

void ToolkitABCohortProvider::SetPlayerCohort(const std::optional<std::string>& cohort) {
  // Tested before memory changes, so a cohort that cannot be stored is not kept either.
  if (!saveCohortDelegate) {
    engine::Log::Error("Please call setup of ToolkitABCohortProvider with a valid set saveCohortDelegate",
                       this);
    return;
  }
  currentCohort = cohort;
  saveCohortDelegate(cohort);
  engine::Log::Info("New cohort " + cohort.value_or(std::string()) + " set", this);
}

std::string ToolkitABCohortProvider::DrawRandomCohort(engine::Random& rand, const ABCohortsDef& def) {
  std::string result = CohortForDraw(rand.NextDouble(), def);
  engine::Log::Info("Draw cohort result : " + result);
  return result;
}

std::string ToolkitABCohortProvider::CohortForDraw(double r, const ABCohortsDef& def) {
  const double chance = static_cast<double>(def.cohortPercentageChance);
  double sum = 0.0;
  for (std::string& candidate : GetAvailableCohorts(def)) {
    sum += chance;
    // With a chance of 0.25 and cohorts A and B, 0.25 picks Control, 0.3 picks A, 0.75 picks B and
    // 0.8 runs past the end to "".
    if (r <= sum) return std::move(candidate);
  }
  return {};
}

std::vector<std::string> ToolkitABCohortProvider::GetAvailableCohorts(const ABCohortsDef& def) {
  std::vector<std::string> all;
  all.reserve(def.cohorts.size() + 1);
  all.emplace_back(ControlCohortName);
  all.insert(all.end(), def.cohorts.begin(), def.cohorts.end());
  return all;
}

}  // namespace toolkit
