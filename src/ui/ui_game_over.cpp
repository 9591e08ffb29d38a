#include "ui/ui_game_over.h"

#include <utility>

#include "app/app_controller.h"
#include "characters/character.h"
#include "core/core_controller.h"
#include "core/race_result.h"
#include "platform/core/while_alive.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "platform/ui/text.h"
#include "toolkit/localization/localization_manager.h"
#include "ui/publisher.h"
#include "ui/race_texts.h"

namespace tilerush {
namespace {

void SetActive(const engine::Ref<engine::GameObject>& ref, bool active) {
  if (engine::GameObject* go = ref.Get()) go->SetActive(active);
}

CoreController* CoreOf(const engine::Ref<AppController>& app) {
  AppController* a = app.Get();
  return a != nullptr ? a->coreGame.Get() : nullptr;
}

}  // namespace

void UIGameOver::Show() {
  UIMenu::Show();
  if (const CoreController* core = CoreOf(appController); core != nullptr && core->def != nullptr)
    duration = core->def->maxReviveDuration;
  SetActive(retryCont, false);
  SetActive(respawnCont, false);
  SetProcess(engine::Process::Update, false);
  ShowWhy();
  const uint32_t showing = ++showing_;
  Publisher::ShowInterstitial(engine::WhileAlive(this, [showing](UIGameOver& screen) {
    if (screen.showing_ == showing) screen.ShowRespawn();
  }));
}

void UIGameOver::ShowWhy() {
  const CoreController* core = CoreOf(appController);
  const toolkit::LocalizationManager* l10n = toolkit::LocalizationManager::Instance();
  if (core == nullptr || l10n == nullptr) return;
  const RaceResult result = PlayerResult(*core);
  if (toolkit::TextWrapper* text = reason.Get()) {
    text->SetText(result.winner != nullptr
                      ? l10n->LocalizeFormat("gameover_rival_won", ColourName(*result.winner))
                      : l10n->Localize("gameover_eliminated"));
    // The winner's name in its colour.
    for (const engine::Ref<engine::Text>& label : text->uiTexts)
      if (engine::Text* t = label.Get())
        t->color = result.winner != nullptr ? result.winner->colorChara().SecondColor
                                            : engine::Color(1, 0.42f, 0.36f);
  }
  if (toolkit::TextWrapper* text = place.Get())
    text->SetText(l10n->LocalizeFormat("gameover_place", PlaceText(result.place)));
}

void UIGameOver::Hide() {
  // Makes a pending interstitial stale, so its callback cannot open a panel on a hidden screen.
  ++showing_;
  SetProcess(engine::Process::Update, false);
  UIMenu::Hide();
}

void UIGameOver::ShowRespawn() {
  // The countdown starts here and not in Show, so time spent in the interstitial does not shorten
  // the offer.
  showTime = static_cast<float>(Time().RealTime());
  const CoreController* core = CoreOf(appController);
  const bool offer = core != nullptr && core->CanRevive() && Publisher::IsRewardedVideoAvailable();
  SetActive(retryCont, !offer);
  SetActive(respawnCont, offer);
  if (toolkit::UIIncrementableGauge* gauge = respawnGauge.Get()) gauge->QuickResetToLevel(0, 1.0f);
  SetProcess(engine::Process::Update, offer);
}

void UIGameOver::Update() {
  const engine::GameObject* offer = respawnCont.Get();
  if (offer == nullptr || !offer->ActiveSelf()) {
    SetProcess(engine::Process::Update, false);
    return;
  }
  // A rival has won: there is no race left to go back to, so nothing is offered for it.
  if (!videoPlaying_ && !OfferHonourable()) {
    ShowRetry();
    return;
  }
  const float r = 1.0f - (static_cast<float>(Time().RealTime()) - showTime) / duration;
  if (r <= 0.0f) {
    ShowRetry();
    return;
  }
  if (toolkit::UIIncrementableGauge* gauge = respawnGauge.Get()) gauge->SetTargetValue(r, 0);
}

bool UIGameOver::OfferHonourable() const {
  const CoreController* core = CoreOf(appController);
  return core != nullptr && core->CanRevive();
}

void UIGameOver::Revive() {
  if (videoPlaying_) return;
  // Tapped in the frame a rival won: no video for a revive that cannot be given.
  if (!OfferHonourable()) {
    ShowRetry();
    return;
  }
  videoPlaying_ = true;
  auto answer = engine::WhileAlive(this, [](UIGameOver& screen, bool seen) {
    screen.videoPlaying_ = false;
    CoreController* core = CoreOf(screen.appController);
    // Only a race still lost is revived: not one the player already left.
    if (!seen || core == nullptr || core->GameStateMachine.CurrentState() != &core->GS_GAME_OVER) return;
    // The bridge holds the race while the video plays, so a rival cannot have won
    // since the tap; should an ad network answer after all, the player is not
    // sent into a decided race: the retry, and the warning says why.
    if (!core->CanRevive()) {
      engine::Log::Warning("UIGameOver: the race was decided during the revive video; offering the retry",
                           &screen);
      screen.ShowRetry();
      return;
    }
    core->Revive();
  });
  Publisher::ShowRewardedVideo(std::move(answer), "Revive");
}

void UIGameOver::NoThanks() {
  ShowRetry();
}

void UIGameOver::ShowRetry() {
  SetActive(respawnCont, false);
  SetActive(retryCont, true);
  SetProcess(engine::Process::Update, false);
}

void UIGameOver::Quit() {
  AppController* app = appController.Get();
  // Once per showing: a second tap would rebuild the level again.
  if (app == nullptr || !IsShown()) return;
  app->Quit();
}

}  // namespace tilerush
