#include "toolkit/ui/localized_format.h"

#include <utility>

namespace toolkit {
namespace {

LocalizedTextLookup& Lookup() {
  static LocalizedTextLookup lookup;
  return lookup;
}

}  // namespace

void SetLocalizedTextLookup(LocalizedTextLookup lookup) {
  Lookup() = std::move(lookup);
}

std::string LookupLocalizedText(std::string_view key) {
  if (key.empty()) return {};
  const LocalizedTextLookup& lookup = Lookup();
  return lookup ? lookup(key) : std::string("#####");
}

}  // namespace toolkit
