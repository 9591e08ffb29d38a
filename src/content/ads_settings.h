#pragma once
// The desktop's ad settings, <data>/ads/ads.json:
//
//   { "fakeAds": false }     serve ads from the fake views?
//
// A missing file means no fake ads. With fakeAds on (or the --fake-ads flag), the
// publisher bridge serves its interstitials and rewarded videos from the fake views
// (data/layouts/fake_ads.json, which sets their look, durations and skipping)
// instead of answering that there is none.

#include <filesystem>

#include "content/json_document.h"
#include "content/report.h"

namespace tilerush::content {

inline constexpr const char* kAdsFile = "ads/ads.json";

struct AdsSettings {
  bool fakeAds = false;
};

/// Throws JsonError for the first fault found.
AdsSettings ReadAdsSettings(const Json& document);

/// The settings of `dataDir`: the defaults when the file does not exist; a bad file is
/// reported as a fault in `report` (by file, pointer and reason) and gives the defaults.
AdsSettings LoadAdsSettings(const std::filesystem::path& dataDir, Report& report);

}  // namespace tilerush::content
