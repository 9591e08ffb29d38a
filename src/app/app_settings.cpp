#include "app/app_settings.h"

#include "platform/log/log.h"
#include "toolkit/vibration/vibration_manager.h"

namespace tilerush {

void AppSettings::AwakeInstance() {
  toolkit::VibrationManager::Enabled = VibrationsEnabled();
  ApplyAudio(AudioEnabled());
}

SavedData* AppSettings::Data() {
  SavedDataController* store = savedDataController.Get();
  if (store == nullptr) {
    engine::Log::Error("AppSettings has no saved-data controller: the settings cannot be read or stored",
                       this);
    return nullptr;
  }
  return &store->SavedData();
}

bool AppSettings::VibrationsEnabled() {
  const SavedData* data = Data();
  return data != nullptr ? data->vibrationEnabled : SavedData{}.vibrationEnabled;
}

void AppSettings::SetVibrationsEnabled(bool enabled) {
  toolkit::VibrationManager::Enabled = enabled;
  if (SavedData* data = Data()) {
    data->vibrationEnabled = enabled;
    Save();
  }
  onSettingsChanged.Invoke();
}

bool AppSettings::AudioEnabled() {
  const SavedData* data = Data();
  return data != nullptr ? data->audioEnabled : SavedData{}.audioEnabled;
}

void AppSettings::SetAudioEnabled(bool enabled) {
  ApplyAudio(enabled);
  if (SavedData* data = Data()) {
    data->audioEnabled = enabled;
    Save();
  }
  onSettingsChanged.Invoke();
}

void AppSettings::ReloadStored() {
  AwakeInstance();
  onSettingsChanged.Invoke();
}

void AppSettings::ApplyAudio(bool enabled) {
  if (toolkit::AudioManager* audio = audioManager.Get()) {
    audio->SetSFXEnabled(enabled);
    audio->SetMusicEnabled(enabled);
  }
}

void AppSettings::Save() {
  savedDataController->SaveData();
}

}  // namespace tilerush
