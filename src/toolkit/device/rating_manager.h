#pragma once
// RatingManager: opens the store page where the player can rate the game, from
// a per-platform list of pages.
//
//   OpenRating()        the first entry for the running platform; false when none
//   TryOpenRating()     the same through the registered instance, if any

#include <string>
#include <vector>

#include "platform/sdk/system_url.h"
#include "toolkit/components/unique_instance.h"

namespace toolkit {

struct RatingPlatformConf {
  engine::RuntimePlatform platform = engine::RuntimePlatform::Android;
  /// The store page to open.
  std::string ratingUrl;
};

struct RatingConf {
  std::vector<RatingPlatformConf> platformsConf;
};

class RatingManager final : public UniqueInstance<RatingManager> {
  ENGINE_COMPONENT(RatingManager)

 public:
  /// Editor-set: the store pages.
  RatingConf conf;

  RatingManager() = default;
  RatingManager(const RatingManager&) = default;

  /// Opens the page of the running platform; true when one is configured (and
  /// the system accepted it).
  bool OpenRating() const;
  /// OpenRating on the registered instance; an error and false without one.
  static bool TryOpenRating();
};

}  // namespace toolkit
