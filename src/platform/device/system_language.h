#pragma once
// SystemLanguage: the device's language, one member per language the platform
// knows (named in English) and `Unknown` for any other.
//
//   DeviceLanguages()             the user's preferred languages, most wanted first, each
//                                 once, Unknown left out; the override alone when set.
//                                 Linux and the BSDs read the POSIX variables as gettext
//                                 does: LANGUAGE's list ("it:fr"), then LC_ALL,
//                                 LC_MESSAGES, LANG; elsewhere SDL's preferred locales
//   DeviceLanguage()              the first of DeviceLanguages(), else Unknown
//   SetDeviceLanguageOverride(l)  pretend the device speaks `l` (testers' --lang);
//                                 Unknown removes the override
//   SystemLanguageName(l)         "French", "ChineseSimplified", "Unknown"
//   SystemLanguageFromName(s)     the member of that name (data files), nullopt otherwise
//   SystemLanguageFromCode(c)     from an ISO 639-1 code with an optional region ("fr",
//                                 "pt_BR", "zh-TW"), case-insensitive; Unknown when unknown
//
// Main thread only.

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class SystemLanguage {
  Afrikaans,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  ChineseSimplified,
  ChineseTraditional,
  Hindi,
  Unknown,
};

std::vector<SystemLanguage> DeviceLanguages();
SystemLanguage DeviceLanguage();
void SetDeviceLanguageOverride(SystemLanguage language);

std::string_view SystemLanguageName(SystemLanguage language);
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);
SystemLanguage SystemLanguageFromCode(std::string_view code);

}  // namespace engine
