/*
 * Connects the race screen to the score controller, its counters and the quit popup. A score event
 * brings no number with it: the callback from OnSetup drops its arguments, and OnScore reads the
 * total again through app, core and score controller. An empty link in that chain skips the step
 * that needed it. Leaving goes through TryQuit, which stops the scene's time scale, and either
 * answer of the popup sets it back to 1.
 */
#include "ui/ui_core_game.h"

#include "app/app_controller.h"
#include "core/core_controller.h"
#include "core/score_controller.h"
#include "platform/core/while_alive.h"
#include "platform/scene/scene.h"
#include "ui/publisher.h"

namespace tilerush {

void UICoreGame::OnSetup() {
  AppController* app = appController.Get();
  CoreController* core = app != nullptr ? app->coreGame.Get() : nullptr;
  // Subscribed here and not in Show, which runs for each race and would add another listener every
  // time.
  if (ScoreController* scores = core != nullptr ? core->scoreController.Get() : nullptr)
    scores->onScore.Add(engine::WhileAlive(this, [](UICoreGame& screen, int32_t, engine::Transform*,
                                                    ScoreController::ScoreType) { screen.OnScore(); }));
  if (UILevelSectionsProgression* pips = sectionsProgression.Get()) pips->Setup(app);
}

void UICoreGame::Show() {
  UIMenu::Show();
  AppController* app = appController.Get();
  if (toolkit::UIIncrementableCounter* l = level.Get(); l != nullptr && app != nullptr)
    l->SetTargetValue(app->GetPlayerLevel() + 1);
  if (toolkit::UIIncrementableCounter* s = score.Get()) s->Init(0);
  if (UILevelSectionsProgression* pips = sectionsProgression.Get()) pips->InitSections();
}

void UICoreGame::OnScore() {
  AppController* app = appController.Get();
  CoreController* core = app != nullptr ? app->coreGame.Get() : nullptr;
  const ScoreController* scores = core != nullptr ? core->scoreController.Get() : nullptr;
  if (toolkit::UIIncrementableCounter* s = score.Get(); s != nullptr && scores != nullptr)
    s->SetTargetValue(scores->Score());
}

bool UICoreGame::OnBack() {
  // True means the key was used, even when TryQuit finds the popup already open and does nothing.
  if (!IsShown()) return false;
  TryQuit();
  return true;
}

void UICoreGame::TryQuit() {
  UIConfirmPopup* popup = quitConfirmPopup.Get();
  // The popup already asks: a second tap changes nothing.
  if (popup == nullptr || popup->IsShown()) return;
  engine::Scene& scene = Scene();
  // Frozen only once a popup is sure to be shown, as its answers are what restore the time scale.
  scene.Time().SetTimeScale(0.0f);
  // The answers come after this call has returned, so they hold their own copies. The controller
  // is looked up at the end, and the time scale returns even if it is gone.
  const engine::Ref<AppController> app = appController;
  engine::Scene* where = &scene;
  popup->Show(
      [where, app] {
        // The race stays frozen behind the interstitial: the player has left it.
        Publisher::ShowInterstitial([where, app] {
          where->Time().SetTimeScale(1.0f);
          if (AppController* a = app.Get()) a->Quit();
        });
      },
      [where] { where->Time().SetTimeScale(1.0f); });
}

}  // namespace tilerush
