/*
 * Builds display strings for race results: places and colours become keys for one shared lookup,
 * while times are formatted directly.
 */
#include "ui/race_texts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "characters/character.h"
#include "toolkit/localization/localization_manager.h"

namespace tilerush {

std::string Localized(const std::string& key) {
  const toolkit::LocalizationManager* l10n = toolkit::LocalizationManager::Instance();
  return l10n != nullptr ? l10n->Localize(key) : key;
}

std::string PlaceText(int32_t place) {
  // Only 1 to 6 have a key; 7 gives "7".
  if (place < 1 || place > 6) return std::to_string(place);
  return Localized("place_" + std::to_string(place));
}

std::string ColourName(const Character& chara) {
  std::string name = chara.colorChara().material.name;
  // The lambda takes unsigned char because tolower is undefined for negative char values.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return Localized("color_" + name);
}

std::string RaceTimeText(double seconds) {
  // Rounds down and lifts negatives to 0: 125.9 becomes 125, shown as "2:05".
  const auto whole = static_cast<int64_t>(std::max(0.0, std::floor(seconds)));
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(whole / 60),
                static_cast<long long>(whole % 60));
  return text;
}

}  // namespace tilerush
