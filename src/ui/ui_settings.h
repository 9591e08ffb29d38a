#pragma once
// UISettings: the settings popup: vibration and sound switches bound to the saved
// settings, the version, and a privacy-settings button shown only where the
// privacy regulation applies.
//
//   OnSetup()        the toggles take the saved settings (InitVibrate, InitSounds),
//                    silently, and follow them whenever they change elsewhere
//   Show()           the version; the privacy button hidden until the bridge answers
//                    that the regulation applies
//   ToggleVibrate(on), ToggleAudio(on)   write the setting (which saves)
//   ToggleMusic(on), ToggleColorBlind(on) write the player preference
//   ShowGdpr()       the bridge's privacy settings

#include "platform/ui/toggle.h"
#include "toolkit/ui/text_wrapper.h"
#include "ui/ui_menu.h"

namespace tilerush {

class UISettings : public UIMenu {
  ENGINE_COMPONENT(UISettings)

 public:
  engine::Ref<toolkit::TextWrapper> version;
  engine::Ref<engine::Toggle> vibrationToggle;
  engine::Ref<engine::Toggle> soundsToggle;
  engine::Ref<engine::Toggle> musicToggle;       ///< may be missing
  engine::Ref<engine::Toggle> colorBlindToggle;  ///< may be missing
  engine::Ref<engine::GameObject> gdprButton;

  UISettings() = default;
  UISettings(const UISettings& other) = default;

  void OnSetup() override;
  void Show() override;
  void InitVibrate();
  void InitSounds();
  void ToggleVibrate(bool on);
  void ToggleAudio(bool on);
  void ToggleMusic(bool on);
  void ToggleColorBlind(bool on);
  void ShowGdpr();
};

}  // namespace tilerush
