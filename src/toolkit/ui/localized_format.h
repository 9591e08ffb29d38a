#pragma once
// How localised widgets (the animated counters) write a value: the format is their
// own text or, when localised, the translation of a key in the LocalizationManager's
// current locale; the value goes in as argument {0}, by composite formatting in that
// locale's culture (group and decimal separators).
//
//   LookupLocalizedText(key)        LocalizationUtils::Localize in the current locale:
//                                   "" for an empty key, "#####" without a manager or locale
//   CurrentNumberCulture()          the current locale's culture, or the invariant one
//   FormatLocalizedValue(format, v) `format` filled with v; throws FormatError when it does not fit

#include <string>
#include <string_view>

#include "toolkit/localization/composite_format.h"

namespace toolkit {

std::string LookupLocalizedText(std::string_view key);
const NumberCulture& CurrentNumberCulture();
std::string FormatLocalizedValue(std::string_view format, const FormatArg& value);

}  // namespace toolkit
