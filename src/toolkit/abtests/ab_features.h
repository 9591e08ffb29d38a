#pragma once
// The feature ids the game asks about. Each value is its own name.

#include <string_view>

namespace toolkit {

struct ABFeatures {
  static constexpr std::string_view Ads_Banner = "Ads_Banner";
  static constexpr std::string_view Ads_Interstitials = "Ads_Interstitials";
  static constexpr std::string_view Ads_Rewarded = "Ads_Rewarded";
  static constexpr std::string_view Ads_Cross_Promotion = "Ads_Cross_Promotion";
  static constexpr std::string_view Revive_Once_Game_Over = "Revive_Once_Game_Over";
  static constexpr std::string_view Multiply_Currencies_Gauge_On_Victory =
      "Multiply_Currencies_Gauge_On_Victory";
};

}  // namespace toolkit
