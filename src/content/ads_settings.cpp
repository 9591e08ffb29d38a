#include "content/ads_settings.h"

#include <system_error>

namespace tilerush::content {

namespace {

FakeAdViewDesc AsView(const Json& j, FakeAdViewDesc view) {
  ReadMembers(j, {
                     Optional("duration", view.duration, NonNegative("duration")),
                     Optional("canSkip", view.canSkip, AsBool),
                 });
  return view;
}

}  // namespace

AdsSettings ReadAdsSettings(const Json& j) {
  AdsSettings s;
  const FakeAdViewDesc interstitial = s.interstitial;
  const FakeAdViewDesc rewarded = s.rewarded;
  ReadMembers(
      j, {
             Optional("fakeAds", s.fakeAds, AsBool),
             Optional("interstitial", s.interstitial, [&](const Json& v) { return AsView(v, interstitial); }),
             Optional("rewarded", s.rewarded, [&](const Json& v) { return AsView(v, rewarded); }),
         });
  return s;
}

AdsSettings LoadAdsSettings(const std::filesystem::path& dataDir, Report& report) {
  const std::filesystem::path file = dataDir / kAdsFile;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return {};
  try {
    return ReadAdsSettings(LoadJsonFile(file));
  } catch (const JsonError& e) {
    report.Fault(kAdsFile, e.Pointer(), e.Reason());
    return {};
  }
}

}  // namespace tilerush::content
