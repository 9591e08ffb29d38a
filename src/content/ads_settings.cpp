/*
 * Turns an optional JSON document into ad settings; the loader catches the reader's JsonError and
 * hands back the defaults.
 */
#include "content/ads_settings.h"

#include <system_error>

#include "content/json_values.h"

namespace tilerush::content {

AdsSettings ReadAdsSettings(const Json& j) {
  AdsSettings s;
  ReadMembers(j, {Optional("fakeAds", s.fakeAds, AsBool)});
  return s;
}

AdsSettings LoadAdsSettings(const std::filesystem::path& dataDir, Report& report) {
  const std::filesystem::path file = dataDir / kAdsFile;
  std::error_code ec;
  // A lookup that fails sets ec and counts as a missing file.
  if (!std::filesystem::exists(file, ec)) return {};
  try {
    return ReadAdsSettings(LoadJsonFile(file));
  } catch (const JsonError& e) {
    report.Fault(kAdsFile, e.Pointer(), e.Reason());
    return {};
  }
}

}  // namespace tilerush::content
