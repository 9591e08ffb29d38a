/*
 * Turns a key or a value into text for the current locale. The LocalizationManager instance is
 * asked again on each call and nothing is kept here, so a change of locale takes effect at the
 * next call.
 */
#include "toolkit/ui/localized_format.h"

#include "toolkit/localization/localization_manager.h"
#include "toolkit/localization/localization_utils.h"

namespace toolkit {

std::string LookupLocalizedText(std::string_view key) {
  const LocalizationManager* manager = LocalizationManager::Instance();
  return LocalizationUtils::Localize(manager ? manager->CurrentLocale() : nullptr, key);
}

const NumberCulture& CurrentNumberCulture() {
  const LocalizationManager* manager = LocalizationManager::Instance();
  return manager ? manager->CurrentCulture() : NumberCulture::Invariant();
}

std::string FormatLocalizedValue(std::string_view format, const FormatArg& value) {
  return CompositeFormat(format, std::span<const FormatArg>(&value, 1), CurrentNumberCulture());
}

}  // namespace toolkit
