#include "scenes/game_audio.h"

#include "characters/character.h"
#include "characters/player.h"
#include "characters/special_attack.h"
#include "core/core_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/while_alive.h"
#include "platform/scene/scene.h"
#include "toolkit/audio/sfx_instance.h"

namespace tilerush {
namespace {

constexpr double kStreakGap = 0.6;  ///< seconds between tiles that still make a streak

}  // namespace

toolkit::SFX AsSFX(const GameSound& sound, const engine::AudioMixerGroupPtr& group) {
  toolkit::SFX sfx;
  sfx.clip = sound.clip;
  sfx.group = group;
  sfx.volume = sound.volume;
  return sfx;
}

void GameAudio::Awake() {
  CoreController* controller = core.Get();
  if (controller == nullptr) return;
  controller->onGameStarted.Add(engine::WhileAlive(this, [](GameAudio& audio) {
    CoreController* c = audio.core.Get();
    Player* player = c != nullptr ? c->CurrentPlayer() : nullptr;
    if (player != nullptr && player->character) audio.Follow(*player->character);
  }));
  controller->onGameWon.Add(engine::WhileAlive(this, [](GameAudio& a) { a.Play(a.sounds.victory); }));
  controller->onGameOver.Add(engine::WhileAlive(this, [](GameAudio& a) { a.Play(a.sounds.defeat); }));
  SetProcess(engine::Process::Update, true);
}

void GameAudio::Follow(Character& chara) {
  if (followed_.Get() == &chara) return;
  followed_ = &chara;
  const engine::Ref<GameAudio> self(this);
  const engine::Ref<Character> who(&chara);
  // Listeners stay with the character: it is destroyed with its level, and a
  // listener of a character that is not followed any more stays silent.
  const auto followed = [self, who]() -> GameAudio* {
    GameAudio* a = self.Get();
    return a != nullptr && a->followed_.Get() == who.Get() ? a : nullptr;
  };
  chara.onTileClaimed.Add([followed](Tile&) {
    GameAudio* a = followed();
    if (a == nullptr) return;
    const double now = a->Time().GameTime();
    a->streak_ = now - a->lastTileTime_ < kStreakGap ? a->streak_ + 1 : 0;
    a->lastTileTime_ = now;
    // Tiles the wave sweeps up come many at once: one chime per frame for them.
    const SpecialAttack* attack = a->followed_ ? a->followed_->specialAttack.Get() : nullptr;
    if (attack != nullptr && attack->isAttacking()) {
      if (a->Time().FrameCount() != a->lastSweepFrame_) a->Play(a->sounds.bridgeTile, a->streak_);
      a->lastSweepFrame_ = a->Time().FrameCount();
      return;
    }
    a->Play(a->sounds.tileTaken, a->streak_);
  });
  chara.onHaveEnough.Add([followed](bool enough) {
    if (GameAudio* a = followed(); a != nullptr && enough) a->Play(a->sounds.doorOpen);
  });
  chara.onStunRival.Add([followed](Character&) {
    if (GameAudio* a = followed()) a->Play(a->sounds.stun);
  });
}

void GameAudio::Update() {
  Character* chara = followed_.Get();
  const SpecialAttack* attack = chara != nullptr ? chara->specialAttack.Get() : nullptr;
  const bool attacking = attack != nullptr && attack->isAttacking();
  if (attacking && !wasAttacking_) Play(sounds.wave);
  wasAttacking_ = attacking;
}

void GameAudio::Play(const GameSound& sound, int streak) {
  if (!sound.clip) return;
  toolkit::SFXInstance* instance = AsSFX(sound, group).Play(GetTransform());
  if (instance == nullptr || !instance->audioSource) return;
  if (sound.risingPitch) instance->RisingPitchShiftingScale(toolkit::SFXInstance::majorScale, streak % 8);
}

}  // namespace tilerush
