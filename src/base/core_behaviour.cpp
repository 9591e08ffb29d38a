/*
 * Finds a component's definitions by walking up to the nearest CoreDefProvider, then answers from
 * coreDefCache_.
 */
#include "base/core_behaviour.h"

#include <string>

#include "base/configuration_error.h"
#include "platform/scene/game_object.h"

namespace tilerush {

const std::shared_ptr<tilerush::CoreDef>& CoreBehaviour::CoreDefAsset() const {
  if (coreDefCache_ != nullptr) return coreDefCache_;
  // Inactive parents count: a provider on a hidden container still provides.
  const CoreDefProvider* provider = GetGameObject().GetComponentInParent<CoreDefProvider>(true);
  // A nearest provider without a definition throws too; the search does not go on above it.
  // Nothing is cached on failure, so the next call looks again.
  if (provider == nullptr || provider->coreDef == nullptr)
    throw ConfigurationError(
        "Object " + GetGameObject().Name() +
        " is a CoreBehaviour but not a child of a CoreDefProvider and cannot get a CoreDef "
        "reference");
  coreDefCache_ = provider->coreDef;
  return coreDefCache_;
}

const tilerush::CoreDef& CoreBehaviour::CoreDef() const {
  return *CoreDefAsset();
}

}  // namespace tilerush
