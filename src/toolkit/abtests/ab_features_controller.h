#pragma once
// ABFeaturesController: answers whether a feature is on for this player.
//
//   IsFeatureActive(id, useCache = true)   the feature's default, changed by every
//                                          override naming the player's cohort (the
//                                          last one decides); unknown ids are off
//   ClearCache()                           forget the answers (after a cohort change)
//
// Answers are cached on first question, unknown ids included, for the life of
// the controller or until ClearCache: a cohort change alone leaves them in force.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "toolkit/abtests/ab_cohort_provider.h"
#include "toolkit/abtests/ab_defs.h"
#include "toolkit/components/unique_instance.h"

namespace toolkit {

class ABFeaturesController final : public UniqueInstance<ABFeaturesController> {
  ENGINE_COMPONENT(ABFeaturesController)

 public:
  /// Editor-set: the source of the player's cohort.
  engine::Ref<IABCohortProvider> cohortProvider;
  /// Editor-set: the features.
  ABFeaturesDef def;

  ABFeaturesController() = default;
  ABFeaturesController(const ABFeaturesController&) = default;

  /// Whether feature `id` is on for this player; with `useCache` the first answer is kept.
  bool IsFeatureActive(std::string_view id, bool useCache = true);
  /// Forgets every kept answer.
  void ClearCache() { features.clear(); }

 protected:
  bool CheckFeatureActiveInternal(std::string_view id);
  /// The player's cohort is `value`. The provider is asked on every call.
  bool CohortIs(std::string_view value);
  std::optional<bool> GetCachedValue(std::string_view id) const;
  void CacheValue(std::string_view id, bool value) { features[std::string(id)] = value; }

 private:
  std::unordered_map<std::string, bool> features;
};

}  // namespace toolkit
