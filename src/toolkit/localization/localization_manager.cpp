/*
 * Holds the current locale and answers text and number lookups from it. SetLanguage, also reached
 * from awakening and the debug buttons, picks from localesList, while TestLocale takes whatever it
 * is given. Both put the locale in place before invoking OnLangChanged, so listeners that read it
 * back see the new one.
 */
#include "toolkit/localization/localization_manager.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "platform/log/log.h"
#include "toolkit/localization/localization_utils.h"

namespace toolkit {

void LocalizationManager::AwakeInstance() {
  if (autoSetLang) SetLanguage(engine::DeviceLanguage());
}

// The reference can point into the current locale, so fetch it again after a language change
// instead of keeping it.
const NumberCulture& LocalizationManager::CurrentCulture() const {
  return currentLocale_ ? currentLocale_->numbers : NumberCulture::Invariant();
}

void LocalizationManager::SetLanguage(engine::SystemLanguage lang) {
  // Cleared first so that the test after the loop tells whether this search matched; the previous
  // locale would otherwise pass for a match.
  currentLocale_.reset();
  if (!localesList || localesList->locales.empty()) {
    engine::Log::Error("No locale defined", this);
    return;
  }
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
  OnLangChanged.Invoke();
}

void LocalizationManager::TestLocale(std::shared_ptr<const LocaleDef> locale) {
  currentLocale_ = std::move(locale);
  OnLangChanged.Invoke();
}

std::string LocalizationManager::Localize(std::string_view key) const {
  return LocalizationUtils::Localize(currentLocale_.get(), key);
}

std::string LocalizationManager::LocalizeFormat(std::string_view key, std::span<const FormatArg> args) const {
  // A missing key gives a marker such as "#score#", which has no braces and so passes through the
  // formatting unchanged.
  std::string format = Localize(key);
  try {
    return CompositeFormat(format, args, CurrentCulture());
  } catch (const FormatError&) {
    engine::Log::Warning("Locale key " + std::string(key) + " does not match the required format", this);
    return format;
  }
}

void LocalizationManager::DrawDebug() {
  const ImGuiContext* context = ImGui::GetCurrentContext();
  if (!context || !context->WithinFrameScope) return;  // not inside an overlay frame
  const ImVec4 green(0.2f, 0.9f, 0.3f, 1.0f);
  const ImVec4 white(1.0f, 1.0f, 1.0f, 1.0f);
  const float rowHeight = ImGui::GetFrameHeightWithSpacing() + ImGui::GetStyle().WindowPadding.y * 2.0f;
  ImGui::BeginChild("Box", ImVec2(0.0f, rowHeight), true);
  ImGui::TextUnformatted("Lang :");
  // A named empty vector lets `locales` bind by reference in both cases, without copying the list.
  static const std::vector<std::shared_ptr<const LocaleDef>> none;
  const auto& locales = localesList ? localesList->locales : none;
  for (size_t i = 0; i < locales.size(); ++i) {
    if (!locales[i]) continue;
    ImGui::SameLine();
    // The index as ID keeps buttons apart when two locales share a language code.
    ImGui::PushID(static_cast<int>(i));
    ImGui::PushStyleColor(ImGuiCol_Text, locales[i].get() == currentLocale_.get() ? green : white);
    const bool pressed = ImGui::Button(locales[i]->languageCode.c_str());
    ImGui::PopStyleColor();
    ImGui::PopID();
    // Acts only after the pops, so listeners run with ImGui's colour and ID stacks restored.
    if (pressed) SetLanguage(locales[i]->language);
  }
  ImGui::EndChild();
}

}  // namespace toolkit
