/*
 * Keeps a TextWrapper showing the translation of a key. Awake finds the target and Start writes
 * the text, then joins OnLangChanged; ChangeKey and the event both go through ApplyLocalization.
 */
#include "toolkit/localization/localized_text.h"

#include "platform/core/while_alive.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "toolkit/localization/localization_manager.h"
#include "toolkit/localization/localization_utils.h"

namespace toolkit {

void LocalizedText::Awake() {
  if (!text) text = GetComponent<TextWrapper>();
}

void LocalizedText::Start() {
  // Written before the manager is checked, so the "#####" marker shows even when there is none.
  ApplyLocalization();
  LocalizationManager* manager = LocalizationManager::Instance();
  if (!manager) {
    engine::Log::Error(
        "LocalizedText \"" + key + "\" found no LocalizationManager; it will not follow the language", this);
    return;
  }
  listener_ = manager->OnLangChanged.Add(engine::WhileAlive<&LocalizedText::ApplyLocalization>(this));
}

void LocalizedText::OnDestroy() {
  // The manager is looked up again because it may already be gone when this object is destroyed.
  if (LocalizationManager* manager = LocalizationManager::Instance(); manager && listener_) {
    manager->OnLangChanged.Remove(listener_);
  }
  listener_ = {};
}

void LocalizedText::ChangeKey(std::string newKey) {
  key = std::move(newKey);
  ApplyLocalization();
}

void LocalizedText::ApplyLocalization() {
  if (key.empty()) {
    SetText(std::string(LocalizationUtils::empty));
    return;
  }
  const LocalizationManager* manager = LocalizationManager::Instance();
  SetText(LocalizationUtils::Localize(manager ? manager->CurrentLocale() : nullptr, key));
}

void LocalizedText::SetText(std::string content) {
  // With no wrapper to write to, the text is dropped silently.
  if (TextWrapper* t = text.Get()) t->SetText(std::move(content));
}

}  // namespace toolkit
