#pragma once
// IABCohortProvider: where a player's A/B cohort comes from.

#include <optional>
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace toolkit {

class IABCohortProvider : public engine::Component {
 public:
  /// The player's cohort (may be the empty string: a player in no cohort).
  virtual std::string GetPlayerCohort() = 0;
  /// Every cohort a player can be in.
  virtual std::vector<std::string> GetAvailableCohorts() = 0;
  /// Replaces the player's cohort; no value forgets it.
  virtual void SetPlayerCohort(const std::optional<std::string>& cohort) = 0;

 protected:
  IABCohortProvider() = default;
  IABCohortProvider(const IABCohortProvider&) = default;
};

}  // namespace toolkit
