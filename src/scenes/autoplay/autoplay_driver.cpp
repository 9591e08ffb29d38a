/*
 * Moves the app through its screens with no player present. The handlers hooked up in Awake() only
 * note which screen shows and in which frame; Update() does the pressing from a later frame, so no
 * tap is made inside the event that showed the screen. Press() goes through the controllers when
 * there is no screen root; otherwise an active ad comes first, then the method for the noted
 * screen. A method that could not tap leaves showing_ as it was, which is what makes the next
 * frame try again.
 */
#include "scenes/autoplay/autoplay_driver.h"

#include "app/app_controller.h"
#include "characters/character.h"
#include "core/core_controller.h"
#include "platform/core/while_alive.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "scenes/autoplay/screen_tapper.h"
#include "toolkit/ads/ui_fake_video_ad.h"
#include "ui/ui_gauge_multiply.h"
#include "ui/ui_root_controller.h"
#include "ui/ui_value_for_gauge_multiply.h"
#include "ui/ui_victory.h"

namespace tilerush {

AutoplayDriver::AutoplayDriver() = default;
AutoplayDriver::~AutoplayDriver() = default;

void AutoplayDriver::Awake() {
  AppController* controller = app.Get();
  if (controller == nullptr) {
    engine::Log::Error("AutoplayDriver has no app controller: nothing will be played", this);
    return;
  }
  tapper_ = std::make_unique<ScreenTapper>(Scene());
  // The fake ad views (fake ads on) are built with the app, before the driver wakes.
  std::vector<toolkit::UIFakeVideoAd*> views;
  // Looked up once, so WatchAd() knows only the views found here.
  Scene().FindObjectsOfType(views, true);
  adViews_.assign(views.begin(), views.end());
  auto on = [this](Screen screen) {
    return engine::WhileAlive(this, [screen](AutoplayDriver& driver) { driver.Show(screen); });
  };
  controller->onGameExited.Add(on(Screen::MainMenu));
  controller->onLevelCleared.Add(on(Screen::Victory));
  // Without a core, game overs, revives and coin payments go unheard; the two controller events
  // above still work.
  if (CoreController* core = controller->coreGame.Get()) {
    core->onGameOver.Add(on(Screen::GameOver));
    core->onRevive.Add(engine::WhileAlive(this, [](AutoplayDriver& driver) {
      // Counts only a revive this driver tapped itself. Once set, the flag stays until
      // ResetTally().
      driver.tally_.reviveTaken = driver.tally_.reviveTaken || driver.reviveTapped_;
      driver.showing_ = Screen::None;
    }));
    core->currenciesController.onWinCurrencies.Add(engine::WhileAlive(
        this,
        [](AutoplayDriver& driver, int32_t count, engine::Transform*) { driver.tally_.coinsPaid += count; }));
  }
  SetProcess(engine::Process::Update, true);
}

void AutoplayDriver::Show(Screen screen) {
  showing_ = screen;
  // Update() compares with >, so a screen shown in frame 100 is first pressed in frame 101. The
  // patience for the multiplier runs from this frame too.
  shownAt_ = Time().FrameCount();
  // Every showing starts unanswered, so a second game over in one level gets its own answer. The
  // tally is left alone because it covers the whole level.
  reviveAnswered_ = reviveTapped_ = victoryAnswered_ = false;
}

void AutoplayDriver::Update() {
  // A screen is pressed from the frame after the one that showed it.
  if (showing_ != Screen::None && Time().FrameCount() > shownAt_) Press();
}

void AutoplayDriver::Press() {
  engine::GameObject* ui = uiRoot.Get();
  const UIRootController* root = ui != nullptr ? ui->GetComponent<UIRootController>() : nullptr;
  if (root == nullptr) {
    PressWithoutScreens();
    return;
  }
  // Has to come before the switch: an active ad ends the frame's work here, whatever screen is
  // noted.
  if (WatchAd()) return;
  switch (showing_) {
    case Screen::MainMenu:
      TapMainMenu(*root);
      break;
    case Screen::GameOver:
      TapGameOver(*root);
      break;
    case Screen::Victory:
      TapVictory(*root);
      break;
    case Screen::None:
      break;
  }
}

// Looks for a win among all the core's characters without telling which one it is. A missing
// controller or core counts as no winner, so the revive is then taken.
bool AutoplayDriver::RivalHasWon() const {
  const AppController* controller = app.Get();
  const CoreController* core = controller != nullptr ? controller->coreGame.Get() : nullptr;
  if (core == nullptr) return false;
  for (const engine::Ref<Character>& ref : core->Characters())
    if (const Character* c = ref.Get(); c != nullptr && c->isWin()) return true;
  return false;
}

bool AutoplayDriver::WatchAd() {
  for (const engine::Ref<toolkit::UIFakeVideoAd>& ref : adViews_) {
    toolkit::UIFakeVideoAd* view = ref.Get();
    if (view == nullptr || !view->GetGameObject().ActiveInHierarchy()) continue;
    // Watched to the end: the finish control shows once the ad has run its time.
    engine::GameObject* finish = view->finishButton.Get();
    if (ScreenTapper::CanTap(finish) && tapper_->Tap(*finish)) ++taps_;
    // True even when the finish control could not be tapped: the ad is still playing, and the
    // screens have to wait.
    return true;
  }
  return false;
}

bool AutoplayDriver::TapAt(engine::GameObject& screen, const char* path) {
  engine::GameObject* target = ScreenTapper::Find(screen, path);
  // CanTap() is asked first because Find() may give nullptr, while Tap() needs an object to refer
  // to.
  if (!ScreenTapper::CanTap(target) || !tapper_->Tap(*target)) return false;
  ++taps_;
  return true;
}

void AutoplayDriver::TapMainMenu(const UIRootController& root) {
  AppController* controller = app.Get();
  CoreController* core = controller != nullptr ? controller->coreGame.Get() : nullptr;
  UIMainMenu* menu = root.mainMenu.Get();
  if (core == nullptr || menu == nullptr) return;
  // A restart may already have started the level.
  if (core->GameStateMachine.CurrentState() != &core->GS_WARMUP) {
    showing_ = Screen::None;
    return;
  }
  if (playWhen && !playWhen()) return;
  if (!menu->IsShown() || !TapAt(menu->GetGameObject(), "Play")) return;
  // A play counts only if the tap really moved the game out of GS_WARMUP. Otherwise showing_ stays
  // MainMenu and the next frame taps again.
  if (core->GameStateMachine.CurrentState() != &core->GS_WARMUP) {
    ++plays_;
    // Events raised by the tap may already have noted another screen, which must not be wiped.
    if (showing_ == Screen::MainMenu) showing_ = Screen::None;
  }
}

void AutoplayDriver::TapGameOver(const UIRootController& root) {
  UIGameOver* screen = root.gameOver.Get();
  if (screen == nullptr || !screen->IsShown()) return;
  const engine::GameObject* offer = screen->respawnCont.Get();
  if (offer != nullptr && offer->ActiveInHierarchy()) {
    // Set as soon as the offer is seen, so a declined offer is counted as offered too.
    tally_.reviveOffered = true;
    if (!reviveAnswered_) {
      const bool revive = reviveWhenOffered && !RivalHasWon();
      const char* answer = revive ? "Revive/Button" : "Revive/NoThanks";
      if (TapAt(screen->GetGameObject(), answer)) {
        reviveAnswered_ = true;
        reviveTapped_ = revive;
      }
    }
    // Leaves while the offer is still up, answered or not, so that "Retry" is never tried beneath
    // it.
    return;
  }
  const engine::GameObject* retry = screen->retryCont.Get();
  if (retry == nullptr || !retry->ActiveInHierarchy()) return;  // the interstitial, or a video
  if (retryWhen && !retryWhen()) return;
  if (TapAt(screen->GetGameObject(), "Retry")) {
    ++retries_;
    // The tap itself leads to the main menu, which the driver has already heard of.
    if (showing_ == Screen::GameOver) showing_ = Screen::None;
  }
}

void AutoplayDriver::TapVictory(const UIRootController& root) {
  UIVictory* screen = root.victory.Get();
  if (screen == nullptr) {
    PressWithoutScreens();
    return;
  }
  if (victoryAnswered_ || !screen->IsShown()) return;  // leaving, or the interstitial
  engine::GameObject& at = screen->GetGameObject();
  const UIValueForGaugeMultiply* offer = screen->currencyMultiplierGaugeButton.Get();
  const UIGaugeMultiply* gauge = offer != nullptr ? offer->gaugeMultiply.Get() : nullptr;
  if (offer != nullptr && gauge != nullptr && offer->GetGameObject().ActiveInHierarchy() &&
      multiplyWhenOffered) {
    tally_.multiplierOffered = true;
    // The needle is stopped over the aimed multiplier, or wherever it stands once the
    // offer has been watched for a while.
    const auto whole = static_cast<int64_t>(gauge->MultiplierValue());
    // Counted from Show(), not from the offer's first frame. A screen shown in frame 1000 has
    // waited enough from frame 1301 on.
    const bool waitedEnough = Time().FrameCount() - shownAt_ > kMultiplierPatienceFrames;
    if ((whole >= multiplierAim || waitedEnough) && TapAt(at, "Multiplier/Claim")) {
      tally_.multiplier = whole;
      victoryAnswered_ = true;
      ++victories_;
    }
    // While the offer is open the needle is watched again next frame, and "Collect" is not tried.
    return;
  }
  // "Next" is tried only when "Collect" could not be tapped.
  for (const char* button : {"Collect", "Next"})
    if (TapAt(at, button)) {
      // showing_ stays Victory until another event changes it, so this flag is what prevents a
      // second tap and a second count.
      victoryAnswered_ = true;
      ++victories_;
      return;
    }
}

// Also serves TapVictory() when the root has no victory screen. Each case clears showing_, so one
// showing is handled once; a hold by playWhen or retryWhen returns before that and is asked again
// next frame.
void AutoplayDriver::PressWithoutScreens() {
  AppController* controller = app.Get();
  CoreController* core = controller != nullptr ? controller->coreGame.Get() : nullptr;
  if (core == nullptr) return;
  switch (showing_) {
    case Screen::MainMenu:
      if (playWhen && !playWhen()) return;
      // A restart may already have started the level.
      if (core->GameStateMachine.CurrentState() == &core->GS_WARMUP) {
        ++plays_;
        controller->Go();
      }
      showing_ = Screen::None;
      break;
    case Screen::Victory:
      ++victories_;
      // Cleared before Quit(), so that a screen noted during that call is not overwritten.
      showing_ = Screen::None;
      core->WinCurrencies();
      controller->Quit();
      break;
    case Screen::GameOver:
      if (retryWhen && !retryWhen()) return;
      ++retries_;
      showing_ = Screen::None;
      controller->Quit();
      break;
    case Screen::None:
      break;
  }
}

}  // namespace tilerush
