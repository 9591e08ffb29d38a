#pragma once
// AppSettings: the player's two settings, vibrations and audio (one switch for
// sound effects and music). They live in the saved data, are applied to the
// haptics and audio services at creation and on every change, and every change
// is saved at once.
//
// After a reset of the saved data alone the stored settings are the defaults again
// (vibrations on, audio off) while the services keep what was applied last; the app
// controller's reset (the debug panel's) calls ReloadStored(), so that what is heard
// and felt, and the switches that show it, follow the stored defaults at once.
// onSettingsChanged is raised after every change (the settings screen's switches,
// the M key of the desktop window, a reset), so whatever shows a setting can follow.
//
// Two more live in the player preferences (the save record's format is fixed):
// music ("MusicEnabled", on by default; heard only while audio is on too) and the
// colour-blind mode ("ColorBlindMode", off by default: a palette that stays apart
// under the common colour-vision deficiencies, and marks on the tiles).

#include "app/saved_data_controller.h"
#include "platform/core/event.h"
#include "toolkit/audio/audio_manager.h"
#include "toolkit/components/unique_instance.h"

namespace tilerush {

class AppSettings final : public toolkit::UniqueInstance<AppSettings> {
  ENGINE_COMPONENT(AppSettings)

 public:
  /// Editor-set: where the settings are stored.
  engine::Ref<SavedDataController> savedDataController;
  /// Editor-set, may be empty: the audio service to switch (otherwise audio is only stored).
  engine::Ref<toolkit::AudioManager> audioManager;

  /// Raised after a setting changed, through here or by ReloadStored().
  engine::Event<> onSettingsChanged;

  AppSettings() = default;
  AppSettings(const AppSettings&) = default;

  /// The stored vibration setting (reading may load the saved data).
  bool VibrationsEnabled();
  /// Switches the haptics service, stores the value and saves.
  void SetVibrationsEnabled(bool enabled);
  /// The stored audio setting (reading may load the saved data).
  bool AudioEnabled();
  /// Switches sound effects and music, stores the value and saves.
  void SetAudioEnabled(bool enabled);
  /// Applies the stored settings to the services again (after the saved data was
  /// reset) and raises onSettingsChanged.
  void ReloadStored();
  /// The music preference (music plays when this and audio are on).
  bool MusicEnabled() const;
  void SetMusicEnabled(bool enabled);
  /// The colour-blind mode preference.
  bool ColorBlindEnabled() const;
  /// Stores the mode and tells onColorBlindChanged.
  void SetColorBlindEnabled(bool enabled);

  static constexpr const char* kMusicKey = "MusicEnabled";
  static constexpr const char* kColorBlindKey = "ColorBlindMode";
  engine::Event<bool> onColorBlindChanged;

 protected:
  /// Applies the stored settings to the services.
  void AwakeInstance() override;

 private:
  /// The record, or null after an error entry when no controller is set.
  SavedData* Data();
  void ApplyAudio(bool enabled);
  void Save();
};

}  // namespace tilerush
