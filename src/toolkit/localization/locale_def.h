#pragma once
// The locales designers and translators edit (data/locales/):
//
//   LocaleDef     one language: `language` (the platform's enumeration), `languageCode`
//                 (the short code on the debug language buttons), `keys` (text key ->
//                 translation, compared exactly) and how the language writes numbers
//   LocalesList   the locales in order; the first one is the default
//
// Locales are shared, read-only once loaded: the manager's current locale is one of them.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/system_language.h"
#include "toolkit/localization/composite_format.h"

namespace toolkit {

class LocaleDef : public std::enable_shared_from_this<LocaleDef> {
 public:
  /// Ordered, with lookups by string_view.
  using KeysDic = std::map<std::string, std::string, std::less<>>;

  engine::SystemLanguage language = engine::SystemLanguage::Unknown;
  std::string languageCode;
  KeysDic keys;
  NumberCulture numbers;
  /// Where it was read from, for messages ("locales/fr.json"); empty when built in code.
  std::string file;

  /// Makes this the current locale of LocalizationManager::Instance(), for trying it out.
  void Test() const;
};

struct LocalesList {
  std::vector<std::shared_ptr<const LocaleDef>> locales;
};

}  // namespace toolkit
