#pragma once
// LocalizationUtils: the lookup rule every localised text goes through.
//
//   Localize(locale, key)   ""        for an empty key
//                           "#####"   without a locale
//                           the translation, when the locale has the key (even an empty one)
//                           "#key#"   otherwise, so a missing translation shows on screen

#include <string>
#include <string_view>

namespace toolkit {

class LocaleDef;

struct LocalizationUtils {
  static constexpr std::string_view noLocale = "#####";
  static constexpr std::string_view empty = "";

  static std::string Localize(const LocaleDef* locale, std::string_view key);
  /// The marker a missing key shows as: "#" + key + "#".
  static std::string MissingKey(std::string_view key);
};

}  // namespace toolkit
