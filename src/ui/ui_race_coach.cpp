/*
 * Drives two independent displays from one update per frame: a short announcement whose age sets
 * its alpha and scale, and a tutorial panel that fades by its own alpha while a hand moves across
 * it. Eliminations are found by comparing each character's alive state with the one stored on the
 * frame before, and a change from alive to dead feeds Announce. The tutorial adds up the player's
 * movement, notes a launch and stores completion in the player preferences. Announcement and
 * tutorial run on unscaled time, so a changed time scale neither freezes nor slows them.
 */
#include "ui/ui_race_coach.h"

#include <algorithm>
#include <cmath>

#include "characters/character.h"
#include "characters/player.h"
#include "characters/special_attack.h"
#include "core/core_controller.h"
#include "platform/scene/scene.h"
#include "platform/storage/player_prefs.h"
#include "platform/time/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "toolkit/localization/localization_manager.h"
#include "ui/race_texts.h"

namespace tilerush {
namespace {

// Returns null only for a null object: a missing CanvasGroup is added on the spot, so callers that
// have checked the object may dereference the result.
engine::CanvasGroup* GroupOf(engine::GameObject* object) {
  if (object == nullptr) return nullptr;
  auto* group = object->GetComponent<engine::CanvasGroup>();
  return group != nullptr ? group : &object->AddComponent<engine::CanvasGroup>();
}

// Maps 0 to 0 and 1 to 1 but overshoots on the way: at t = 0.5 it gives about 1.09, which makes
// the text swell past full size before settling.
float EaseOutBack(float t) {
  const float c = 1.70158f;
  const float u = t - 1.0f;
  return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}

}  // namespace

void UIRaceCoach::Start() {
  if (toolkit::TextWrapper* text = announce.Get()) GroupOf(&text->GetGameObject())->alpha = 0.0f;
  if (engine::CanvasGroup* group = GroupOf(tutorial.Get())) group->alpha = 0.0f;
  SetProcess(engine::Process::Update, true);
}

void UIRaceCoach::Update() {
  const float dt = Time().UnscaledDeltaTime();
  // Runs before the race check so that an announcement already showing still fades out when no
  // race is set.
  UpdateAnnouncement(dt);
  const CoreController* race = core.Get();
  if (race == nullptr) return;
  WatchEliminations(*race);
  UpdateTutorial(*race, dt);
}

// Restarts the age at 0, so a new text replaces the one showing instead of queuing. When two
// characters fall in one frame, the later one in the list is what stays.
void UIRaceCoach::Announce(const std::string& text, const engine::Color& color) {
  toolkit::TextWrapper* wrapper = announce.Get();
  if (wrapper == nullptr) return;
  wrapper->SetText(text);
  for (const engine::Ref<engine::Text>& label : wrapper->uiTexts)
    if (engine::Text* t = label.Get()) t->color = color;
  announceAge_ = 0.0f;
}

void UIRaceCoach::UpdateAnnouncement(float dt) {
  toolkit::TextWrapper* wrapper = announce.Get();
  // A negative age means no announcement is running.
  if (wrapper == nullptr || announceAge_ < 0.0f) return;
  announceAge_ += dt;
  constexpr float kPop = 0.22f, kFade = 0.3f;
  const float t = announceAge_;
  // With the default 1.6 s hold, alpha is 0.5 at 0.11 s, 1 from 0.22 s to 1.6 s, and 0.5 again at
  // 1.75 s.
  const float alpha = t < kPop              ? t / kPop
                      : t < announceSeconds ? 1.0f
                                            : std::max(0.0f, 1.0f - (t - announceSeconds) / kFade);
  const float scale = t < kPop ? 0.6f + 0.4f * EaseOutBack(t / kPop) : 1.0f;
  GroupOf(&wrapper->GetGameObject())->alpha = alpha;
  wrapper->GetTransform().SetLocalScale({scale, scale, 1.0f});
  // Alpha has already been written as 0 in this same call, so stopping here leaves the text
  // invisible.
  if (t >= announceSeconds + kFade) announceAge_ = -1.0f;
}

void UIRaceCoach::WatchEliminations(const CoreController& race) {
  const auto& all = race.Characters();
  // Each watched character is looked up once a frame (a handle's look-up is the cost
  // here, every frame of every race). A new level (another list, or a watched one
  // gone) brings new characters to watch.
  bool fresh = seen_.size() != all.size() || (!all.empty() && !(seen_.front().chara == all.front()));
  // Stops at the first character that is gone. The `now` pointers are used below only when the
  // whole loop has found every one of them.
  for (size_t i = 0; !fresh && i < seen_.size(); ++i) {
    seen_[i].now = seen_[i].chara.Get();
    fresh = seen_[i].now == nullptr;
  }
  // A new list only records who is alive and announces nothing, so characters already out at that
  // moment are not reported as fresh eliminations.
  if (fresh) {
    seen_.clear();
    for (const engine::Ref<Character>& c : all) {
      const Character* chara = c.Get();
      seen_.push_back({c, chara != nullptr && chara->isAlive()});
    }
    return;
  }
  const toolkit::LocalizationManager* l10n = toolkit::LocalizationManager::Instance();
  for (Seen& s : seen_) {
    const Character* c = s.now;
    const bool alive = c->isAlive();
    if (s.alive && !alive && l10n != nullptr && !SomeoneWon(all)) {
      const std::string text = c->isPlayer() ? l10n->Localize("announce_you_out")
                                             : l10n->LocalizeFormat("announce_out", ColourName(*c));
      Announce(text, c->colorChara().SecondColor);
    }
    // Stored even when the announcement was held back, so the same elimination does not come up
    // again on a later frame.
    s.alive = alive;
  }
}

bool UIRaceCoach::SomeoneWon(const std::vector<engine::Ref<Character>>& all) {
  return std::any_of(all.begin(), all.end(), [](const engine::Ref<Character>& c) { return c && c->isWin(); });
}

void UIRaceCoach::UpdateTutorial(const CoreController& race, float dt) {
  engine::GameObject* panel = tutorial.Get();
  if (panel == nullptr) return;
  const bool racing = race.GameStateMachine.CurrentState() == &race.GS_STARTED;
  const Player* player = race.CurrentPlayer();
  const Character* me = player != nullptr ? player->character.Get() : nullptr;
  const bool wanted = racing && me != nullptr && race.CurrentLevelIdx() == 0 &&
                      engine::PlayerPrefs::GetInt(kTutorialDoneKey, 0) == 0;
  if (wanted && me != nullptr) {
    const engine::Vector3 at = me->GetTransform().Position();
    // Distance is added only between two frames in a row on which the tutorial was wanted;
    // otherwise the jump to a new start position would count as running.
    if (hasLastPosition_) runDistance_ += (at - lastPosition_).Magnitude();
    lastPosition_ = at;
    hasLastPosition_ = true;
    if (const SpecialAttack* attack = me->specialAttack.Get(); attack != nullptr && attack->Launches() > 0)
      launched_ = true;
    // Distance and launch may be reached in either order, and both survive a break in the race
    // because nothing here resets them.
    if (runDistance_ >= tutorialDistance && launched_) {
      engine::PlayerPrefs::SetInt(kTutorialDoneKey, 1);
      engine::PlayerPrefs::Save();
    }
  } else {
    hasLastPosition_ = false;
  }
  // The goal is tested again because `wanted` was computed before the preference was written; this
  // starts the fade on the very frame of completion.
  tutorialShown_ = wanted && !(runDistance_ >= tutorialDistance && launched_);
  // At 4 per second a full fade takes 0.25 s.
  tutorialAlpha_ = std::clamp(tutorialAlpha_ + (tutorialShown_ ? 4.0f : -4.0f) * dt, 0.0f, 1.0f);
  GroupOf(panel)->alpha = tutorialAlpha_;
  if (tutorialAlpha_ <= 0.0f) return;
  // The hand: presses, drags across in a gentle curve, lifts (grows and fades), again.
  handTime_ = std::fmod(handTime_ + dt, 2.0f);
  if (engine::RectTransform* hand = tutorialHand.Get()) {
    const float t = handTime_;
    // The drag runs from 0.25 s to 1.35 s of the two-second loop. At 0.8 s both drag and ease are
    // 0.5, which puts the hand at x = 0, y = -30, the top of its arc.
    const float drag = std::clamp((t - 0.25f) / 1.1f, 0.0f, 1.0f);
    const float ease = drag * drag * (3.0f - 2.0f * drag);
    const float x = -220.0f + 440.0f * ease;
    const float y = -70.0f + 40.0f * std::sin(ease * 3.14159265f);
    hand->SetAnchoredPosition({x, y});
    const float lift = t > 1.35f ? std::min(1.0f, (t - 1.35f) / 0.35f) : 0.0f;
    const float press = t < 0.25f ? 1.0f - 0.15f * (t / 0.25f) : 0.85f;
    // The press ends at 0.85 and the lift starts from 0.85, so the size does not jump. It reaches
    // 1.35 at 1.7 s, where the hand is fully faded until the loop restarts.
    const float s = lift > 0.0f ? 0.85f + 0.5f * lift : press;
    hand->SetLocalScale({s, s, 1.0f});
    GroupOf(&hand->GetGameObject())->alpha = 1.0f - lift;
  }
}

}  // namespace tilerush
