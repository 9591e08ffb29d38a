#include "scenes/autoplay/autoplay_driver.h"

#include "app/app_controller.h"
#include "core/core_controller.h"
#include "platform/log/log.h"

namespace tilerush {

void AutoplayDriver::Awake() {
  AppController* controller = app.Get();
  if (controller == nullptr) {
    engine::Log::Error("AutoplayDriver has no app controller: nothing will be played", this);
    return;
  }
  const engine::Ref<AutoplayDriver> self(this);
  auto show = [self](Screen screen) {
    if (AutoplayDriver* driver = self.Get()) {
      driver->showing_ = screen;
      driver->shownAt_ = driver->Time().FrameCount();
    }
  };
  controller->onGameExited.Add([show] { show(Screen::MainMenu); });
  controller->onLevelCleared.Add([show] { show(Screen::Victory); });
  if (CoreController* core = controller->coreGame.Get()) {
    core->onGameOver.Add([show] { show(Screen::GameOver); });
  }
  SetProcess(engine::Process::Update, true);
}

void AutoplayDriver::Update() {
  // A screen is pressed from the frame after the one that showed it.
  if (showing_ != Screen::None && Time().FrameCount() > shownAt_) Press();
}

void AutoplayDriver::Press() {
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
