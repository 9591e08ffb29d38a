#include "core/race_moments.h"

#include "characters/character.h"
#include "characters/player.h"
#include "characters/special_attack.h"
#include "core/cam_controller.h"
#include "core/core_controller.h"
#include "platform/core/while_alive.h"
#include "platform/effects/particle_system.h"
#include "platform/render/render_registry.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"

namespace tilerush {

void RaceMoments::Awake() {
  SetProcess(engine::Process::Update, true);
  if (CoreController* c = core.Get())
    c->onGameWon.Add(engine::WhileAlive(this, [](RaceMoments& m) { m.Celebrate(); }));
}

void RaceMoments::Celebrate() {
  const CoreController* c = core.Get();
  const Player* player = c != nullptr ? c->CurrentPlayer() : nullptr;
  if (player == nullptr) return;
  const std::vector<ColorChara>& palette = c->Palette();
  // One emitter per colour of the palette, made once and played again at each win.
  while (confetti_.size() < palette.size()) {
    engine::GameObject& object = Scene().CreateGameObject("Confetti", &GetTransform());
    object.SetActive(false);  // set up before it awakes: it makes room for one burst
    auto& burst = object.AddComponent<engine::ParticleSystem>();
    static_cast<engine::ParticleSettings&>(burst) = confetti;
    burst.looping = false;
    burst.rateOverTime = 0.0f;
    burst.maxParticles = confetti.burstCount;
    burst.randomSeed = static_cast<uint32_t>(confetti_.size() * 7919u + 17u);
    object.SetActive(true);
    confetti_.emplace_back(&burst);
  }
  const engine::Vector3 at = player->GetTransform().Position() + engine::Vector3{0.0f, 1.6f, 0.0f};
  for (size_t i = 0; i < palette.size(); ++i) {
    engine::ParticleSystem* burst = confetti_[i].Get();
    if (burst == nullptr) continue;
    burst->startColor = palette[i].SecondColor;
    burst->GetTransform().SetPosition(at);
    burst->Play();
  }
  // The beat is for the eye: a run nobody watches (the bot, tests) keeps its pace.
  if (!engine::RenderRegistry::DrawnScene(Scene())) return;
  slowLeft_ = slowSeconds;
  Scene().Time().SetTimeScale(slowScale);
}

void RaceMoments::Update() {
  const CoreController* c = core.Get();
  if (c == nullptr) return;
  if (slowLeft_ > 0.0f) {
    slowLeft_ -= Time().UnscaledDeltaTime();
    // Back to speed, unless something else froze or changed the clock meanwhile.
    if (slowLeft_ <= 0.0f && Scene().Time().TimeScale() == slowScale) Scene().Time().SetTimeScale(1.0f);
  }
  const Player* player = c->CurrentPlayer();
  const Character* me = player != nullptr ? player->character.Get() : nullptr;
  const SpecialAttack* attack = me != nullptr ? me->specialAttack.Get() : nullptr;
  if (attack == nullptr) return;
  if (playerSeen_ != attack) {
    playerSeen_ = attack;
    launchesSeen_ = attack->Launches();
  }
  if (attack->Launches() != launchesSeen_) {
    launchesSeen_ = attack->Launches();
    // The player's own attack, not the celebration after a win.
    if (!me->isWin())
      if (CamController* rig = cam.Get()) rig->Shake(shakeAmplitude, shakeSeconds);
  }
}

}  // namespace tilerush
