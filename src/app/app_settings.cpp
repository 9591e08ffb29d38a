/*
 * Applies the player's settings to the sound and vibration systems and stores them. Vibrations and
 * overall audio live in the saved data, music and colour-blind mode in the player preferences.
 * Getters read the store each time, so a change made elsewhere takes effect once ReloadStored()
 * applies it again.
 */
#include "app/app_settings.h"

#include "platform/log/log.h"
#include "platform/storage/player_prefs.h"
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
  // Without a store, the answer is the default of a fresh SavedData.
  return data != nullptr ? data->vibrationEnabled : SavedData{}.vibrationEnabled;
}

void AppSettings::SetVibrationsEnabled(bool enabled) {
  // Applied before storing, so the switch works even when there is no store to keep it.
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
  onColorBlindChanged.Invoke(ColorBlindEnabled());
  onSettingsChanged.Invoke();
}

void AppSettings::ApplyAudio(bool enabled) {
  if (toolkit::AudioManager* audio = audioManager.Get()) {
    audio->SetSFXEnabled(enabled);
    // Music needs both switches: with audio off it stays silent, yet its own preference is kept
    // for when audio returns.
    audio->SetMusicEnabled(enabled && MusicEnabled());
  }
}

bool AppSettings::MusicEnabled() const {
  return engine::PlayerPrefs::GetInt(kMusicKey, 1) != 0;
}

void AppSettings::SetMusicEnabled(bool enabled) {
  engine::PlayerPrefs::SetInt(kMusicKey, enabled ? 1 : 0);
  engine::PlayerPrefs::Save();
  // Must follow the SetInt above, because ApplyAudio() reads the music preference back.
  ApplyAudio(AudioEnabled());
  onSettingsChanged.Invoke();
}

bool AppSettings::ColorBlindEnabled() const {
  return engine::PlayerPrefs::GetInt(kColorBlindKey, 0) != 0;
}

void AppSettings::SetColorBlindEnabled(bool enabled) {
  if (enabled == ColorBlindEnabled()) return;
  engine::PlayerPrefs::SetInt(kColorBlindKey, enabled ? 1 : 0);
  engine::PlayerPrefs::Save();
  onColorBlindChanged.Invoke(enabled);
  onSettingsChanged.Invoke();
}

void AppSettings::Save() {
  // Requires a store: the setters call this only after Data() returned one.
  savedDataController->SaveData();
}

}  // namespace tilerush
