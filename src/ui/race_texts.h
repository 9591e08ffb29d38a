#pragma once
// The words the end screens and announcements use for a race, in the current language:
//
//   PlaceText(3)               "3RD" (key "place_3"; places past the list as digits)
//   ColourName(chara)          "GREEN" (key "color_" + the colour's name in lower case)
//   RaceTimeText(32.4)         "0:32"

#include <cstdint>
#include <string>

namespace tilerush {

class Character;

std::string PlaceText(int32_t place);
std::string ColourName(const Character& chara);
std::string RaceTimeText(double seconds);
/// `key` in the current language (the key itself without a localisation service).
std::string Localized(const std::string& key);

}  // namespace tilerush
