/*
 * Drives a debug panel that opens from a toggle, a hold button or a run of quick taps, and asks
 * for a password when it is locked. Awake decides whether this panel is locked and finds the
 * expected digest, then hides everything and connects the widgets. Those listeners lead to
 * SetEnabled, the one place that shows or hides the panels, or to SubmitPassword, which clears the
 * lock on a match. The lock and the tap count belong to each panel, while wrong attempts are
 * shared through one static RunState.
 */
#include "toolkit/ui/ui_debug_toggle.h"

#include <algorithm>

#include "platform/core/while_alive.h"
#include "platform/device/environment.h"
#include "platform/log/log.h"
#include "platform/time/time.h"

namespace toolkit {

#ifndef TILERUSH_DEBUG_PASSWORD_SHA256
#define TILERUSH_DEBUG_PASSWORD_SHA256 ""
#endif

namespace {

/// The wrong attempts of the whole run: a panel built again starts no fresh count.
struct WrongAttempts {
  int32_t inARow = 0;
  int32_t lockOuts = 0;
  double lockedUntil = -1.0;  ///< real time; negative: not locked
};

struct RunState {
  WrongAttempts attempts;
  bool toldNoPassword = false;  ///< once per run, however many panels
};

RunState& Run() {
  static RunState state;
  return state;
}

WrongAttempts& Attempts() {
  return Run().attempts;
}

/// A digest that is set but unusable is a tester's typo: said once, and it opens nothing.
std::optional<engine::Sha256Digest> DigestSetting(const std::string& hex, const char* where) {
  if (auto digest = engine::ParseSha256Hex(hex)) return digest;
  engine::Log::Error(std::string("The debug password's digest in ") + where +
                     " is not 64 hexadecimal digits: the debug panel stays locked");
  return std::nullopt;
}

}  // namespace

// The first source that is set decides: the digest variable, then the plain password variable,
// then the build. A malformed digest ends the search with no digest instead of falling through to
// the next source.
std::optional<engine::Sha256Digest> UIDebugToggle::ConfiguredPasswordDigest() {
  if (auto hex = engine::GetEnvironmentVariable(kPasswordDigestVariable); hex && !hex->empty())
    return DigestSetting(*hex, kPasswordDigestVariable);
  if (auto password = engine::GetEnvironmentVariable(kPasswordVariable); password && !password->empty())
    return engine::Sha256(*password);
  if (const std::string built = TILERUSH_DEBUG_PASSWORD_SHA256; !built.empty())
    return DigestSetting(built, "the build");
  return std::nullopt;
}

void UIDebugToggle::ForgetRun() {
  // Clears the attempts, any running lock-out and the warned flag together; panels that already
  // exist keep their own state_.
  Run() = RunState{};
}

bool UIDebugToggle::PromptLockedOut() const {
  return Time().RealTime() < Attempts().lockedUntil;
}

void UIDebugToggle::Awake() {
  state_.passwordLocked = !engine::IsDevelopmentEnvironment() || lockInEditor;
  if (state_.passwordLocked) state_.password = ConfiguredPasswordDigest();
  if (state_.passwordLocked && !state_.password) {
    if (!Run().toldNoPassword) {
      Run().toldNoPassword = true;
      engine::Log::Warning(std::string("The debug panel has no password configured (") + kPasswordVariable +
                               ", " + kPasswordDigestVariable +
                               " or the build's setting): it cannot be unlocked",
                           this);
    }
  }
  // Must follow the choice of passwordLocked, because the toggle's visibility depends on it.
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
  // Holding skips the tap count but not the password: while locked, SetEnabled shows the password
  // panel.
  if (UIHoldButton* hold = holdUnlockButton.Get())
    hold->onHold.Add(engine::WhileAlive(this, [](UIDebugToggle& t) { t.SetEnabled(true); }));
  if (engine::InputField* input = passInput.Get())
    input->onEndEdit.Add(
        engine::WhileAlive(this, [](UIDebugToggle& t, const std::string&) { t.SubmitPassword(); }));
}

void UIDebugToggle::SetEnabled(bool enabled) {
  const bool locked = state_.passwordLocked;
  // lockedPanel appears only once the lock is off, passwordPanel only while it is on, and
  // nonLockedPanel in both cases.
  if (engine::GameObject* panel = lockedPanel.Get()) panel->SetActive(enabled && !locked);
  if (engine::GameObject* panel = passwordPanel.Get()) panel->SetActive(enabled && locked);
  if (engine::GameObject* panel = nonLockedPanel.Get()) panel->SetActive(enabled);
  if (engine::CanvasGroup* group = debugToggle.Get()) {
    // While closed, the toggle stays visible only if unlocked and not hidden by
    // forceUnlockHideToggle. Only its alpha changes here; the object stays active.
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
  // The gap is measured from the previous counted tap, not from the first, so a slow tap starts
  // again at 1.
  if (now - state_.lastTryOpenTime > static_cast<double>(maxTryOpenDt))
    state_.tryOpenCount = 1;
  else
    ++state_.tryOpenCount;
  // With tryOpenTapCount at 5, taps one to four only count and the fifth opens the password panel.
  // The test is for equality, so a count already past 5 opens nothing until a pause resets it.
  if (state_.tryOpenCount == tryOpenTapCount) SetEnabled(true);
  state_.lastTryOpenTime = now;
}

void UIDebugToggle::SubmitPassword() {
  engine::InputField* input = passInput.Get();
  if (!input || !state_.passwordLocked) return;
  // The submit button and the end of editing both lead here; once the first call empties the
  // field, a second one returns early and the attempt counts once.
  const std::string typed = input->Text();
  // Typed once: the next attempt starts from an empty field, not after this one.
  input->SetText("");
  // Leaving an empty field is no attempt; no configured password opens nothing.
  if (typed.empty() || !state_.password) return;
  WrongAttempts& attempts = Attempts();
  const double now = Time().RealTime();
  if (now < attempts.lockedUntil) return;
  const std::optional<engine::Sha256Digest> digest = engine::Sha256(typed);
  if (digest && engine::SameDigest(*digest, *state_.password)) {
    // Writes through the reference into the run's state, so the lock-out doubling starts over as
    // well.
    attempts = WrongAttempts{};
    state_.passwordLocked = false;
    SetEnabled(true);
    return;
  }
  if (++attempts.inARow < maxWrongAttempts) return;
  // Each lock-out doubles the wait, up to 64 times: with lockSeconds at 30 it lasts 30, 60, 120
  // and so on, staying at 1920 from the seventh.
  const double seconds =
      static_cast<double>(lockSeconds) * static_cast<double>(1 << std::min(attempts.lockOuts, 6));
  attempts.inARow = 0;
  ++attempts.lockOuts;
  attempts.lockedUntil = now + seconds;
  engine::Log::Warning("The debug panel's password prompt takes nothing for " +
                           std::to_string(static_cast<int>(seconds)) + " s after " +
                           std::to_string(maxWrongAttempts) + " wrong passwords",
                       this);
}

}  // namespace toolkit
