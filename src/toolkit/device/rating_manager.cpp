/*
 * Matches the running platform against the configured entries in list order and hands the matching
 * page to the system.
 */
#include "toolkit/device/rating_manager.h"

#include "platform/log/log.h"

namespace toolkit {

bool RatingManager::OpenRating() const {
  const engine::RuntimePlatform running = engine::CurrentRuntimePlatform();
  for (const RatingPlatformConf& entry : conf.platformsConf) {
    // Returns the result of Open directly, so a refused page gives false without the log entry
    // below or a try at later entries.
    if (entry.platform == running) return engine::SystemUrl::Open(entry.ratingUrl);
  }
  engine::Log::Error("OpenRating called but no conf defined for current platform.", this);
  return false;
}

bool RatingManager::TryOpenRating() {
  const RatingManager* manager = Instance();
  if (manager == nullptr) {
    engine::Log::Error("TryOpenRating but there is not RatingManager instance in the scene.");
    return false;
  }
  return manager->OpenRating();
}

}  // namespace toolkit
