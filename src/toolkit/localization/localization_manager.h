#pragma once
// LocalizationManager: the current locale and its changes (one per scene).
//
//   localesList, autoSetLang   set before it awakes; with autoSetLang the first of the
//                              device's preferred languages that has a locale is chosen
//                              at creation (the first preferred one when none has),
//                              otherwise there is no locale (every text reads "#####")
//                              until SetLanguage
//   SetLanguage(lang)          the first locale of that language, else the first locale
//                              of the list ("No specific locale found for language<lang>.
//                              Using default : <default's language>"); Unknown stands
//                              for the device's language. "No locale defined" (error)
//                              with an empty list. OnLangChanged follows every change.
//   TestLocale(locale)         that locale (or none), then OnLangChanged
//   Localize(key)              LocalizationUtils::Localize in the current locale
//   LocalizeFormat(key, args)  the translation filled by composite formatting in the
//                              locale's culture; a translation that does not fit the
//                              arguments logs "Locale key <key> does not match the
//                              required format" and comes back unfilled
//   DrawDebug()                developer overlay row: "Lang :" and one button per locale
//
// The language is never saved: each start asks the device again.

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/event.h"
#include "platform/device/system_language.h"
#include "toolkit/components/unique_instance.h"
#include "toolkit/localization/composite_format.h"
#include "toolkit/localization/locale_def.h"

namespace toolkit {

class LocalizationManager : public UniqueInstance<LocalizationManager> {
  ENGINE_COMPONENT(LocalizationManager)

 public:
  std::shared_ptr<const LocalesList> localesList;
  bool autoSetLang = true;
  engine::Event<> OnLangChanged;

  LocalizationManager() = default;
  LocalizationManager(const LocalizationManager& other) = default;

  /// Whether the list holds a locale of `lang`.
  bool HasLocaleFor(engine::SystemLanguage lang) const;
  /// The locale in use, or nullptr.
  const LocaleDef* CurrentLocale() const { return currentLocale_.get(); }
  /// How the current locale writes numbers (the invariant culture without one).
  const NumberCulture& CurrentCulture() const;

  void SetLanguage(engine::SystemLanguage lang);
  void TestLocale(std::shared_ptr<const LocaleDef> locale);

  std::string Localize(std::string_view key) const;
  std::string LocalizeFormat(std::string_view key, std::span<const FormatArg> args) const;
  template <class... Args>
  std::string LocalizeFormat(std::string_view key, const Args&... args) const {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return LocalizeFormat(key, std::span<const FormatArg>(list));
  }

  /// One row of the developer overlay (inside an ImGui window): a button per locale.
  void DrawDebug();

 protected:
  void AwakeInstance() override;

 private:
  std::shared_ptr<const LocaleDef> currentLocale_;
};

}  // namespace toolkit
