// The two settings: applied at creation, switched and saved on every change.

#include "app/app_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "saved_data_test_support.h"
#include "toolkit/vibration/vibration_manager.h"

namespace tilerush {
namespace {

using ::testing::HasSubstr;

// Runs AppSettings against a real SavedDataController and an AudioManager with a default mixer,
// all in one scene. CreateSettings wires the references while the object is inactive, so
// activation is the moment the stored values are applied. The tests then compare three places that
// must agree after a switch: the static VibrationManager::Enabled flag, the mixer levels read
// through Db, and the text of saved_data.json. Whatever creation is meant to read or overwrite has
// to be set before CreateSettings is called.
class AppSettingsTest : public testing::DataFolderTest {
 protected:
  AppSettingsTest() {
    store = &scene.CreateGameObject("SavedData").AddComponent<SavedDataController>();
    engine::GameObject& audioObject = scene.CreateGameObject("Audio");
    audio = &audioObject.AddComponent<toolkit::AudioManager>();
    audio->mixer = engine::AudioMixer::CreateDefault();
    audio->sfxVolumeParamName = "SFXVolume";
    audio->musicVolumeParamName = "MusicVolume";
  }
  // The flag is static and outlives the scene, so a test that leaves it false would change the
  // starting state of the next one.
  ~AppSettingsTest() override { toolkit::VibrationManager::Enabled = true; }

  AppSettings& CreateSettings(bool withAudio = true) {
    engine::GameObject& go = scene.CreateGameObject("Settings");
    go.SetActive(false);
    AppSettings& settings = go.AddComponent<AppSettings>();
    settings.savedDataController = engine::Ref<SavedDataController>(store);
    if (withAudio) settings.audioManager = engine::Ref<toolkit::AudioManager>(audio);
    go.SetActive(true);
    return settings;
  }
  float Db(const char* param) const {
    // Starts at 1 so that a read which wrote nothing could not pass for the 0 dB that one test
    // expects.
    float db = 1.0f;
    audio->mixer->GetFloat(param, db);
    return db;
  }

  SavedDataController* store = nullptr;
  toolkit::AudioManager* audio = nullptr;
};

TEST_F(AppSettingsTest, AFreshInstallStartsWithVibrationsOnAndAudioOff) {
  // Set to the opposite of the expected value, so the check below proves that creation wrote the
  // flag.
  toolkit::VibrationManager::Enabled = false;
  AppSettings& settings = CreateSettings();
  EXPECT_TRUE(toolkit::VibrationManager::Enabled);
  EXPECT_EQ(Db("SFXVolume"), toolkit::AudioManager::kDisabledDb);
  EXPECT_EQ(Db("MusicVolume"), toolkit::AudioManager::kDisabledDb);
  EXPECT_TRUE(settings.VibrationsEnabled());
  EXPECT_FALSE(settings.AudioEnabled());
  // Raw text is compared: the two keys must be neighbours, in this order and without spaces.
  EXPECT_THAT(ReadFile("saved_data.json"), HasSubstr(R"("vibrationEnabled":true,"audioEnabled":false)"));
}

TEST_F(AppSettingsTest, StoredSettingsAreAppliedAtCreation) {
  // The fixture has already added the store, so this relies on the file being read no earlier than
  // CreateSettings.
  WriteFile("saved_data.json", R"({"vibrationEnabled":false,"audioEnabled":true})");
  CreateSettings();
  EXPECT_FALSE(toolkit::VibrationManager::Enabled);
  EXPECT_EQ(Db("SFXVolume"), toolkit::AudioManager::kEnabledDb);
  EXPECT_EQ(Db("MusicVolume"), toolkit::AudioManager::kEnabledDb);
}

TEST_F(AppSettingsTest, SwitchingAudioOnTurnsOnBothGroupsAndSaves) {
  AppSettings& settings = CreateSettings();
  settings.SetAudioEnabled(true);
  EXPECT_EQ(Db("SFXVolume"), toolkit::AudioManager::kEnabledDb);
  EXPECT_EQ(Db("MusicVolume"), toolkit::AudioManager::kEnabledDb);
  EXPECT_TRUE(settings.AudioEnabled());
  EXPECT_THAT(ReadFile("saved_data.json"), HasSubstr(R"("audioEnabled":true)"));

  settings.SetVibrationsEnabled(false);
  EXPECT_FALSE(toolkit::VibrationManager::Enabled);
  EXPECT_THAT(ReadFile("saved_data.json"), HasSubstr(R"("vibrationEnabled":false)"));
}

TEST_F(AppSettingsTest, WithoutAnAudioManagerAudioIsStillStoredAndSaved) {
  AppSettings& settings = CreateSettings(/*withAudio=*/false);
  settings.SetAudioEnabled(true);
  EXPECT_TRUE(store->SavedData().audioEnabled);
  EXPECT_THAT(ReadFile("saved_data.json"), HasSubstr(R"("audioEnabled":true)"));
  EXPECT_EQ(Db("SFXVolume"), 0.0f);  // untouched since the mixer was made
}

TEST_F(AppSettingsTest, AResetRestoresStoredDefaultsButNotTheAppliedValues) {
  AppSettings& settings = CreateSettings();
  settings.SetAudioEnabled(true);
  settings.SetVibrationsEnabled(false);
  store->ResetData();
  // The getters answer from the store, while the flag and the mixer keep what the last setters
  // applied. After the reset the two sides therefore disagree until something applies the settings
  // again.
  EXPECT_TRUE(settings.VibrationsEnabled());
  EXPECT_FALSE(settings.AudioEnabled());
  EXPECT_FALSE(toolkit::VibrationManager::Enabled);
  EXPECT_EQ(Db("SFXVolume"), toolkit::AudioManager::kEnabledDb);
}

TEST_F(AppSettingsTest, WithoutASavedDataControllerTheServicesStillSwitch) {
  engine::LogCapture log;
  engine::GameObject& go = scene.CreateGameObject("Settings");
  AppSettings& settings = go.AddComponent<AppSettings>();  // awoken with nothing set
  settings.SetVibrationsEnabled(false);
  EXPECT_FALSE(toolkit::VibrationManager::Enabled);
  // A lower bound, as the test leaves open how many of the steps above log an error.
  EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
}

}  // namespace
}  // namespace tilerush
