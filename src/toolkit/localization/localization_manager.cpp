/*
 * Holds the current locale as one shared pointer, which text lookup and number formatting read on
 * each call. On awaking it can pick a locale from the device's preferences; later SetLanguage or
 * TestLocale replace it and raise OnLangChanged. Set localesList before awaking when autoSetLang
 * is on, as the choice is made from it.
 */
#include "toolkit/localization/localization_manager.h"

#include "platform/devtools/dev_ui.h"
#include "platform/log/log.h"
#include "toolkit/localization/localization_utils.h"

namespace toolkit {

void LocalizationManager::AwakeInstance() {
  if (!autoSetLang) return;
  // The first of the player's languages that the game speaks (LANGUAGE=it:fr: French).
  const std::vector<engine::SystemLanguage> preferred = engine::DeviceLanguages();
  // Tests each language before setting it, because SetLanguage falls back to the default at once:
  // with en and fr listed, asking for it directly would give en, not fr.
  for (const engine::SystemLanguage lang : preferred) {
    if (HasLocaleFor(lang)) {
      SetLanguage(lang);
      return;
    }
  }
  SetLanguage(preferred.empty() ? engine::SystemLanguage::Unknown : preferred.front());
}

bool LocalizationManager::HasLocaleFor(engine::SystemLanguage lang) const {
  if (!localesList) return false;
  for (const auto& locale : localesList->locales)
    if (locale && locale->language == lang) return true;
  return false;
}

// The reference points into the current locale, so don't keep it across a language change.
const NumberCulture& LocalizationManager::CurrentCulture() const {
  return currentLocale_ ? currentLocale_->numbers : NumberCulture::Invariant();
}

void LocalizationManager::SetLanguage(engine::SystemLanguage lang) {
  // Cleared first, so that a null pointer after the search means no locale matched.
  currentLocale_.reset();
  if (!localesList || localesList->locales.empty()) {
    engine::Log::Error("No locale defined", this);
    return;
  }
  // Resolved before the search, so the fallback message names the real device language.
  if (lang == engine::SystemLanguage::Unknown) lang = engine::DeviceLanguage();
  for (const auto& locale : localesList->locales) {
    if (locale && locale->language == lang) {
      currentLocale_ = locale;
      break;
    }
  }
  if (!currentLocale_) {
    currentLocale_ = localesList->locales.front();
    engine::Log::Info(
        "No specific locale found for language" + std::string(engine::SystemLanguageName(lang)) +
            ". Using default : " + std::string(engine::SystemLanguageName(currentLocale_->language)),
        this);
  }
  // Raised once the new locale is in place, so listeners can call Localize at once. It also fires
  // when the same language is chosen again.
  OnLangChanged.Invoke();
}

// The locale need not belong to localesList.
void LocalizationManager::TestLocale(std::shared_ptr<const LocaleDef> locale) {
  currentLocale_ = std::move(locale);
  OnLangChanged.Invoke();
}

std::string LocalizationManager::Localize(std::string_view key) const {
  return LocalizationUtils::Localize(currentLocale_.get(), key);
}

std::string LocalizationManager::LocalizeFormat(std::string_view key, std::span<const FormatArg> args) const {
  std::string format = Localize(key);
  try {
    // A throw yields no partial text, so "{0} pts" without arguments comes back as "{0} pts".
    return CompositeFormat(format, args, CurrentCulture());
  } catch (const FormatError&) {
    engine::Log::Warning("Locale key " + std::string(key) + " does not match the required format", this);
    return format;
  }
}

void LocalizationManager::DrawDebug() {
  namespace ui = engine::devtools::ui;
  if (!ui::InFrame()) return;  // not inside an overlay frame
  const ui::Box row("Box");
  ui::Text("Lang :");
  if (!localesList) return;
  const auto& locales = localesList->locales;
  for (size_t i = 0; i < locales.size(); ++i) {
    if (!locales[i]) continue;
    ui::SameLine();
    // The index keeps buttons apart when two locales share a languageCode.
    const ui::IdScope id(static_cast<int>(i));
    // Compares the objects, not the languages, so a tried-out locale from outside the list leaves
    // every button white.
    const bool current = locales[i].get() == currentLocale_.get();
    if (ui::Button(locales[i]->languageCode, current ? ui::kGreen : ui::kWhite))
      SetLanguage(locales[i]->language);
  }
}

}  // namespace toolkit
