/*
 * Answers whether a feature is on by starting from its default and applying the overrides that
 * name the player's cohort. A question tries the kept answers first, then the definitions, and
 * asks the provider again for every override it checks.
 */
#include "toolkit/abtests/ab_features_controller.h"

#include "platform/log/log.h"

namespace toolkit {

bool ABFeaturesController::IsFeatureActive(std::string_view id, bool useCache) {
  // Skips the cache both ways: a fresh answer is not stored, so an older kept one still serves
  // later cached calls.
  if (!useCache) return CheckFeatureActiveInternal(id);
  if (const std::optional<bool> cached = GetCachedValue(id)) return *cached;
  const bool answer = CheckFeatureActiveInternal(id);
  CacheValue(id, answer);
  return answer;
}

bool ABFeaturesController::CheckFeatureActiveInternal(std::string_view id) {
  for (const ABFeature& feature : def.features) {
    if (feature.id != id) continue;
    bool answer = feature.defaultOn;
    for (const ABCohortDef& modifier : feature.modifierCohort) {
      // No break here: overrides A on, then A off, leave the feature off for cohort A.
      if (CohortIs(modifier.cohort)) answer = modifier.onModifier;
    }
    return answer;
  }
  return false;
}

bool ABFeaturesController::CohortIs(std::string_view value) {
  IABCohortProvider* provider = cohortProvider.Get();
  if (provider == nullptr) {
    engine::Log::Error("ABFeaturesController has no cohort provider: cohort overrides are ignored", this);
    return false;
  }
  return provider->GetPlayerCohort() == value;
}

std::optional<bool> ABFeaturesController::GetCachedValue(std::string_view id) const {
  const auto it = features.find(std::string(id));
  if (it == features.end()) return std::nullopt;
  return it->second;
}

}  // namespace toolkit
