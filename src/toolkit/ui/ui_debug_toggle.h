#pragma once
// UIDebugToggle: hides the testers' debug panel behind a nearly invisible toggle.
//
//   ToggleClicked()    the toggle's button: closes an open panel; opens it when
//                      unlocked; while locked, counts quick taps (each within
//                      maxTryOpenDt seconds of real time of the last) and opens the
//                      password prompt at the tryOpenTapCount-th
//   SubmitPassword()   the prompt's text equal to the password (case-sensitive)
//                      unlocks for the rest of the run and shows the debug content;
//                      anything else changes nothing
//   SetEnabled(on)     opens (lockedPanel or passwordPanel, and nonLockedPanel) or
//                      closes; the toggle is opaque while open or unlocked (unless
//                      forceUnlockHideToggle), transparent otherwise: it still takes taps
//
// The lock is on outside development builds, and in them with lockInEditor. The
// password is a setting, never part of the build: the TILERUSH_DEBUG_PASSWORD
// environment variable, else the player preference "DebugPassword". Without one
// the lock cannot be opened (said once in the log). Neither the password nor what
// is typed is ever logged.
//
// At creation the panel is closed and the listeners are added: the toggle object's
// button, the submit button, the hold button (opens the panel, the prompt while
// locked) and the input field's end of editing (submits).

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/input_field.h"
#include "toolkit/ui/ui_hold_button.h"

namespace toolkit {

class UIDebugToggle : public engine::Component {
  ENGINE_COMPONENT(UIDebugToggle)

 public:
  static constexpr const char* kPasswordVariable = "TILERUSH_DEBUG_PASSWORD";
  static constexpr const char* kPasswordPreference = "DebugPassword";

  engine::Ref<engine::CanvasGroup> debugToggle;
  engine::Ref<engine::GameObject> nonLockedPanel;
  engine::Ref<engine::GameObject> lockedPanel;
  bool lockInEditor = false;
  int32_t tryOpenTapCount = 4;
  float maxTryOpenDt = 0.25f;
  engine::Ref<engine::GameObject> passwordPanel;
  engine::Ref<UIHoldButton> holdUnlockButton;
  engine::Ref<engine::InputField> passInput;
  engine::Ref<engine::Button> passSumbitButton;
  bool forceUnlockHideToggle = false;

  UIDebugToggle() = default;
  UIDebugToggle(const UIDebugToggle& other) = default;

  void SetEnabled(bool enabled);
  void ToggleClicked();
  void SubmitPassword();

  bool IsVisible() const { return state_.isVisible; }
  bool PasswordLocked() const { return state_.passwordLocked; }
  int32_t TryOpenCount() const { return state_.tryOpenCount; }
  /// The configured password, or "" when there is none.
  static std::string ConfiguredPassword();

  void Awake() override;

 private:
  void AddListeners();

  // Run-time state: a clone starts locked and closed like any new toggle.
  struct State {
    bool passwordLocked = true;
    std::string password;
    double lastTryOpenTime = 0.0;
    int32_t tryOpenCount = 0;
    bool isVisible = false;
    State() = default;
    State(const State&) {}
    State& operator=(const State&) { return *this; }
  };
  State state_;
};

}  // namespace toolkit
