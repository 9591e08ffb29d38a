/*
 * Keeps the popup's switches and the shared AppSettings in step in both directions: the Toggle
 * methods write a change, and the settings' change event makes the Init methods read all values
 * back. Either side may be absent, in which case that step is skipped.
 */
#include "ui/ui_settings.h"

#include "app/app_settings.h"
#include "platform/core/while_alive.h"
#include "ui/publisher.h"
#include "ui/ui_main_menu.h"

namespace tilerush {

void UISettings::OnSetup() {
  InitVibrate();
  InitSounds();
  // A setting changed elsewhere (the M key, the debug panel's reset): the switches follow.
  if (AppSettings* settings = AppSettings::Instance())
    settings->onSettingsChanged.Add(engine::WhileAlive(this, [](UISettings& screen) {
      screen.InitVibrate();
      screen.InitSounds();
    }));
}

// Sets the switch without notifying, so reading a setting back does not arrive as a player's tap
// and write it again.
void UISettings::InitVibrate() {
  AppSettings* settings = AppSettings::Instance();
  if (engine::Toggle* t = vibrationToggle.Get(); t != nullptr && settings != nullptr)
    t->SetIsOnWithoutNotify(settings->VibrationsEnabled());
}

// Also covers the music and colour-blind switches; each is checked separately, so a missing one
// does not stop the rest.
void UISettings::InitSounds() {
  AppSettings* settings = AppSettings::Instance();
  if (engine::Toggle* t = soundsToggle.Get(); t != nullptr && settings != nullptr)
    t->SetIsOnWithoutNotify(settings->AudioEnabled());
  if (engine::Toggle* t = musicToggle.Get(); t != nullptr && settings != nullptr)
    t->SetIsOnWithoutNotify(settings->MusicEnabled());
  if (engine::Toggle* t = colorBlindToggle.Get(); t != nullptr && settings != nullptr)
    t->SetIsOnWithoutNotify(settings->ColorBlindEnabled());
}

void UISettings::Show() {
  UIMenu::Show();
  if (toolkit::TextWrapper* v = version.Get()) v->SetText(VersionLongName());
  if (engine::GameObject* button = gdprButton.Get()) button->SetActive(false);
  // The callback holds its own reference to the button, not the screen, so an answer that comes
  // after the button is gone finds null and does nothing.
  const engine::Ref<engine::GameObject> button = gdprButton;
  Publisher::RequestGdprApplicability([button](bool applicable) {
    if (engine::GameObject* b = button.Get()) b->SetActive(applicable);
  });
}

void UISettings::ToggleVibrate(bool on) {
  if (AppSettings* settings = AppSettings::Instance()) settings->SetVibrationsEnabled(on);
}

void UISettings::ToggleAudio(bool on) {
  if (AppSettings* settings = AppSettings::Instance()) settings->SetAudioEnabled(on);
}

void UISettings::ToggleMusic(bool on) {
  if (AppSettings* settings = AppSettings::Instance()) settings->SetMusicEnabled(on);
}

void UISettings::ToggleColorBlind(bool on) {
  if (AppSettings* settings = AppSettings::Instance()) settings->SetColorBlindEnabled(on);
}

void UISettings::ShowGdpr() {
  Publisher::ShowGDPRSettings();
}

}  // namespace tilerush
