#pragma once
// The A/B definitions designers edit (data/abtests/): the cohorts a player can be
// drawn into, and the features with their per-cohort overrides.
//
//   ABCohortsDef    cohortPercentageChance (each cohort's share, "Control" included), cohorts
//   ABFeaturesDef   features: a list of ABFeature
//   ABFeature       id, defaultOn, modifierCohort (overrides, the last matching one decides)
//   ABCohortDef     cohort, onModifier

#include <string>
#include <vector>

namespace toolkit {

struct ABCohortsDef {
  /// Probability of each single cohort as a fraction of 1 (0.25: a quarter each).
  float cohortPercentageChance = 0.0f;
  /// The cohort names besides the control cohort, in draw order.
  std::vector<std::string> cohorts;
};

struct ABCohortDef {
  std::string cohort;
  bool onModifier = true;
};

struct ABFeature {
  std::string id;
  bool defaultOn = false;
  std::vector<ABCohortDef> modifierCohort;
};

struct ABFeaturesDef {
  std::vector<ABFeature> features;
};

}  // namespace toolkit
