#include "toolkit/ui/ui_debug_toggle.h"

#include "platform/core/while_alive.h"
#include "platform/device/environment.h"
#include "platform/log/log.h"
#include "platform/storage/player_prefs.h"
#include "platform/time/time.h"

namespace toolkit {

std::string UIDebugToggle::ConfiguredPassword() {
  if (auto fromEnvironment = engine::GetEnvironmentVariable(kPasswordVariable);
      fromEnvironment && !fromEnvironment->empty())
    return *fromEnvironment;
  return engine::PlayerPrefs::GetString(kPasswordPreference);
}

void UIDebugToggle::Awake() {
  state_.passwordLocked = !engine::IsDevelopmentEnvironment() || lockInEditor;
  state_.password = ConfiguredPassword();
  if (state_.passwordLocked && state_.password.empty()) {
    static bool told = false;  // once per run, however many panels
    if (!told) {
      told = true;
      engine::Log::Warning(std::string("The debug panel has no password configured (") + kPasswordVariable +
                               " or the " + kPasswordPreference + " preference): it cannot be unlocked",
                           this);
    }
  }
  SetEnabled(false);
  AddListeners();
}

void UIDebugToggle::AddListeners() {
  // The buttons may outlive the toggle: each listener reaches it only while it lives.
  if (engine::CanvasGroup* group = debugToggle.Get()) {
    if (auto* button = group->GetComponent<engine::Button>())
      button->onClick.Add(engine::WhileAlive<&UIDebugToggle::ToggleClicked>(this));
  }
  if (engine::Button* submit = passSumbitButton.Get())
    submit->onClick.Add(engine::WhileAlive<&UIDebugToggle::SubmitPassword>(this));
  if (UIHoldButton* hold = holdUnlockButton.Get())
    hold->onHold.Add(engine::WhileAlive(this, [](UIDebugToggle& t) { t.SetEnabled(true); }));
  if (engine::InputField* input = passInput.Get())
    input->onEndEdit.Add(
        engine::WhileAlive(this, [](UIDebugToggle& t, const std::string&) { t.SubmitPassword(); }));
}

void UIDebugToggle::SetEnabled(bool enabled) {
  const bool locked = state_.passwordLocked;
  if (engine::GameObject* panel = lockedPanel.Get()) panel->SetActive(enabled && !locked);
  if (engine::GameObject* panel = passwordPanel.Get()) panel->SetActive(enabled && locked);
  if (engine::GameObject* panel = nonLockedPanel.Get()) panel->SetActive(enabled);
  if (engine::CanvasGroup* group = debugToggle.Get()) {
    group->alpha = enabled || (!locked && !forceUnlockHideToggle) ? 1.0f : 0.0f;
  }
  state_.isVisible = enabled;
}

void UIDebugToggle::ToggleClicked() {
  if (state_.isVisible) {
    SetEnabled(false);
    return;
  }
  if (!state_.passwordLocked) {
    SetEnabled(true);
    return;
  }
  const double now = Time().RealTime();
  if (now - state_.lastTryOpenTime > static_cast<double>(maxTryOpenDt))
    state_.tryOpenCount = 1;
  else
    ++state_.tryOpenCount;
  if (state_.tryOpenCount == tryOpenTapCount) SetEnabled(true);
  state_.lastTryOpenTime = now;
}

void UIDebugToggle::SubmitPassword() {
  engine::InputField* input = passInput.Get();
  if (!input) return;
  // No configured password opens nothing, an empty text included.
  const bool right = !state_.password.empty() && input->Text() == state_.password;
  // Emptied after every attempt: a wrong one left there would begin the next one.
  input->SetTextWithoutNotify("");
  if (!right) return;
  state_.passwordLocked = false;
  SetEnabled(true);
}

}  // namespace toolkit
