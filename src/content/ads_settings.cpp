#include "content/ads_settings.h"

#include <system_error>

namespace tilerush::content {

namespace {

FakeAdViewDesc AsView(const Json& j, FakeAdViewDesc view) {
  toolkit::RejectUnknownMembers(j, {"duration", "canSkip"});
  Optional(j, "duration", view.duration, NonNegative("duration"));
  Optional(j, "canSkip", view.canSkip, AsBool);
  return view;
}

}  // namespace

AdsSettings ReadAdsSettings(const Json& j) {
  toolkit::RequireObject(j);
  toolkit::RejectUnknownMembers(j, {"fakeAds", "interstitial", "rewarded"});
  AdsSettings s;
  Optional(j, "fakeAds", s.fakeAds, AsBool);
  Optional(j, "interstitial", s.interstitial, [&](const Json& v) { return AsView(v, s.interstitial); });
  Optional(j, "rewarded", s.rewarded, [&](const Json& v) { return AsView(v, s.rewarded); });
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
