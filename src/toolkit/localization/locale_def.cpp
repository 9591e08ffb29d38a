/*
 * Passes the locale, which a shared_ptr must already own, to the manager if one exists.
 */
#include "toolkit/localization/locale_def.h"

#include "toolkit/localization/localization_manager.h"

namespace toolkit {

void LocaleDef::Test() const {
  if (LocalizationManager* manager = LocalizationManager::Instance()) manager->TestLocale(shared_from_this());
}

}  // namespace toolkit
