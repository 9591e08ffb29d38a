#pragma once
// UIDebugToggle: hides the testers' debug panel behind a nearly invisible toggle.
//
//   ToggleClicked()    the toggle's button: closes an open panel; opens it when
//                      unlocked; while locked, counts quick taps (each within
//                      maxTryOpenDt seconds of real time of the last) and opens the
//                      password prompt at the tryOpenTapCount-th
//   SubmitPassword()   the prompt's text equal to the password (case-sensitive)
//                      unlocks for the rest of the run and shows the debug content;
//                      anything else clears the field and changes nothing else;
//                      after maxWrongAttempts wrong ones in a row the prompt takes
//                      nothing for lockSeconds (doubled at each further lock-out)
//   SetEnabled(on)     opens (lockedPanel or passwordPanel, and nonLockedPanel) or
//                      closes; the toggle is opaque while open or unlocked (unless
//                      forceUnlockHideToggle), transparent otherwise: it still takes taps
//
// The lock is on outside development builds, and in them with lockInEditor. The
// password is the testers', never the player's: only its SHA-256 digest is kept and
// compared, taken from the test device's environment (TILERUSH_DEBUG_PASSWORD_SHA256,
// the digest in hexadecimal, or TILERUSH_DEBUG_PASSWORD, the password itself, hashed
// at once) or else from the build (the CMake setting TILERUSH_DEBUG_PASSWORD_SHA256).
// Nothing the player's own files hold counts, so a data reset keeps it too. Without
// one the lock cannot be opened (said once in the log). Neither the password, nor its
// digest, nor what is typed is ever logged or stored.
//
// At creation the panel is closed and the listeners are added: the toggle object's
// button, the submit button, the hold button (opens the panel, the prompt while
// locked) and the input field's end of editing (submits).

#include <optional>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/security/digest.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/input_field.h"
#include "toolkit/ui/ui_hold_button.h"

namespace toolkit {

class UIDebugToggle : public engine::Component {
  ENGINE_COMPONENT(UIDebugToggle)

 public:
  static constexpr const char* kPasswordVariable = "TILERUSH_DEBUG_PASSWORD";
  static constexpr const char* kPasswordDigestVariable = "TILERUSH_DEBUG_PASSWORD_SHA256";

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
  /// Wrong passwords in a row before the prompt stops taking any for a while.
  int32_t maxWrongAttempts = 5;
  /// Real seconds of the first lock-out; each further one lasts twice the last.
  float lockSeconds = 60.0f;

  UIDebugToggle() = default;
  UIDebugToggle(const UIDebugToggle& other) = default;

  void SetEnabled(bool enabled);
  void ToggleClicked();
  void SubmitPassword();

  bool IsVisible() const { return state_.isVisible; }
  bool PasswordLocked() const { return state_.passwordLocked; }
  int32_t TryOpenCount() const { return state_.tryOpenCount; }
  /// While true the prompt refuses every password, the right one too.
  bool PromptLockedOut() const;
  /// The digest of the testers' password, or nullopt when none is configured (or the
  /// build cannot hash).
  static std::optional<engine::Sha256Digest> ConfiguredPasswordDigest();
  /// Forgets this run's wrong attempts and warnings (tests).
  static void ForgetRun();

  void Awake() override;

 private:
  void AddListeners();

  // Run-time state: a clone starts locked and closed like any new toggle.
  struct State {
    bool passwordLocked = true;
    std::optional<engine::Sha256Digest> password;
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
