#pragma once
// The desktop's ad settings, <data>/ads/ads.json:
//
//   { "fakeAds": false,                                  serve ads from the fake views?
//     "interstitial": {"duration": 3, "canSkip": true},  the interstitial's fake view
//     "rewarded": {"duration": 5, "canSkip": false} }    the rewarded video's fake view
//
// Every member is optional; a missing file means the defaults (no fake ads). With
// fakeAds on (or the --fake-ads flag), the publisher bridge serves its interstitials
// and rewarded videos from the fake views instead of answering that there is none.

#include <filesystem>

#include "content/json_values.h"
#include "content/report.h"

namespace tilerush::content {

inline constexpr const char* kAdsFile = "ads/ads.json";

struct FakeAdViewDesc {
  float duration = 3.0f;  ///< seconds of real time before the finish control shows
  bool canSkip = true;
};

struct AdsSettings {
  bool fakeAds = false;
  FakeAdViewDesc interstitial{3.0f, true};
  FakeAdViewDesc rewarded{5.0f, false};
};

/// Throws JsonError for the first fault found.
AdsSettings ReadAdsSettings(const Json& document);

/// The settings of `dataDir`: the defaults when the file does not exist; a bad file is
/// reported as a fault in `report` (by file, pointer and reason) and gives the defaults.
AdsSettings LoadAdsSettings(const std::filesystem::path& dataDir, Report& report);

}  // namespace tilerush::content
