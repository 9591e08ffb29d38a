#pragma once
// Where localised widgets get their format strings: a lookup from a text key to the
// current locale's translation, installed by the localisation service when it
// starts. Until one is installed there is no current locale, and every key reads
// "#####", as any lookup without a locale does.

#include <functional>
#include <string>
#include <string_view>

namespace toolkit {

using LocalizedTextLookup = std::function<std::string(std::string_view key)>;

/// Installs the lookup (an empty function removes it).
void SetLocalizedTextLookup(LocalizedTextLookup lookup);
/// The translation of `key` in the current locale: "" for an empty key, "#####"
/// without a lookup.
std::string LookupLocalizedText(std::string_view key);

}  // namespace toolkit
