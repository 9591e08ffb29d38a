/*
 * Looks a key up in a locale and falls back to a visible marker.
 */
#include "toolkit/localization/localization_utils.h"

#include "toolkit/localization/locale_def.h"

namespace toolkit {

std::string LocalizationUtils::Localize(const LocaleDef* locale, std::string_view key) {
  // Tested before the locale, so an empty key stays blank even when no locale is set.
  if (key.empty()) return std::string(empty);
  if (!locale) return std::string(noLocale);
  if (const auto it = locale->keys.find(key); it != locale->keys.end()) return it->second;
  return MissingKey(key);
}

std::string LocalizationUtils::MissingKey(std::string_view key) {
  return "#" + std::string(key) + "#";
}

}  // namespace toolkit
