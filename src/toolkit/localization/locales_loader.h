#pragma once
// Reads the locales from their data files (data/locales/):
//
//   locales.json   {"locales": ["en.json", "fr.json", ...]}   the order; the first is the default
//   en.json        {"language": "English", "languageCode": "EN",
//                   "numbers": {"groupSeparator": ",", "decimalSeparator": ".",
//                               "percentPrefix": "", "percentSuffix": "%",
//                               "minimumGroupingDigits": 1},
//                   "keys": {"menu_play": "PLAY", ...}}
//
// `language` is a member name of engine::SystemLanguage; `numbers` is optional (English
// separators). A translation must be a string (it may be empty); a key given twice, an
// unknown member or language, a list entry that is not a plain file name of the folder:
// each is a fault naming the file, the JSON pointer and the reason, and that locale is
// left out. The others still load, in the list's order.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/localization/locale_def.h"

namespace toolkit {

struct LocaleFileFault {
  std::string file;     ///< "locales/fr.json"
  std::string pointer;  ///< JSON pointer, "" for the whole file
  std::string reason;

  /// "locales/fr.json#/keys/menu_play: a translation must be a string, found integer"
  std::string Text() const;
};

struct LocalesLoad {
  std::shared_ptr<LocalesList> list = std::make_shared<LocalesList>();
  std::vector<LocaleFileFault> faults;
};

class LocalesLoader {
 public:
  static constexpr const char* kFolder = "locales";
  static constexpr const char* kListFile = "locales.json";

  /// Every locale `folder`/locales.json lists, in order, and the faults of those that did not load.
  static LocalesLoad LoadFolder(const std::filesystem::path& folder);
  /// The same, each fault logged as one error ("...; this locale is left out").
  static std::shared_ptr<const LocalesList> LoadFolderLogged(const std::filesystem::path& folder);
  /// One locale file's text; `fileName` names it in the LocaleDef. Throws JsonError.
  static std::shared_ptr<LocaleDef> ParseLocale(std::string_view text, std::string_view fileName);
};

}  // namespace toolkit
